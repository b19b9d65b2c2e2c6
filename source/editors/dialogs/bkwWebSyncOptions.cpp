/*
 * Offers a column of check boxes, each tied to one of the dialog's sync flags, and a choice
 * between changes only and everything. The list of box and flag pairs drives the layout, the
 * hiding and the select button. The constructor adds the boxes in column order, init hides those
 * whose feature is switched off, and refresh closes the gaps. The scope is also written to the
 * application's lSyncForce setting, outside the dialog, so both cleanup and the destructor set
 * that back to false.
 */
#include "bkwWebSyncOptions.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"

#include <QRadioButton>

using namespace bk::editors;
using bk::ui::namedMember;

namespace {
// Top of the first box and height of one row. The window height, the layout and hideUnless all
// count in these, so they have to change together.
const int kFirstTop = 46;
const int kStep = 24;
const int kLeft = 24;
}

bkwWebSyncOptions::bkwWebSyncOptions(QWidget* parent)
    : bkwModalDialog(parent), lblScope(namedMember<bkLabelControl>(this, "lblScope")),
      opgChanges(namedMember<bkOptionGroupHorizontal>(this, "opgChanges")),
      cmdSelect(namedMember<bkCommandButton>(this, "cmdSelect"))
{
    setName(QStringLiteral("bkwWebSyncOptions"));
    setWindowTitle(QStringLiteral("Sync to Web Store"));
    // The tab order of the column, which the layout follows.
    chkSyncFamilies = addBox("chkSyncFamilies", QStringLiteral("Sync Product Families"), &m_lSyncFamilies);
    chkSyncProducts = addBox("chkSyncProducts", QStringLiteral("Sync Products"), &m_lSyncProducts);
    chkSyncQuantities = addBox("chkSyncQuantities", QStringLiteral("Sync Quantities"), &m_lSyncQuantities);
    chkSyncProdStatus = addBox("chkSyncProdStatus", QStringLiteral("Sync Product Statuses"), &m_lSyncProdStatus);
    chkSyncOEMs = addBox("chkSyncOEMs", QStringLiteral("Sync Manufacturers"), &m_lSyncOEM);
    chkSyncCustomers = addBox("chkSyncCustomers", QStringLiteral("Sync Customers"), &m_lSyncCustomers);
    chkSalesReps = addBox("chkSalesReps", QStringLiteral("Sync Sales Reps"), &m_lSyncSalesReps);
    chkSyncCategories = addBox("chkSyncCategories", QStringLiteral("Sync Categories"), &m_lSyncCategories);
    // Comes after the last addBox, as it counts the boxes: 46 + 24 * 8 + 58 = 296.
    resize(380, kFirstTop + kStep * int(m_boxes.size()) + 58);
    lblScope->setText(QStringLiteral("Scope"));
    lblScope->setGeometry(12, 12, 44, 20);
    opgChanges->setGeometry(56, 4, 310, 34);
    opgChanges->button(1)->setText(QStringLiteral("Changes only"));
    opgChanges->button(2)->setText(QStringLiteral("Everything"));
    opgChanges->setValue(1);
    for (int v : {1, 2})
        connect(opgChanges->button(v), &QAbstractButton::clicked, this,
                [this, v] { guard("scopeChosen", [&] { scopeChosen(v); }); });
    cmdSelect->setText(QStringLiteral("Select None"));
    cmdSelect->setGeometry(250, kFirstTop, 116, 28);
    connect(cmdSelect, &QAbstractButton::clicked, this, [this] { guard("selectAll", [this] { selectAll(); }); });
}

// Covers a dialog that is destroyed without cleanup(); clearing a second time changes nothing.
bkwWebSyncOptions::~bkwWebSyncOptions() { clearForce(); }

