/*
 * Runs the controls that choose how web orders are fetched, and the two-page frame that holds
 * them. The combo box text is the mode, and it decides which control stands in the value place: a
 * date-time picker, a number box or a read-only status list. setGetOrdersByMode() does the
 * switching and the refresh methods then bind, size and label what is visible, so the switch has
 * to come first. The start stamp travels through one setting, written by the picker or seeded when
 * empty, and showStamp() puts it back on screen.
 */
#include "wxWebOptionGroups.h"

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkSettingBinding.h"
#include "bkTextBox.h"
#include "bkwModalDialog.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QScopeGuard>

using namespace bk::options;

namespace {

// A static inside the function exists from its first use on, whatever the order in which other
// statics start. The reference lets setClock() replace the function for every user of now().
std::function<QDateTime()>& injectedClock()
{
    static std::function<QDateTime()> c;
    return c;
}

// Calling an empty std::function would throw, so the system time is used until a clock has been
// set.
QDateTime now() { return injectedClock() ? injectedClock()() : QDateTime::currentDateTime(); }

const char* kStamp = "oWebApp.tLastInvoiceSyncStart";

// The place the value box and the date-time picker share.
constexpr int kValueLeft = 140;
constexpr int kLabelWidth = 125;
constexpr int kStatusWidth = 364;
constexpr int kComboWidth = 200;

} // namespace

wxGetOrdersBy::wxGetOrdersBy(QWidget* page, const Names& names, int top) : QObject(page), m_page(page)
{
    // Placed by hand: the picker takes the value box's place, and a hidden
    // picker stands off the page rather than out of a layout.
    const int valueTop = top + 32;
    // No grid is passed and row and column are 0: the position comes from setGeometry() alone,
    // here and for the controls below.
    lblGetOrdersBy = addLabel(page, nullptr, 0, 0, QString::fromLatin1(names.modeLabel), QStringLiteral("Get orders by"));
    lblGetOrdersBy->setGeometry(10, top + 2, kLabelWidth, 22);
    cboGetOrdersBy = addList(page, nullptr, 0, 0, QString::fromLatin1(names.mode),
                             {modifiedMode(), statusMode(), lastOrderMode()}, QStringLiteral("oWebApp.cGetInvoicesBy"));
    cboGetOrdersBy->setGeometry(kValueLeft, top, kComboWidth, 24);
    onUserChange(cboGetOrdersBy, [this] { modeChosen(); });

    lblGetOrders = addLabel(page, nullptr, 0, 0, QString::fromLatin1(names.valueLabel), QString());
    lblGetOrders->setGeometry(10, valueTop + 2, kLabelWidth, 22);
    // Made without a setting, because the box serves two of them: refreshValueBox() binds it to
    // the last order number or to the status list, depending on the mode.
    txtGetOrders = addText(page, nullptr, 0, 0, QString::fromLatin1(names.value), QString());
    txtGetOrders->setGeometry(kValueLeft, valueTop, kComboWidth, 24);

    cmdGetStatuses = new bkwActionButton(page);
    cmdGetStatuses->setObjectName(QStringLiteral("cmdGetStatuses"));
    cmdGetStatuses->setProperty("name", QStringLiteral("cmdGetStatuses"));
    cmdGetStatuses->init();
    cmdGetStatuses->setText(QStringLiteral("..."));
    // Stands just right of the value box at its widest, the status list: 140 + 364 + 4 = 508.
    cmdGetStatuses->setGeometry(kValueLeft + kStatusWidth + 4, valueTop, 24, 24);
    cmdGetStatuses->setAction([this] { getStatuses(); });

    // The assignment is meant: the picker is made by class name, and the member stays null when
    // that fails or yields no widget. Later uses test it for null, and the modification mode then
    // shows no value control.
    if ((oleSyncSince = qobject_cast<QWidget*>(makeIfBuilt(QStringLiteral("bkwCtrDateTimePicker"))))) {
        oleSyncSince->setParent(page);
        oleSyncSince->setObjectName(QStringLiteral("oleSyncSince"));
        oleSyncSince->setProperty("name", QStringLiteral("oleSyncSince"));
        // The date and time and the "UpDown" box beside them.
        oleSyncSince->setGeometry(kValueLeft, valueTop, kComboWidth + 110, 24);
        // The picker refreshes the dialog first; the choice is written after
        // that, so the refresh cannot put the old stamp back.
        if (auto* edit = oleSyncSince->findChild<QDateTimeEdit*>())
            connect(edit, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime&) { pickerChanged(); });
        // Starts hidden; setGetOrdersByMode() brings it up when the mode asks for it.
        oleSyncSince->setProperty("Visible", false);
    }
}

