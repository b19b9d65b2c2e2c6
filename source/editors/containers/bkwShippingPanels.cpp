/*
 * Builds four editor panels, laying out captioned controls in a grid and tying them to fields of
 * the host editor's table. Constructors make the controls before the host's alias is known, so
 * binding waits: the shipping and status-selection panels look for the host's alias and try again
 * on refresh, while the marketplace panel takes its alias from a member when init runs. The status
 * list is the one part that also writes data, putting a newly added status into the host's record
 * and saving it. The sync-status panel only makes controls that can't be edited.
 */
#include "bkwShippingPanels.h"

#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkEditBox.h"
#include "bkLabels.h"
#include "bkTextBox.h"
#include "bkwSmallControls.h"

#include <QDoubleValidator>

using bk::QObjectAdapter;
using bk::Value;
using bk::editors::HostEditor;

namespace {
// Dynamic property that holds a control's field source until an alias is known. The binding loops
// skip children without it, such as captions.
constexpr const char* kSourceProperty = "_wxSource";
}

// ---- shipping metrics ----

ctrShippingMetrics::ctrShippingMetrics(QWidget* parent) : bkwPanel(parent)
{
    m_lAutoEnableMembers = true;
    // The box goes into the grid's last row, which must be the one its caption has just taken.
    // These calls therefore come before the fixed rows 5 and 6 are placed; later, the last row
    // would be below those.
    const auto box = [this](const char* label, const char* text, const char* name, const char* field) {
        caption(label, QString::fromLatin1(text), -1);
        return place<bkTextBox>(name, static_cast<QGridLayout*>(layout())->rowCount() - 1, 1, QString::fromLatin1(field));
    };
    txtWeight = box("lblWeight", "Weight", "txtWeight", "weight");
    txtWidth = box("lblWidth", "Width", "txtWidth", "width");
    txtLength = box("lblLength", "Length", "txtLength", "length");
    txtHeight = box("lblHeight", "Height", "txtHeight", "height");
    // Row 4 stays free here; init puts the container list there.
    caption("lblShippingCost", QStringLiteral("Shipping Cost"), 5, QStringLiteral("shippingCost"));
    txtShippingCost = place<bkTextBox>("txtShippingCost", 5, 1, QStringLiteral("shippingCost"));
    // Four digits and two decimals, as the field holds.
    txtShippingCost->setValidator(new QDoubleValidator(0, 9999.99, 2, txtShippingCost));
    caption("lblExcludeFromShipping", QStringLiteral("Exclude from shipping"), 6, QStringLiteral("excludeFromShippingEnabled"));
    chkExcludeFromShipping = place<bkCheckBox>("chkExcludeFromShipping", 6, 1, QStringLiteral("excludeFromShippingEnabled"));
    // Unbound until an adapter is found.
    m_alias.clear();
}

// The container list is made for stores other than BigCommerce, so code that uses cboContainer
// must allow for its absence.
bool ctrShippingMetrics::init(const QVariantList&)
{
    if (!bk::editors::webStoreIsBigCommerce()) {
        caption("lblContainer", QStringLiteral("Container"), 4);
        cboContainer = place<bkCombobox>("cboContainer", 4, 1, QStringLiteral("containerCode"));
        cboContainer->addItems({QStringLiteral("box"), QStringLiteral("envelope"), QStringLiteral("self"), QStringLiteral("tube")});
    }
    return true;
}

// Returns false and leaves the bindings as they are while the host has no adapter alias.
bool ctrShippingMetrics::setControlSources()
{
    const HostEditor host(this);
    const QString alias = HostEditor::aliasOf(host.adapter());
    if (alias.isEmpty()) return false;
    rebind(alias);
    return true;
}

void ctrShippingMetrics::refresh()
{
    guard("refresh", [this] {
        refreshMembersOf(this);
        // The weight box's source stands for the whole panel: empty means not bound yet. A failed
        // attempt is simply repeated at the next refresh, and binding comes before showFields so
        // that the same pass can show the values.
        if (bk::editors::boundSource(txtWeight).isEmpty()) setControlSources();
        showFields(this);
    });
}

// ---- status fields ----

