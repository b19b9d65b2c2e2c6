/*
 * Exports the custom fields of products and families to a CSV file, one row per record and one
 * column per field name in use. init opens the tables as cursor adapters in the dialog's private
 * session and fills the brand list and category tree from them; ok hides the dialog and runs
 * export_, which reads the choices, gathers the rows in a wide table and writes a narrower copy.
 * The adapters live in m_rows, and the order in which they are added matters, because some are
 * looked up by position.
 */
#include "bkwExportCFLink.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "CustomFieldNames.h"
#include "DataSession.h"
#include "ProgressWindow.h"
#include "TextCompare.h"
#include "ControlKit.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGetButton.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkRuntimeError.h"
#include "bkTextBox.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "memoutils.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using bk::Value;
using bk::exchange::facetColumn;
using bk::exchange::properCase;

namespace {

// A value that is not text reads as empty; trailing blanks go, so padded fields compare and join
// by their content.
QString text(const Value& v) { return v.isText() ? QString::fromStdString(bk::rtrim(v.text())) : QString(); }

// The log folder with its separator, as the duplicate message shows it.
QString logFolder()
{
    QString folder = bk::catalog::settingText("oApp", "cXMLPath");
    if (folder.isEmpty()) folder = QDir::currentPath();
    // Either separator counts as present: "logs" becomes "logs/", while "logs\" stays as it is.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

constexpr int kNoCategoryTable = 1705;

} // namespace

bkwExportCFLink::bkwExportCFLink(QWidget* parent)
    : bkwModalDialog(Session::Private, parent),
      lblFilter(bk::ui::namedMember<bkLabelControl>(this, "lblFilter")),
      lblCategory(bk::ui::namedMember<bkLabelControl>(this, "lblCategory")),
      tvcCategory(bk::ui::namedMember<bkTreeviewContainer>(this, "tvcCategory")),
      lblOEM(bk::ui::namedMember<bkLabelControl>(this, "lblOEM")),
      lstOEM(bk::ui::namedMember<bkListBox>(this, "lstOEM")),
      opgActive(new QFrame(this)),
      optActive(new QRadioButton(QStringLiteral("Active"), opgActive)),
      optInactive(new QRadioButton(QStringLiteral("Inactive"), opgActive)),
      optBoth(new QRadioButton(QStringLiteral("Both"), opgActive)),
      lblOutput(bk::ui::namedMember<bkLabelControl>(this, "lblOutput")),
      oOutput(bk::ui::namedMember<bkGetFile>(this, "oOutput")),
      m_active(new QButtonGroup(this))
{
    setName(QStringLiteral("bkwExportCFLink"));
    setWindowTitle(QStringLiteral("Export Custom Fields"));
    resize(520, 560);
    opgActive->setObjectName(QStringLiteral("opgActive"));
    auto* layout = new QHBoxLayout(opgActive);
    // The button ids 1, 2 and 3 for active, inactive and both are the numbers nActive returns and
    // export_ tests, so the order of this list is part of their meaning.
    int id = 1;
    for (QRadioButton* b : {optActive, optInactive, optBoth}) {
        m_active->addButton(b, id++);
        layout->addWidget(b);
    }
    optActive->setChecked(true);

    lblFilter->setText(QStringLiteral("Filter options:"));
    lblCategory->setText(QStringLiteral("Category:"));
    lblOEM->setText(QStringLiteral("Brand:   (Ctrl+Click to select multiple brands)"));
    lblOutput->setText(QStringLiteral("Send output to:"));
    lstOEM->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tvcCategory->setProperty("cFilterField", QStringLiteral("name"));
    tvcCategory->setProperty("cFilterTag", QStringLiteral("fullname"));
    tvcCategory->tvSelect->setShowCheckboxes(true);
    oOutput->cmdGetFile->setProperty("cFileExtensions", QStringLiteral("CSV"));
    oOutput->cmdGetFile->setProperty("cCaption", windowTitle());

    lblFilter->setGeometry(12, 8, 300, 20);
    lblCategory->setGeometry(12, 32, 300, 20);
    tvcCategory->setGeometry(12, 54, 496, 250);
    lblOEM->setGeometry(12, 312, 400, 20);
    lstOEM->setGeometry(12, 334, 496, 100);
    opgActive->setGeometry(12, 440, 300, 30);
    lblOutput->setGeometry(12, 476, 300, 20);
    oOutput->setGeometry(12, 498, 496, 26);
    ctrOKCancel->setGeometry(width() - 196, height() - 34, 184, 30);
}

bkwExportCFLink::~bkwExportCFLink() = default;

bool bkwExportCFLink::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // The adapters come first, since fillBrands and buildTree look them up. One that could not be
    // made has set the flag, and the dialog then fails to open.
    addCursorAdapters();
    if (m_lDataOpenFailed) return false;
    fillBrands();
    buildTree();
    return true;
}

