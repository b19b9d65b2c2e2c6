/*
 * Two dialogs that stand in front of a purge. The first only collects how many months to retain
 * and turns that choice into a cut-off date; it deletes nothing itself. The second shows one
 * warning as its text and asks another on OK, then hides itself and runs the purge job in its
 * private session. That session serves the job and the progress window, so the dialog is released
 * only after the job has returned.
 */
#include "bkwPurgeDialogs.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "ProgressBinding.h"
#include "QObjectAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QRadioButton>

#include <memory>

using namespace bk::editors;
using bk::QObjectAdapter;
using bk::Value;
using bk::ui::namedMember;

namespace {
// Each text is both the button's caption and the value handed out as the choice, so it must stay a
// plain number. The order has to match the member pointers in the constructor.
const char* const kMonths[] = {"3", "6", "9", "12"};

} // namespace

// ---- audit log purge options ----

bkwPurgeOptions::bkwPurgeOptions(QWidget* parent)
    : bkwModalDialog(parent), lblMonths(namedMember<bkLabelControl>(this, "lblMonths")), m_group(new QButtonGroup(this))
{
    setName(QStringLiteral("bkwPurgeOptions"));
    setWindowTitle(QStringLiteral("Purge Audit Log"));
    setHideOnClose(true);
    resize(300, 120);
    lblMonths->setText(QStringLiteral("Months to retain"));
    lblMonths->setGeometry(12, 12, 276, 20);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("opgMonths"));
    frame->setGeometry(12, 36, 276, 30);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // Addresses of the members, so that the loop can fill each one with the button of the same
    // position in the list of months.
    QRadioButton** buttons[] = {&opgMonths3, &opgMonths6, &opgMonths9, &opgMonths12};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(kMonths[i]), frame);
        b->setObjectName(QStringLiteral("opgMonths") + QString::fromLatin1(kMonths[i]));
        m_group->addButton(b, i + 1);
        layout->addWidget(b);
        *buttons[i] = b;
    }
    // Fires for changes made by code as well as by clicks, so the OK button follows the choice
    // either way.
    connect(m_group, &QButtonGroup::idToggled, this, [this] { refreshOK(); });
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
    // No button is checked at this point, so OK starts disabled.
    refreshOK();
}

bool bkwPurgeOptions::init(const QVariantList& values) { return bkwModalDialog::init(values); }

QString bkwPurgeOptions::cMonths() const
{
    QAbstractButton* chosen = m_group->checkedButton();
    return chosen ? chosen->text() : QString();
}

void bkwPurgeOptions::setCMonths(const QString& months)
{
    // An exclusive group does not let its checked button be unchecked. Lifting that for a moment
    // lets a text that matches no button, such as "5", clear the choice.
    m_group->setExclusive(false);
    for (QAbstractButton* b : m_group->buttons()) b->setChecked(b->text() == months.trimmed());
    m_group->setExclusive(true);
    refreshOK();
}

void bkwPurgeOptions::refreshOK() { ctrOKCancel->cmdOK->setEnabled(!cMonths().isEmpty()); }

void bkwPurgeOptions::ok()
{
    // The same condition as the button's state, repeated for calls that do not come through the
    // button.
    if (cMonths().isEmpty()) return;
    bkwModalDialog::ok();
}

QDate bkwPurgeOptions::firstDayKept(const QString& months, const QDate& today)
{
    // Where the target month is shorter, the date moves to its last day: "3" on 31 May gives the
    // last day of February. Text that is no number counts as 0 and gives today.
    return today.addMonths(-months.trimmed().toInt());
}

// ---- product purge ----

bkwPurgeProducts::bkwPurgeProducts(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), lblPurge(namedMember<bkLabelControl>(this, "lblPurge"))
{
    setName(QStringLiteral("bkwPurgeProducts"));
    setWindowTitle(QStringLiteral("Purge Products"));
    resize(420, 170);
    lblPurge->setWordWrap(true);
    lblPurge->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPurge->setGeometry(12, 12, 396, 100);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
}

QString bkwPurgeProducts::firstWarning(const QString& webStore, const QString& backOffice)
{
    return QStringLiteral("This process removes Products and Family Members from Wexmora and ") + webStore +
           QStringLiteral(" when no longer selected as web items in ") + backOffice +
           QStringLiteral(". This is a destructive process! Data will be archived, but retrieval is complex. Continue?");
}

QString bkwPurgeProducts::secondWarning(const QString& webStore, const QString& backOffice)
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("Again, this is a destructive process! Once you purge the products") + br +
           QStringLiteral("selected, they will be removed from ") + webStore + QStringLiteral(" and from") + br +
           QStringLiteral("Wexmora. All data not present in the ") + backOffice + QStringLiteral(" database") + br +
           QStringLiteral("will be archived and not easily accessible.") + br + br +
           QStringLiteral("Do you wish to continue?");
}

bool bkwPurgeProducts::init(const QVariantList& values)
{
    // Filled in here because the names of the store and the back office come from the
    // application's settings.
    lblPurge->setText(firstWarning(settingText("oApp", "cWebApp"), settingText("oApp", "cPOSSystem")));
    return bkwModalDialog::init(values);
}

void bkwPurgeProducts::ok()
{
    // Quiet mode answers No: nothing is purged from here unattended.
    if (!bk::AppServices::current().yesNo(secondWarning(settingText("oApp", "cWebApp"), settingText("oApp", "cPOSSystem"))))
        return;
    // Hidden, not released: the job still needs the dialog's session. The release comes last,
    // after which nothing here may use the dialog.
    hide();
    doMaintenance();
    release();
}

void bkwPurgeProducts::doMaintenance()
{
    bk::DataSession& session = *privateSession();
    std::unique_ptr<QObject, bkwDialogRelease> job(makeInSession(nullptr, session, QStringLiteral("bkwMaintProductPurge")));
    // Without the job object nothing is purged, and no progress window appears.
    if (!job) return;
    // Declared after the job and therefore destroyed before it, so the progress window is released
    // while the job it is bound to still exists.
    std::unique_ptr<QObject, bkwDialogRelease> progress;
    if (!bk::AppServices::current().lQuiet()) {
        progress.reset(makeInSession(nullptr, session, QStringLiteral("progress")));
        // The window is optional: if it cannot be made, the purge runs without it.
        if (progress) {
            QMetaObject::invokeMethod(progress.get(), "setCaption", Q_ARG(QString, QStringLiteral("Purge Products")));
            QMetaObject::invokeMethod(progress.get(), "show", Q_ARG(int, 2));
            bindProgress(job.get(), progress.get());
        }
    }
    // Opened before the job starts, so that its work takes place in the dialog's session, where
    // the job was made.
    bk::SessionScope scope(session);
    QObjectAdapter::invoke(job.get(), "doMaintenance", {});
}