wxWebOptionsPageFrame::wxWebOptionsPageFrame(QWidget* parent) : bkPageFrame(parent)
{
    m_name = QStringLiteral("wxWebOptionsPageFrame");
    pageConnection = addPage(QStringLiteral("Connection"));
    pageConnection->setObjectName(QStringLiteral("pageConnection"));
    pageSettings = addPage(QStringLiteral("Settings"));
    pageSettings->setObjectName(QStringLiteral("pageSettings"));
    // With top = 12 the combo box stands at y = 12 and the value row at 44. The pointers copied
    // below are the same controls under the frame's own names, not a second set.
    orders = new wxGetOrdersBy(pageSettings, {"lblGetOrdersBy", "cboGetOrdersBy", "lblGetOrders", "txtGetOrders"}, 12);
    lblGetOrdersBy = orders->lblGetOrdersBy;
    cboGetOrdersBy = orders->cboGetOrdersBy;
    lblGetOrders = orders->lblGetOrders;
    txtGetOrders = orders->txtGetOrders;
    oleSyncSince = orders->oleSyncSince;
    cmdGetStatuses = orders->cmdGetStatuses;
}

void wxGetOrdersBy::setClock(std::function<QDateTime()> c) { injectedClock() = std::move(c); }

bool wxWebOptionsPageFrame::init(const QVariantList& values)
{
    // The order matters. The mode decides which value control is shown, an empty stamp can be
    // seeded only in the modification mode, and the final refresh skips a hidden value box.
    const bool ok = bkPageFrame::init(values);
    setGetOrdersByMode();
    setLastInvoiceSyncStart();
    refreshGetOrders();
    return ok;
}

void wxWebOptionsPageFrame::setGetOrdersByMode() { orders->setGetOrdersByMode(); }
void wxWebOptionsPageFrame::setLastInvoiceSyncStart() { orders->setLastInvoiceSyncStart(); }
void wxWebOptionsPageFrame::refreshGetOrders() { orders->refreshGetOrders(); }
void wxWebOptionsPageFrame::getStatuses() { orders->getStatuses(); }

// Nothing selected gives an empty text, which equals none of the three modes and so ends in the
// branches that hide the value box and its label.
QString wxGetOrdersBy::mode() const { return cboGetOrdersBy->currentIndex() < 0 ? QString() : cboGetOrdersBy->currentText(); }

void wxGetOrdersBy::setGetOrdersByMode()
{
    const QString m = mode();
    // The picker takes the place of the text box and the "..." button. The method returns early
    // because focus and binding concern the text box alone.
    if (m == modifiedMode()) {
        cmdGetStatuses->hide();
        txtGetOrders->hide();
        if (oleSyncSince) {
            oleSyncSince->setProperty("Visible", true);
            oleSyncSince->move(txtGetOrders->pos());
            oleSyncSince->show();
            showStamp();
        }
        return;
    }
    if (oleSyncSince) oleSyncSince->setProperty("Visible", false);
    // Looser than the final rule, as the button also shows when no mode is chosen. modeChosen()
    // and refreshGetOrders() narrow it to the status mode afterwards.
    cmdGetStatuses->setVisible(m != lastOrderMode());
    // Must precede refreshValueBox(), which leaves a hidden box untouched. That call hides the box
    // again if no mode is chosen.
    txtGetOrders->show();
    txtGetOrders->setFocus();
    refreshValueBox();
}