ctrStatusFields::ctrStatusFields(QWidget* parent) : bkwPanel(parent)
{
    const auto box = [this](const char* label, const char* text, const char* name, int row) {
        caption(label, QString::fromLatin1(text), row);
        auto* t = place<bkTextBox>(name, row, 1);
        // These boxes are display only and get no field from place here.
        t->setEnabled(false);
        return t;
    };
    txtPK = box("lblPK", "Primary Key", "txtPK", 0);
    txtWebPK = box("lblWebPK", "WebPK", "txtWebPK", 1);
    txtLastSave = box("lblLastSave", "Last Saved", "txtLastSave", 2);
    txtLastSync = box("lblLastSync", "Last Synced", "txtLastSync", 3);
    caption("lblLastSyncXML", QStringLiteral("Sync XML"), 4, QStringLiteral("lastSyncXML"))->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Read-only rather than disabled, unlike the boxes above.
    edtLastSyncXML = place<bkEditBox>("edtLastSyncXML", 4, 1);
    edtLastSyncXML->setReadOnly(true);
}

// ---- status selection ----

ctrStatusSelection::ctrStatusSelection(QWidget* parent) : bkwPanel(parent)
{
    caption("lblStatus", QStringLiteral("Status"), 0);
    cboStatus = place<bkCombobox>("cboStatus", 0, 1);
    // The source has no alias yet; bindToHost puts it in front.
    cboStatus->setProperty(kSourceProperty, QStringLiteral("fkStatus"));
    lblPlus = place<bkwLblPlusSign>("lblPlus", 0, 2);
    lblPlus->onAction = [this] { addStatus(); };
    // Qt emits activated only for a person's choice, not for setCurrentIndex, so rebuilding the
    // list can't start this again. Row 0 is the blank choice.
    connect(cboStatus, &QComboBox::activated, this, [this](int row) {
        // The choice is already in the record; the list is rebuilt after a
        // real status without rereading the table.
        if (row > 0) refreshArrayStatus(false);
    });
}

// Returns false before binding or filling anything unless the web app is B2BWave, matched with
// case after trimming. Binding precedes the fill because the fill ends by showing the bound field.
bool ctrStatusSelection::init(const QVariantList&)
{
    if (bk::editors::settingText("oApp", "cWebApp").trimmed() != QLatin1String("B2BWave")) return false;
    bindToHost();
    refreshArrayStatus(false);
    return true;
}

// Prefixes each source with the host's alias: with bkproduct, "fkStatus" becomes
// "bkproduct.fkStatus". A source that already has a dot is used as it stands. With no alias,
// m_alias stays empty, which makes refresh try again.
void ctrStatusSelection::bindToHost()
{
    const QString alias = HostEditor::aliasOf(HostEditor(this).cursorAdapter());
    m_alias = alias;
    if (alias.isEmpty()) return;
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString source = w->property(kSourceProperty).toString();
        if (!source.isEmpty()) bk::editors::bindField(w, source.contains(QLatin1Char('.')) ? source : alias + QLatin1Char('.') + source);
    }
}

void ctrStatusSelection::refresh()
{
    guard("refresh", [this] {
        // A panel the factory made meets its host only once it is placed
        // on the host's page: it binds then.
        if (m_alias.isEmpty()) bindToHost();
        refreshMembersOf(this);
        showFields(this);
    });
}

// Makes and queries the table on first use, then returns the same object without rereading it.
// Rows added later need the query in refreshArrayStatus(true).
QObject* ctrStatusSelection::statusTable()
{
    if (!m_oStatus) {
        m_oStatus = bk::editors::makeInSession(this, bk::editors::hostSession(this), QStringLiteral("Status"));
        bk::editors::queryTable(m_oStatus);
    }
    return m_oStatus;
}