// Products must be added first, because oCursor returns the front row, and the category adapter
// fourth, because buildTree and export_ ask for it by the number 4.
void bkwExportCFLink::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("bkwProductCursorAdapter"));
    addCursorAdapter(QStringLiteral("bkwFamilyCursorAdapter"));
    // The last argument marks the category links as not to be queried: export_ queries them for
    // one record at a time, after setting the parent.
    if (auto* links = addCursorAdapter(QStringLiteral("bkwCatLinkCursorAdapter"), {}, {}, false, false, true))
        links->setProperty("cParent", QStringLiteral("Product"));
    // The category class comes from the settings, so its name is not known here and the lookups go
    // by position instead.
    QString categories = bk::catalog::settingText("oWebApp", "cClassLocalCategory").trimmed();
    if (categories.isEmpty()) categories = QStringLiteral("category2");
    addCursorAdapter(categories);
    if (auto* brands = addCursorAdapter(QStringLiteral("bkwOEMCursorAdapter"))) {
        bk::SessionScope scope(*privateSession());
        // Queried here because fillBrands only walks the rows already loaded.
        brands->query();
    }
    addCursorAdapter(QStringLiteral("bkwCFLinkCursorAdapter"));
    if (auto* values = addCursorAdapter(QStringLiteral("bkwCFTextCursorAdapter"))) values->setProperty("lAllText", true);
    addCursorAdapter(QStringLiteral("bkwCFNameCursorAdapter"));
}

bkCursorAdapter* bkwExportCFLink::addCursorAdapter(const QString& className, const QString& classLib, const QString& order,
                                                   bool descending, bool noSave, bool noQuery, bool gridCursor)
{
    bkCursorAdapter* adapter = bk::ui::makeCursorAdapter(className, classLib, *privateSession());
    if (!adapter) {
        // The flag outlasts this call, so init can test once after all the adapters instead of
        // after each.
        m_lDataOpenFailed = true;
        return nullptr;
    }
    // A grid cursor is entered as not to be saved, whatever noSave says.
    m_rows.push_back({adapter, order, descending, noSave || gridCursor, noQuery});
    if (m_lUseGridCursor && gridCursor) {
        // Taken after the push, so the index counts from 1: the first adapter added has index 1.
        m_nGridCursorIndex = int(m_rows.size());
        m_oGridCursor = adapter;
        // The row the grid stands on is the record the main table holds.
        connect(adapter, &bkRecordInterface::onRecordPointerChange, this, [this](const QVariant& pk) {
            auto* main = qobject_cast<bkCursorAdapter*>(oCursor());
            // When the grid cursor is itself the main table there is nothing to follow, and
            // querying it by key would replace the rows the grid shows.
            if (!main || main == m_oGridCursor) return;
            bk::SessionScope scope(*privateSession());
            main->queryByPK(pk.toLongLong());
        });
    }
    return adapter;
}

QObject* bkwExportCFLink::oGridCursor() const { return m_oGridCursor.data(); }

QObject* bkwExportCFLink::getCursorAdapter(const QVariant& search) const { return bk::ui::findCursorAdapter(m_rows, search); }

// The first adapter added is the main one. The list is empty before init and after releaseMembers,
// and then there is none.
QObject* bkwExportCFLink::oCursor() const { return m_rows.empty() ? nullptr : m_rows.front().adapter.data(); }

bool bkwExportCFLink::isValidName(const QString& name)
{
    if (name.isEmpty()) return false;
    for (const QChar ch : name) {
        const char16_t u = ch.unicode();
        // Only plain ASCII letters, digits and the blank pass: "Pack Size 2" is valid, "Pack_Size"
        // and accented letters are not. Without underscores in names, the one facetColumn puts in
        // can only stand for a blank.
        const bool ok = u == ' ' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!ok) return false;
    }
    return true;
}

// checkedId gives -1 when no button is checked, which reads as 1, active only.
int bkwExportCFLink::nActive() const { return std::max(1, m_active->checkedId()); }

void bkwExportCFLink::setNActive(int choice)
{
    // A number without a button leaves the choice as it was.
    if (auto* b = m_active->button(choice)) b->setChecked(true);
}