void wxGetOrdersBy::setLastInvoiceSyncStart()
{
    if (mode() != modifiedMode()) return;
    const QVariant stamp = bk::ui::readSetting(m_page, QString::fromLatin1(kStamp));
    // A setting that can't be read is left alone, and a stamp that already holds a date-time is
    // kept. Only a readable but empty one goes on to be seeded.
    if (!stamp.isValid() || stamp.toDateTime().isValid()) return;
    // Seven days back, counted as 7 * 86400 = 604800 seconds. This is elapsed time, so across a
    // daylight saving change the local hour shifts by one.
    bk::ui::writeSetting(m_page, QString::fromLatin1(kStamp), now().addSecs(-7 * 86400));
    showStamp();
}

void wxGetOrdersBy::showStamp()
{
    if (!oleSyncSince) return;
    const QDateTime stamp = bk::ui::readSetting(m_page, QString::fromLatin1(kStamp)).toDateTime();
    // The property takes an empty stamp as well, while the edit field below is changed only for a
    // valid one and otherwise keeps what it shows.
    oleSyncSince->setProperty("tSelectedDateTime", stamp);
    // The picker shows what it is given; showing it is no choice of the user's.
    if (auto* edit = oleSyncSince->findChild<QDateTimeEdit*>(); edit && stamp.isValid()) {
        // Without the block, setDateTime() would emit dateTimeChanged, and pickerChanged() would
        // write the setting and call this method again.
        const QSignalBlocker quiet(edit);
        edit->setDateTime(stamp);
    }
}

void wxGetOrdersBy::modeChosen()
{
    setGetOrdersByMode();
    refreshLabel();
    // Comes after setGetOrdersByMode() to correct the visibility that method gave the button.
    cmdGetStatuses->setVisible(mode() == statusMode());
    // On the first change to the modification mode the stamp may still be empty; it is seeded here
    // and the picker is filled a second time.
    setLastInvoiceSyncStart();
}

void wxGetOrdersBy::refreshGetOrders()
{
    refreshValueBox();
    refreshLabel();
    cmdGetStatuses->setVisible(mode() == statusMode());
}

void wxGetOrdersBy::refreshValueBox()
{
    // isHidden() is true only for a box hidden itself, not for one whose page is at the back.
    // Testing isVisible() would skip the binding whenever the settings page is not in front.
    if (txtGetOrders->isHidden()) return;
    // Back to the plain width and no tip first, because the status mode may have widened the box
    // to 364 and given it a tip on an earlier pass.
    txtGetOrders->resize(cboGetOrdersBy->width(), txtGetOrders->height());
    txtGetOrders->setToolTip(QString());
    const QString m = mode();
    if (m == lastOrderMode()) {
        bk::ui::bindSetting(txtGetOrders, QStringLiteral("oWebApp.nLastOrder"));
        digitsOnly(txtGetOrders, 8);
        txtGetOrders->setReadOnly(false);
    } else if (m == statusMode()) {
        // Undoes what digitsOnly() set for the order number. It happens before the binding, so
        // that a long status list is not cut or refused when it is loaded into the box.
        txtGetOrders->setValidator(nullptr);
        txtGetOrders->setMaxLength(32767);
        bk::ui::bindSetting(txtGetOrders, QStringLiteral("oWebApp.cOrderStatusList"));
        txtGetOrders->resize(kStatusWidth, txtGetOrders->height());
        // The list is changed through the "..." button and its picker, not by typing.
        txtGetOrders->setReadOnly(true);
        // Taken after the binding has loaded the text. The tip shows the whole list where the box
        // is too narrow for it.
        txtGetOrders->setToolTip(txtGetOrders->text());
    } else {
        txtGetOrders->hide();
    }
}