// Rebuilds the list from the status table. With true it rereads the table, selects the name in its
// last row, taken to be the one just added, and writes that key to the field; with false, or when
// no last name is found, it shows the field again.
void ctrStatusSelection::refreshArrayStatus(bool tlShowLastRecord)
{
    QObject* table = statusTable();
    if (!table) return;
    QString last;
    if (tlShowLastRecord) {
        bk::editors::queryTable(table);
        const auto rows = bk::editors::tableRows(table, {"name"});
        if (!rows.empty()) last = bk::editors::trimmedText(rows.back().values[0]);
    }
    QVariantList statuses;
    QMetaObject::invokeMethod(table, "getArray", Q_RETURN_ARG(QVariantList, statuses));
    // getArray gives one blank row for an empty table; the blank choice is ours.
    if (statuses.size() == 1 && statuses.front().toList().value(0).toString().isEmpty()) statuses.clear();
    // Rows are name and key, so a single status "New" with key 7 gives ("", 0), ("New", 7). The
    // blank must stay first, since the activated handler tests for row > 0.
    statuses.prepend(QVariantList{QString(), 0});
    m_aStatuses = statuses;
    // Clearing and filling move the current index; blocked until return, those moves reach no
    // listener as a choice.
    const QSignalBlocker block(cboStatus);
    cboStatus->clear();
    for (const QVariant& row : m_aStatuses) cboStatus->addItem(row.toList().value(0).toString(), row.toList().value(1).toLongLong());
    if (tlShowLastRecord && !last.isEmpty()) {
        const int found = cboStatus->findText(last);
        cboStatus->setCurrentIndex(found);
        // Selecting by code stores nothing by itself here, so the key is written explicitly. A
        // name not found gives -1: no selection and no write.
        if (found >= 0) bk::editors::writeField(cboStatus, cboStatus->itemData(found));
    } else {
        bk::editors::showField(cboStatus);
    }
}

// Does nothing further if the form adds no status. The list refresh must come before the save,
// because it puts the new key into the record.
void ctrStatusSelection::addStatus()
{
    if (!bk::editors::addThroughForm(this, QStringLiteral("bkwStatuses"))) return;
    refreshArrayStatus(true);
    // The record keeps its new status without waiting for the editor's Save.
    if (QObject* main = HostEditor(this).cursorAdapter(); main && QObjectAdapter::hasMethod(main, "save"))
        QObjectAdapter::invoke(main, "save", {});
}

// ---- marketplace ----

bkwMarketplace::bkwMarketplace(QWidget* parent) : bkwPanel(parent)
{
    const auto box = [this](const char* label, const char* text, const char* name, const char* field) {
        caption(label, QString::fromLatin1(text), -1);
        auto* t = place<bkTextBox>(name, static_cast<QGridLayout*>(layout())->rowCount() - 1, 1);
        // "<alias>" is a placeholder that init fills in.
        t->setProperty(kSourceProperty, QStringLiteral("<alias>.") + QString::fromLatin1(field));
        return t;
    };
    txtProductWidth = box("lblProductWidth", "Product Width", "txtProductWidth", "productWidth");
    txtProductLength = box("lblProductLength", "Product Length", "txtProductLength", "productLength");
    txtProductHeight = box("lblProductHeight", "Product Height", "txtProductHeight", "productHeight");
    txtProductWeight = box("lblProductWeight", "Product Weight", "txtProductWeight", "productWeight");
    txtASIN = box("lblASIN", "ASIN", "txtASIN", "ASIN");
    txtMarketplace = box("lblMarketplace", "Marketplace", "txtMarketplace", "marketplace");
    txtMarketplacePrice = box("lblMarketplacePrice", "Marketplace Price", "txtMarketplacePrice", "marketplacePrice");
    const auto check = [this](const char* name, const char* text, const char* field) {
        auto* c = place<bkCheckBox>(name, -1, 1);
        c->setText(QString::fromLatin1(text));
        c->setProperty(kSourceProperty, QStringLiteral("<alias>.") + QString::fromLatin1(field));
        return c;
    };
    chkIsMarketplaceEnabled = check("chkIsMarketplaceEnabled", "Enable on marketplaces", "isMarketplaceEnabled");
    chkIsFBA = check("chkIsFBA", "Fulfilled by Amazon", "isFBA");
}

// m_cCursorAlias must be set before this runs: with bkproduct, "<alias>.ASIN" binds as
// "bkproduct.ASIN". The replacement works on a copy, so the property keeps its placeholder and a
// later init can bind to another alias.
bool bkwMarketplace::init(const QVariantList&)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString source = w->property(kSourceProperty).toString();
        if (!source.isEmpty()) bk::editors::bindField(w, QString(source).replace(QStringLiteral("<alias>"), m_cCursorAlias.trimmed()));
    }
    return true;
}

void bkwMarketplace::refresh()
{
    bkwPanel::refresh();
    // Set after the base refresh so that this rule has the last word: the price is locked when the
    // POS system is ARS, in upper or lower case.
    txtMarketplacePrice->setEnabled(bk::editors::settingText("oApp", "cPOSSystem").trimmed().compare(QLatin1String("ARS"), Qt::CaseInsensitive) != 0);
}