void bkwExportCFLink::fillBrands()
{
    m_aList.clear();
    lstOEM->clear();
    auto* brands = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkoem")));
    if (!brands) return;
    bk::SessionScope scope(*privateSession());
    std::vector<std::pair<QString, qint64>> list;
    for (brands->goTop(); !brands->eof(); brands->skip())
        list.emplace_back(text(brands->getValue(QStringLiteral("name"))).trimmed(), brands->getPK());
    // Brands are sorted without regard to letter case, and equal names keep the table's order.
    // m_aList and the list box are then filled in one loop, so their rows agree.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, key] : list) {
        m_aList.push_back(QVariantList{name, key});
        auto* item = new QListWidgetItem(name, lstOEM);
        // export_ filters by this key, so two brands of the same name remain distinct.
        item->setData(Qt::UserRole, key);
    }
}

void bkwExportCFLink::buildTree()
{
    auto* categories = qobject_cast<bkCursorAdapter*>(getCursorAdapter(4));
    if (!categories) return;
    bk::SessionScope scope(*privateSession());
    // The branches of the checked categories are read from its rows.
    categories->setProperty("lAllTrees", true);
    // Without its category table the dialog has nothing to filter by.
    if (categories->query() < 0)
        throw bkRuntimeError(kNoCategoryTable, "The category table could not be read: " + categories->cErrorText().toStdString());
    tvcCategory->tvSelect->setOCursor(categories);
    tvcCategory->tvSelect->reloadTreeview();
    // Nothing is checked when the dialog opens.
    for (QTreeWidgetItem* node : tvcCategory->tvSelect->allNodes()) {
        // Changing a check state makes the tree signal a change; blocked, the clearing does not
        // pass for clicks of the user.
        const QSignalBlocker quiet(tvcCategory->tvSelect);
        node->setCheckState(0, Qt::Unchecked);
    }
    if (QTreeWidgetItem* root = tvcCategory->tvSelect->rootNode()) root->setExpanded(true);
}

void bkwExportCFLink::ok()
{
    // Hidden without ending the caller's wait: a failure shows it again.
    QMainWindow::hide();
    if (export_()) {
        setHideOnClose(false);
        release();
        return;
    }
    QMainWindow::show();
}

// Returns false so that export_ can post its message and leave in one statement.
bool bkwExportCFLink::fail(const QString& message)
{
    bk::AppServices::current().postMessage(message);
    return false;
}

void bkwExportCFLink::releaseMembers()
{
    // The tree lets go of the category adapter before that adapter is released, so it is not left
    // pointing at a deleted object. The base class cleans up last.
    tvcCategory->tvSelect->setOCursor(nullptr);
    for (bk::ui::CursorAdapterRow& r : m_rows)
        if (r.adapter) bk::MemberKit::release(r.adapter.data());
    m_rows.clear();
    m_nGridCursorIndex = 0;
    bkwModalDialog::releaseMembers();
}

