/*
 * Edits eight fields of an object the caller passes to init, which refuses to go on without one.
 * The boxes are filled from the object by position, box i from kMembers[i], and ok writes them
 * back by the same position. In between, refreshSave enables Save from the text of the required
 * boxes; it runs in init, on showing and when a required box loses focus.
 */
#include "wxShipToFFLInfo.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"

#include <QEvent>
#include <QLabel>

namespace {

// address2 is the only box that may stay empty.
bool required(size_t i) { return i != 3; }

QString memberText(const bk::Object& o, const char* name)
{
    const bk::Value v = o.getProperty(name);
    return v.isNull() ? QString() : QString::fromStdString(v.toString());
}

} // namespace

wxShipToFFLInfo::wxShipToFFLInfo(QWidget* parent) : bkwModalDialog(parent)
{
    setName(QStringLiteral("wxShipToFFLInfo"));
    setWindowTitle(QStringLiteral("Ship To FFL Info"));
    setHideOnClose(true);
    // The order has to match kMembers, the index in required and the geometry below.
    const char* names[] = {"txtFFL", "txtDealerName", "txtAddress1", "txtAddress2", "txtCity", "txtState", "txtZip", "txtPhone"};
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = bk::ui::namedMember<bkTextBox>(this, names[i]);
        // The optional box is not watched, since its text cannot change whether Save is enabled.
        if (required(i)) boxes[i]->installEventFilter(this);
    }
    const auto caption = [this](const QString& text, int y) {
        auto* l = new QLabel(text, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(8, y, 90, 22);
    };
    caption(QStringLiteral("FFL"), 12);
    boxes[0]->setGeometry(104, 12, 240, 22);
    caption(QStringLiteral("FFL Address"), 42);
    boxes[1]->setGeometry(104, 42, 300, 22);
    boxes[2]->setGeometry(104, 68, 300, 22);
    boxes[3]->setGeometry(104, 94, 300, 22);
    boxes[4]->setGeometry(104, 120, 160, 22);
    boxes[5]->setGeometry(270, 120, 40, 22);
    boxes[6]->setGeometry(316, 120, 88, 22);
    caption(QStringLiteral("Phone"), 152);
    boxes[7]->setGeometry(104, 152, 160, 22);
    resize(420, 230);
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);
    ctrOKCancel->cmdOK->setText(QStringLiteral("&Save"));
}

bool wxShipToFFLInfo::init(const QVariantList& values)
{
    const bk::Value given = values.isEmpty() ? bk::Value() : bk::QObjectAdapter::toValue(values.front());
    if (!given.isObject() || !given.object()) {
        bk::AppServices::current().postMessage(QStringLiteral("Fields object must be passed to wxShipToFFLInfo form!"));
        return false;
    }
    if (!bkwModalDialog::init(values)) return false;
    m_oFields = given.object();
    const bk::Value ffl = m_oFields->hasProperty("ffl") ? m_oFields->getProperty("ffl") : bk::Value();
    // Written to the caller's object at once, not on Save. refreshSave trims, so the 30 blanks
    // still count as an empty box.
    if (!ffl.isText()) m_oFields->setProperty("ffl", bk::Value(std::string(30, ' ')));
    for (size_t i = 0; i < boxes.size(); ++i) boxes[i]->setText(memberText(*m_oFields, kMembers[i]));
    refreshSave();
    return true;
}

void wxShipToFFLInfo::refreshSave()
{
    bool all = true;
    for (size_t i = 0; i < boxes.size(); ++i)
        if (required(i) && boxes[i]->text().trimmed().isEmpty()) all = false;
    ctrOKCancel->cmdOK->setEnabled(all);
}

void wxShipToFFLInfo::ok()
{
    // ok can also be called without the button, so it goes by the button's state as the last
    // refreshSave left it.
    if (!ctrOKCancel->cmdOK->isEnabled()) return;
    // The text is stored untrimmed. m_oFields must have been set by a successful init.
    for (size_t i = 0; i < boxes.size(); ++i) m_oFields->setProperty(kMembers[i], bk::Value(boxes[i]->text().toStdString()));
    bkwModalDialog::ok();
}

void wxShipToFFLInfo::showEvent(QShowEvent* e)
{
    bkwModalDialog::showEvent(e);
    refreshSave();
}

bool wxShipToFFLInfo::eventFilter(QObject* watched, QEvent* event)
{
    // Only looks at the event; the base class decides whether it goes on to the box.
    if (event->type() == QEvent::FocusOut) refreshSave();
    return bkwModalDialog::eventFilter(watched, event);
}