void wxGetOrdersBy::refreshLabel()
{
    lblGetOrders->setToolTip(QString());
    const QString m = mode();
    lblGetOrders->setVisible(true);
    if (m == modifiedMode()) {
        lblGetOrders->setText(QStringLiteral("Sync since"));
    } else if (m == lastOrderMode()) {
        lblGetOrders->setText(QStringLiteral("Last order processed"));
    } else if (m == statusMode()) {
        lblGetOrders->setText(QStringLiteral("Statuses to retrieve"));
        lblGetOrders->setToolTip(statusTip());
    } else {
        lblGetOrders->hide();
    }
}

void wxGetOrdersBy::pickerChanged()
{
    if (!oleSyncSince) return;
    // The value comes from the picker's property and not from the signal's argument, so the
    // picker's own idea of the chosen moment is what gets stored. showStamp() blocks the edit's
    // signals and thus can't lead back here.
    bk::ui::writeSetting(m_page, QString::fromLatin1(kStamp), oleSyncSince->property("tSelectedDateTime"));
    showStamp();
}

// Fetches the statuses, offers them in a modal list and stores the picked names. It leaves early,
// without changing the setting, if either helper object can't be made.
void wxGetOrdersBy::getStatuses()
{
    QWidget* screen = m_page->window();
    screen->setUpdatesEnabled(false);
    // Covers the early returns: without it a failed lookup would leave the window frozen. The
    // successful path switches the updates on by hand before the picker opens.
    auto resume = qScopeGuard([screen] { screen->setUpdatesEnabled(true); });
    // Off BigCommerce the object refuses with its own message.
    QObject* statuses = makeIfBuilt(QStringLiteral("bcOrderStatus"));
    if (!statuses) return;
    const auto done = qScopeGuard([statuses] { bk::MemberKit::release(statuses); });
    // A direct connection runs the call at once, so the query is done before the list is asked for
    // and rows is filled when the next call returns.
    QMetaObject::invokeMethod(statuses, "query", Qt::DirectConnection);
    QVariantList rows;
    QMetaObject::invokeMethod(statuses, "getStatusList", Qt::DirectConnection, Q_RETURN_ARG(QVariantList, rows));

    DialogPtr made(makeIfBuilt(QStringLiteral("listPicker")));
    auto* picker = qobject_cast<bkModalDialog*>(made.get());
    if (!picker) return;
    picker->setProperty("lMultiSelect", true);
    QStringList names;
    for (const QVariant& row : rows) {
        const QVariantList cells = row.toList();
        if (cells.isEmpty()) continue;
        picker->setWindowTitle(QStringLiteral("Select order statuses to sync"));
        // The first cell is the name. Padding is cut at the right, so "Pending  " and "Shipped"
        // are handed over as "Pending,Shipped".
        QString name = cells[0].toString();
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        names << name;
    }
    picker->setProperty("cList", names.join(QLatin1Char(',')));
    // The modal list stays open until the user closes it, and the window behind must be able to
    // repaint meanwhile. The guard is dismissed as its work is done here.
    resume.dismiss();
    screen->setUpdatesEnabled(true);
    picker->show(1);
    // What is picked at the moment it closes counts, OK or Cancel.
    bk::ui::writeSetting(m_page, QStringLiteral("oWebApp.cOrderStatusList"), picker->property("cPicked").toString());
    // Loads the newly stored list into the box first; refreshValueBox() then copies that text into
    // the tip.
    bk::ui::showSetting(txtGetOrders);
    refreshValueBox();
}

QDateTime wxGetOrdersBy::pickedStamp() const
{
    return oleSyncSince ? oleSyncSince->property("tSelectedDateTime").toDateTime() : QDateTime();
}