// Works in stages: filters, name columns, value texts, one row per record, then the narrowed copy
// and the file. Each failure posts a message and returns false, and the chosen file is not touched
// before the last stage. The progress window closes on every way out, since it belongs to a local
// object.
bool bkwExportCFLink::export_()
{
    const QString path = oOutput->txtGetFile->text().trimmed();
    if (path.isEmpty()) return fail(QStringLiteral("You must select a destination for the export."));
    bk::DataSession& session = *privateSession();
    bk::SessionScope scope(session);
    bk::exchange::ProgressWindow progress(session, QStringLiteral("progress"), QStringLiteral("Export Facets"));
    progress.setStatus(QStringLiteral("Building facet list..."));

    auto* products = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkproduct")));
    auto* families = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkfamily")));
    auto* catLinks = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkcatlink")));
    auto* categories = qobject_cast<bkCursorAdapter*>(getCursorAdapter(4));
    auto* links = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkcflink")));
    auto* values = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkcftext")));
    auto* names = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("bkcfname")));
    // The category adapter is left out of this test, because the branch loop below copes without
    // it.
    if (!products || !families || !catLinks || !links || !values || !names)
        return fail(QStringLiteral("The catalogue tables could not be opened."));

    // Brands: keys of the list, numbers of our own, never the user's text.
    QStringList brandKeys;
    for (QListWidgetItem* item : lstOEM->selectedItems()) brandKeys << QString::number(item->data(Qt::UserRole).toLongLong());
    // Brands 3 and 8 give "fkOEM in (3,8)". With no brand selected the condition is empty, which
    // also clears one left by an earlier try.
    const QString brandWhere = brandKeys.isEmpty() ? QString() : QStringLiteral("fkOEM in (%1)").arg(brandKeys.join(QLatin1Char(',')));
    for (bkCursorAdapter* table : {products, families}) {
        table->setCWhere(brandWhere);
        table->query();
    }

    // Each checked category with its branch below it.
    std::vector<QString> branches;
    for (QTreeWidgetItem* node : tvcCategory->tvSelect->allNodes()) {
        const QString key = bkTreeview::nodeKey(node);
        // Nodes that do not stand for a record are passed over even when checked.
        if (node->checkState(0) != Qt::Checked || !bkTreeview::isRecordKey(key)) continue;
        const qint64 category = bkTreeview::keyValue(key);
        QString branch;
        if (categories)
            QMetaObject::invokeMethod(categories, "getBranchKeysDown", Q_RETURN_ARG(QString, branch), Q_ARG(qint64, category));
        // Without a branch list the category's own key stands alone. Each checked category keeps
        // its own entry, since a record is tested against each of them.
        branches.push_back(branch.isEmpty() ? QString::number(category) : branch);
    }

    // The name columns, every name whether used or not.
    QStringList columns;
    std::map<qint64, QString> columnOfName;
    names->query();
    for (names->goTop(); !names->eof(); names->skip()) {
        const QString name = text(names->getValue(QStringLiteral("name")));
        // One invalid name ends the whole export, as the names become column names. Trailing
        // blanks are already gone, so a blank name counts as empty and is refused too.
        if (!isValidName(name))
            return fail(QStringLiteral("Facet name \"") + properCase(name) + QStringLiteral("\" contains invalid character(s). ") +
                        QStringLiteral("Names can only include letters, numbers and spaces."));
        columns << facetColumn(name);
        columnOfName[names->getPK()] = facetColumn(name);
    }
    if (columns.isEmpty()) return fail(QStringLiteral("No Facets in selection."));

    QStringList definitions;
    for (const QString& c : columns) definitions << c + QStringLiteral(" M");
    const QString listFile = logFolder() + QStringLiteral("facetExport.fieldList.txt");
    {
        // Written before the duplicate check, because that message sends the user to this file. If
        // it cannot be opened, the export goes on without it.
        QFile out(listFile);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(definitions.join(QLatin1Char(',')).toUtf8());
    }
    // Column names differ by more than letter case, so "Size" and "SIZE" clash. The inner loop
    // stops below i, so each pair is compared once.
    for (int i = 0; i < columns.size(); ++i)
        for (int j = 0; j < i; ++j)
            if (columns[i].compare(columns[j], Qt::CaseInsensitive) == 0)
                return fail(QStringLiteral("Duplicate facet names. See ") + listFile + QStringLiteral(" for details."));
    // The width of parent fits the longer of its two values, PRODUCT with 7 letters. This text is
    // split at its commas further down, so no type in it may contain one, as N(10,2) would.
    const QString keyColumns = QStringLiteral("parent C(7),pk I,sku C(80),name C(240)");
    bk::CursorPtr table;
    try {
        table = bk::Cursor::create((keyColumns + QLatin1Char(',') + definitions.join(QLatin1Char(','))).toStdString(), "facetExport");
    } catch (const bkRuntimeError& e) {
        return fail(QStringLiteral("Error %1 at line %2.\r\n\r\n").arg(e.number()).arg(__LINE__) + definitions.join(QLatin1Char(',')));
    }

    // Every value with the column of its name; a value or name gone is left out.
    std::map<qint64, std::pair<QString, std::string>> valueColumn;
    values->query();
    for (values->goTop(); !values->eof(); values->skip()) {
        const auto name = columnOfName.find(values->getValue(QStringLiteral("fkCFName")).toInt());
        if (name == columnOfName.end()) continue;
        valueColumn[values->getPK()] = {name->second, bk::rtrim(values->getValue(QStringLiteral("text")).toString())};
    }

    const int active = nActive();
    const std::pair<bkCursorAdapter*, const char*> blocks[] = {{products, "PRODUCT"}, {families, "FAMILY"}};
    for (const auto& [records, parent] : blocks) {
        progress.reset();
        progress.setCaption(QStringLiteral("Exporting %1 facets...").arg(records == products ? QStringLiteral("Product") : QStringLiteral("Family")));
        progress.setTotal(records->reccount());
        for (records->goTop(); !records->eof(); records->skip()) {
            // Counted before the filters, so records left out still move the progress towards the
            // total, which is the full record count.
            progress.update();
            const bool on = records->getValue(QStringLiteral("active")).toBool();
            // Choice 1 drops the inactive records and choice 2 the active ones; 3 meets neither
            // test and keeps both.
            if ((active == 1 && !on) || (active == 2 && on)) continue;
            const qint64 pk = records->getPK();
            // A record must be linked into the branch of every checked category: with two checked,
            // one linked under only the first is left out. With none checked this filter does not
            // apply.
            if (!branches.empty()) {
                catLinks->setProperty("cParent", QString::fromLatin1(parent));
                catLinks->setProperty("nParentPK", pk);
                catLinks->query();
                bool inEvery = true;
                for (const QString& branch : branches) {
                    // Starts as false, so a call that could not be made counts as not linked.
                    bool linked = false;
                    QMetaObject::invokeMethod(catLinks, "isLinkedByKeysList", Q_RETURN_ARG(bool, linked), Q_ARG(QString, branch));
                    if (!linked) {
                        inEvery = false;
                        break;
                    }
                }
                if (!inEvery) continue;
            }
            // The parent kind is set along with the key, because a product and a family may have
            // the same number.
            links->setProperty("cParent", QString::fromLatin1(parent));
            links->setProperty("nFKParent", pk);
            links->query();
            std::map<QString, std::string> line;
            for (links->goTop(); !links->eof(); links->skip()) {
                const auto v = valueColumn.find(links->getValue(QStringLiteral("fkCFText")).toInt());
                if (v == valueColumn.end()) continue;
                // Columns compare without letter case: one column per name.
                const QString column = v->second.first.toUpper();
                auto [at, fresh] = line.try_emplace(column, v->second.second);
                // Several values under one name share a cell in the order of the links: Red, then
                // Blue, gives "Red|Blue".
                if (!fresh) at->second += "|" + v->second.second;
            }
            // The row is added whether or not the record has links, so one without custom fields
            // still appears with its key columns filled. The replace calls write to the row just
            // appended.
            table->append();
            table->replace("parent", Value(std::string(parent)));
            table->replace("pk", Value(int64_t(pk)));
            table->replace("sku", Value(bk::rtrim(records->getValue(QStringLiteral("sku")).toString())));
            table->replace("name", Value(bk::rtrim(records->getValue(QStringLiteral("name")).toString())));
            for (const auto& [column, cell] : line) table->replace(column.toStdString(), Value(cell));
        }
    }

    // Only the name columns that some line fills.
    QStringList kept;
    for (const QString& c : columns) {
        if (kept.contains(c, Qt::CaseInsensitive)) continue;
        const int f = table->fieldIndex(c.toStdString());
        // The scan stops at the first filled cell. With no rows at all no name column is kept, and
        // the file has only the four key columns.
        for (bk::RecNo r = 1; r <= table->reccount(); ++r)
            if (!QString::fromStdString(table->value(r, f).toString()).trimmed().isEmpty()) {
                kept << c;
                break;
            }
    }
    QStringList finalColumns = keyColumns.split(QLatin1Char(','));
    for (const QString& c : kept) finalColumns << c + QStringLiteral(" M");
    bk::CursorPtr final = bk::Cursor::create(finalColumns.join(QLatin1Char(',')).toStdString(), "facetExportFinal");
    std::vector<int> from;
    // Maps each field of the narrow table to its place in the wide one by name. If the second of
    // three name columns was dropped, the fifth and sixth fields read the wide table's fifth and
    // seventh.
    for (const bk::Field& f : final->schema().fields()) from.push_back(table->fieldIndex(f.name));
    for (bk::RecNo r = 1; r <= table->reccount(); ++r) {
        std::vector<Value> row;
        for (const int f : from) row.push_back(table->value(r, f));
        final->append(std::move(row));
    }
    table.reset();
    // copymck finds the table by its alias, so it has to be open in the session first. Both ways
    // out of the write close it again.
    session.openReplacing(final);
    bool written = false;
    try {
        written = bk::copymck("facetExportFinal", path.toStdString(), true);
    } catch (const bkRuntimeError& e) {
        session.close("facetExportFinal");
        return fail(QStringLiteral("The export could not be written to ") + path + QStringLiteral(": ") + QString::fromStdString(e.message()));
    }
    session.close("facetExportFinal");
    // A write can fail by an exception, which brings its own text, or by returning false, which
    // leaves only the path to report.
    if (!written) return fail(QStringLiteral("The export could not be written to ") + path + QLatin1Char('.'));
    bk::AppServices::current().postMessage(QStringLiteral("Custom field export complete."));
    return true;
}
