/*
 * Wraps a Qt date-time editor and passes its changes to the host. A change while enabled is stored
 * first and then announced through the host's refresh method; a change while disabled is undone
 * from the stored value. That value is also taken from the editor when it gets the focus and when
 * it is enabled or disabled, so it follows what is shown.
 */
#include "bkwCtrDateTimePicker.h"

#include "ControlKit.h"
#include "HostEditor.h"
#include "bkCheckBox.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QHBoxLayout>

bkwCtrDateTimePicker::bkwCtrDateTimePicker(QWidget* parent) : bkContainerControl(parent)
{
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    oleDTPicker = new QDateTimeEdit(this);
    oleDTPicker->setObjectName(QStringLiteral("oleDTPicker"));
    oleDTPicker->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
    oleDTPicker->installEventFilter(this);
    h->addWidget(oleDTPicker, 1);
    chkUpDown = bk::ui::namedMember<bkCheckBox>(this, "chkUpDown");
    chkUpDown->setText(QStringLiteral("UpDown"));
    chkUpDown->setToolTip(QStringLiteral("Toggles between a drop down calender (not checked) or spinner style (checked) -  "
                                         "ignored when Format is Time (2)"));
    h->addWidget(chkUpDown);
    connect(oleDTPicker, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) { changed(v); });
    // Listens to clicked, which setChecked() does not emit, so setting the box in init() does not
    // run upDownClicked().
    connect(chkUpDown, &QCheckBox::clicked, this, [this](bool on) { upDownClicked(on); });
}

bool bkwCtrDateTimePicker::init(const QVariantList&)
{
    // Keeps the starting time from reaching changed(), which would store it as a choice and call
    // the host while the control is still being set up.
    const QSignalBlocker block(oleDTPicker);
    oleDTPicker->setDateTime(QDateTime::currentDateTime());
    oleDTPicker->setCalendarPopup(true);
    chkUpDown->setChecked(!oleDTPicker->calendarPopup());
    return true;
}

void bkwCtrDateTimePicker::upDownClicked(bool on)
{
    oleDTPicker->setCalendarPopup(!on);
    // The format again: the style change may otherwise lose it.
    oleDTPicker->setDisplayFormat(oleDTPicker->displayFormat());
}

void bkwCtrDateTimePicker::changed(const QDateTime& value)
{
    if (m_restoring) return;
    if (m_lEnabled) {
        // Stored before the call, so that the host reads the new value during its refresh. A blank
        // refreshMethod falls back to "refresh".
        m_tSelectedDateTime = value;
        const bk::editors::HostEditor host(this);
        const QByteArray method = (m_refreshMethod.trimmed().isEmpty() ? QStringLiteral("refresh") : m_refreshMethod.trimmed()).toUtf8();
        host.call(method.constData());
        return;
    }
    // A disabled picker still takes a change; the chosen value comes back.
    if (!m_tSelectedDateTime.isValid()) return;
    // setDateTime() emits dateTimeChanged at once and so re-enters changed(); the flag makes that
    // inner call return.
    m_restoring = true;
    oleDTPicker->setEnabled(true);
    oleDTPicker->setDateTime(m_tSelectedDateTime);
    oleDTPicker->setEnabled(false);
    m_restoring = false;
}

bool bkwCtrDateTimePicker::eventFilter(QObject* watched, QEvent* e)
{
    // Lets the host read the shown value even when the user enters the picker and changes nothing.
    // The event itself is passed on.
    if (watched == oleDTPicker && e->type() == QEvent::FocusIn) m_tSelectedDateTime = oleDTPicker->dateTime();
    return bkContainerControl::eventFilter(watched, e);
}

void bkwCtrDateTimePicker::setPickerEnabled(bool on)
{
    m_lEnabled = on;
    // Taken before the picker is switched off, since this is the value changed() restores while it
    // is disabled.
    m_tSelectedDateTime = oleDTPicker->dateTime();
    oleDTPicker->setEnabled(on);
    chkUpDown->setEnabled(on);
}

void bkwCtrDateTimePicker::setPickerVisible(bool on)
{
    const bool was = m_lVisible;
    m_lVisible = on;
    // The place is saved only on the step from shown to hidden. Hidden from left 40, the control
    // remembers 40; a second hide would otherwise record -2000 and the control would come back off
    // screen.
    if (!on && was) {
        m_nVisibleTop = y();
        m_nVisibleLeft = x();
        move(-2000, y());
    } else if (on && !was) {
        move(m_nVisibleLeft, m_nVisibleTop);
        QWidget* had = QApplication::focusWidget();
        oleDTPicker->setFocus();
        if (had) had->setFocus();
    }
    refresh();
}