// Adds the next row of the column. The flag must live as long as the box, since the box writes to
// it through the pointer at every toggle.
bkCheckBox* bkwWebSyncOptions::addBox(const char* name, const QString& caption, bool* flag)
{
    auto* box = namedMember<bkCheckBox>(this, name);
    box->setText(caption);
    box->setChecked(*flag);
    box->resize(220, 22);
    // The box is not in the list yet, so the size is its own row number: the first is at 46, the
    // second at 70.
    box->move(kLeft, kFirstTop + kStep * int(m_boxes.size()));
    connect(box, &QAbstractButton::toggled, this, [flag](bool on) { *flag = on; });
    m_boxes.push_back({box, flag});
    return box;
}

bool bkwWebSyncOptions::init(const QVariantList& values)
{
    const QString webApp = settingText("oApp", "cWebApp");
    setWindowTitle(QStringLiteral("Sync to ") + webApp);
    if (!bkwModalDialog::init(values)) return false;
    hideUnless(chkSyncQuantities, settingFlag("oWebApp", "lSyncQuantitySeparately"));
    hideUnless(chkSyncProdStatus, settingFlag("oWebApp", "lSyncProductStatus"));
    hideUnless(chkSyncCustomers, settingFlag("oApp", "lSyncCustomers"));
    hideUnless(chkSalesReps, settingFlag("oWebApp", "lSyncSalesReps"));
    const QString store = webApp.trimmed();
    if (store.compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0 ||
        store.compare(QLatin1String("B2BWave"), Qt::CaseInsensitive) == 0)
        chkSyncOEMs->setText(QStringLiteral("Sync Brands"));
    refresh();
    return true;
}

void bkwWebSyncOptions::hideUnless(bkCheckBox* box, bool featureOn)
{
    // A box hidden earlier returns here, so a repeated init does not shrink the window again.
    // isHidden tells an explicit hide, whereas isVisible would be false for every box until the
    // dialog is on screen.
    if (box->isHidden() || featureOn) return;
    for (Box& b : m_boxes)
        if (b.box == box) *b.flag = false;
    {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    box->setVisible(false);
    // Gives up the row of the hidden box: with two features off, 296 becomes 248.
    resize(width(), height() - kStep);
}

void bkwWebSyncOptions::refresh()
{
    int above = 0;
    for (Box& b : m_boxes) {
        if (b.box->isHidden()) continue;
        // Only shown boxes are counted. With the third box hidden, the fourth takes its place at
        // 46 + 24 * 2 = 94.
        b.box->move(kLeft, kFirstTop + kStep * above++);
    }
    // Placed from the bottom right corner, so it has to follow any change of the window's size.
    ctrOKCancel->setGeometry(width() - 184, height() - 42, 172, 30);
}

void bkwWebSyncOptions::selectAll()
{
    // The caption is the only record of what the next press does; changing its wording here means
    // changing it in the constructor too.
    const bool tick = cmdSelect->text() == QLatin1String("Select All");
    for (Box& b : m_boxes)
        if (!b.box->isHidden() && b.box->text().startsWith(QLatin1String("Sync "))) b.box->setChecked(tick);
    cmdSelect->setText(tick ? QStringLiteral("Select None") : QStringLiteral("Select All"));
}

QString bkwWebSyncOptions::everythingQuestion()
{
    return QStringLiteral("Syncing everything can be extremely time-consuming ") +
           QStringLiteral("and should be done only at the direction of Support.") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Do you wish to sync everything?");
}

void bkwWebSyncOptions::scopeChosen(int value)
{
    opgChanges->setValue(value);
    // A refusal puts the choice back to 1. The setting is written from the group afterwards, so it
    // follows the answer and not the click.
    if (value == 2 && !bk::AppServices::current().yesNo(everythingQuestion())) opgChanges->setValue(1);
    setSetting("oApp", "lSyncForce", bk::Value(opgChanges->value() == 2));
}

void bkwWebSyncOptions::clearForce() { setSetting("oApp", "lSyncForce", bk::Value(false)); }

void bkwWebSyncOptions::cleanup()
{
    clearForce();
    bkwModalDialog::cleanup();
}

void bkwWebSyncOptions::showEvent(QShowEvent* e)
{
    // Laid out again at each showing, for the size the window has by then.
    refresh();
    bkwModalDialog::showEvent(e);
}
