/*
 * Takes the lines of a custom-field CSV and stores their values on the products and families they
 * name. init() opens either the three linked-model tables or the one classic table, and which set
 * exists decides whether ok() calls import() or importClassic(); both end in run(). There the
 * database is backed up, the file is read into Line records sorted by key, each key is looked up
 * among the parent records, and each line is written in its own transaction. LinkedValues stands
 * in for repeated queries on names and values, so it has to follow each insert and each rollback.
 * The cursors and transactions belong to the dialog's private session.
 */
#include "bkwImportProductCustomFields.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "CursorAdapterRows.h"
#include "CustomFieldNames.h"
#include "DataSession.h"
#include "ProgressWindow.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGetButton.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"
#include "bkwImportCSVCustomFields.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <memory>

using bk::Value;
using bk::exchange::nameOfColumn;
using bk::exchange::properCase;

namespace {

// A value that is not text, a number for example, comes back as an empty string and not as its
// digits. Callers treat empty as "nothing there".
QString trimmedText(const Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

// One line of the reader, its texts without trailing blanks.
struct Line {
    // Held in capitals, so that it can be compared directly with "PRODUCT" and "FAMILY".
    QString parent;
    QString key; // the pk in digits, or the SKU or UPC
    // Column name to cell text. A cell may hold several values separated by "|"; they are split
    // only when the line is written.
    std::map<QString, QString> cells;
};

// Name and value rows of the linked model, looked up as data: trimmed and in
// small letters.
struct LinkedValues {
    std::map<qint64, QString> names;                        // pk -> name
    // A multimap, because one text can belong to several names: "red" may stand once under "color"
    // and once under "trim", each with its own value pk.
    std::multimap<QString, std::pair<qint64, qint64>> byText; // text -> (value pk, name pk)

    // Replaces whatever was held before, so it also serves to start afresh after a rollback. The
    // names and values are both read in full.
    void load(bkCursorAdapter& nameTable, bkCursorAdapter& valueTable)
    {
        names.clear();
        byText.clear();
        nameTable.query();
        for (nameTable.goTop(); !nameTable.eof(); nameTable.skip())
            names[nameTable.getPK()] = trimmedText(nameTable.getValue(QStringLiteral("name"))).toLower();
        valueTable.query();
        for (valueTable.goTop(); !valueTable.eof(); valueTable.skip())
            byText.emplace(trimmedText(valueTable.getValue(QStringLiteral("text"))).toLower(),
                           std::pair{valueTable.getPK(), valueTable.getValue(QStringLiteral("fkCFName")).toInt()});
    }
    // Expects a trimmed name in small letters, as the map holds them. Returns 0 when there is
    // none, which callers test as "insert it". If two rows share a name, the lowest pk wins,
    // because the map is walked in pk order.
    qint64 name(const QString& wanted) const
    {
        for (const auto& [pk, name] : names)
            if (name == wanted) return pk;
        return 0;
    }
    // Finds the value only under the given name; the same text under another name does not count.
    // Both arguments must be trimmed and in small letters. Returns 0 when the pair is unknown.
    qint64 value(const QString& text, const QString& name) const
    {
        const auto [from, to] = byText.equal_range(text);
        for (auto it = from; it != to; ++it) {
            // A value whose name row was not loaded can match nothing and is passed over.
            const auto n = names.find(it->second.second);
            if (n != names.end() && n->second == name) return it->second.first;
        }
        return 0;
    }
};

bk::RecordPtr record(std::initializer_list<std::pair<const char*, Value>> fields)
{
    bk::RecordPtr r = bk::Record::make();
    for (const auto& [name, value] : fields) r->set(name, value);
    return r;
}

// Deletes the rows of the scoped table whose name holds no "_"; false when a
// delete fails. Counts each one.
bool removeOwnFields(bkCursorAdapter& rows, int& deleted)
{
    // The pks are gathered before the first delete, so that deleting does not disturb the walk
    // that picks the rows. A field named "Color" is gathered, one named "a_b" is kept.
    std::vector<qint64> gone;
    for (rows.goTop(); !rows.eof(); rows.skip())
        if (!trimmedText(rows.getValue(QStringLiteral("name"))).contains(QLatin1Char('_'))) gone.push_back(rows.getPK());
    for (const qint64 pk : gone) {
        // The empty loop puts the cursor on the row with this pk, since the delete works on the
        // current row. Reaching the end means the row is gone, and that counts as a failure.
        for (rows.goTop(); !rows.eof() && rows.getPK() != pk; rows.skip()) {
        }
        if (rows.eof() || !rows.delete_()) return false;
        ++deleted;
    }
    return true;
}

} // namespace

// Builds and places the controls without touching data; the tables are opened in init(). The radio
// buttons are children of the frame opgParent, while m_parent only groups them to give each a
// number.
bkwImportProductCustomFields::bkwImportProductCustomFields(QWidget* parent)
    : bkwModalDialog(Session::Private, parent),
      lblImportFile(bk::ui::namedMember<bkLabelControl>(this, "lblImportFile")),
      oImportFile(bk::ui::namedMember<bkGetFile>(this, "oImportFile")),
      lblParent(bk::ui::namedMember<bkLabelControl>(this, "lblParent")),
      opgParent(new QFrame(this)),
      optProducts(new QRadioButton(QStringLiteral("Products"), opgParent)),
      optFamilies(new QRadioButton(QStringLiteral("Families"), opgParent)),
      optBoth(new QRadioButton(QStringLiteral("Both (data contains parent)"), opgParent)),
      chkRemoveNotIncluded(bk::ui::namedMember<bkCheckBox>(this, "chkRemoveNotIncluded")),
      chkProperCaseNames(bk::ui::namedMember<bkCheckBox>(this, "chkProperCaseNames")),
      cmdHelp(bk::ui::namedMember<bkHelpButton>(this, "cmdHelp")),
      m_parent(new QButtonGroup(this))
{
    setName(QStringLiteral("bkwImportProductCustomFields"));
    setWindowTitle(QStringLiteral("Import Custom Fields"));
    resize(480, 250);
    opgParent->setObjectName(QStringLiteral("opgParent"));
    auto* layout = new QVBoxLayout(opgParent);
    layout->setContentsMargins(0, 0, 0, 0);
    // The numbers 1, 2 and 3 follow the order Products, Families, Both. cParent() and setNParent()
    // rely on that order, so a new button must not be put between them without changing both.
    int id = 1;
    for (QRadioButton* b : {optProducts, optFamilies, optBoth}) {
        m_parent->addButton(b, id++);
        layout->addWidget(b);
    }
    optProducts->setChecked(true);
    lblImportFile->setText(QStringLiteral("Import CSV file:"));
    lblParent->setText(QStringLiteral("Import to:"));
    chkRemoveNotIncluded->setText(QStringLiteral("Remove and re-create custom fields for supplied products"));
    chkRemoveNotIncluded->setChecked(true);
    chkProperCaseNames->setText(QStringLiteral("Proper case names"));
    chkProperCaseNames->setChecked(true);
    oImportFile->cmdGetFile->setProperty("cFileExtensions", QStringLiteral("Comma Separated Values (.csv,.txt):csv,txt"));
    oImportFile->cmdGetFile->setProperty("cCaption", windowTitle());

    lblImportFile->setGeometry(12, 12, 120, 22);
    oImportFile->setGeometry(130, 10, 336, 26);
    lblParent->setGeometry(12, 48, 120, 22);
    opgParent->setGeometry(130, 46, 300, 72);
    chkRemoveNotIncluded->setGeometry(12, 126, 440, 22);
    chkProperCaseNames->setGeometry(12, 152, 300, 22);
    cmdHelp->setGeometry(12, height() - 40, 24, 24);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
    // This may fire before init() is through, for instance when a caller sets the path early;
    // refreshOK() does nothing until then, and init() calls it once itself.
    connect(oImportFile->txtGetFile, &QLineEdit::textChanged, this, [this] { refreshOK(); });
}

bkwImportProductCustomFields::~bkwImportProductCustomFields() = default;

// Returns false when the base refuses or a needed table cannot be made, leaving lInitComplete
// false.
bool bkwImportProductCustomFields::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // The support site is a setting of the application.
    cmdHelp->setProperty("cHelpURL", bk::catalog::settingText("oApp", "cSupportSiteURL") +
                                         QStringLiteral("/hc/en-us/articles/220932827-Working-with-Facets"));
    cmdHelp->init();
    m_oProducts = table(QStringLiteral("bkwProductCursorAdapter"));
    m_oFamilies = table(QStringLiteral("bkwFamilyCursorAdapter"));
    // Exactly one of the two models is opened. m_oCustom stays null in the linked model, and ok()
    // reads that as the choice of model.
    if (bk::catalog::settingFlag("oApp", "lUseLinkedCustomFields")) {
        m_oCFLink = table(QStringLiteral("bkwCFLinkCursorAdapter"));
        m_oCFName = table(QStringLiteral("bkwCFNameCursorAdapter"));
        m_oCFText = table(QStringLiteral("bkwCFTextCursorAdapter"));
        if (m_oCFText) m_oCFText->setProperty("lAllText", true);
        if (!m_oCFLink || !m_oCFName || !m_oCFText) return false;
    } else {
        m_oCustom = table(QStringLiteral("bkwCustomFieldCursorAdapter"));
        if (!m_oCustom) return false;
    }
    if (!m_oProducts || !m_oFamilies) return false;
    // Has to be set before refreshOK(), which otherwise returns without touching the OK button.
    m_lInitComplete = true;
    refreshOK();
    return true;
}

// Each table is made on the dialog's private session, the one run() opens its transactions on.
// releaseMembers() gives them back.
bkCursorAdapter* bkwImportProductCustomFields::table(const QString& className)
{
    return bk::ui::makeCursorAdapter(className, {}, *privateSession());
}

void bkwImportProductCustomFields::refreshOK()
{
    if (m_lInitComplete) ctrOKCancel->cmdOK->setEnabled(!cImportFile().isEmpty());
}

QString bkwImportProductCustomFields::cImportFile() const { return oImportFile->txtGetFile->text().trimmed(); }
void bkwImportProductCustomFields::setCImportFile(const QString& path) { oImportFile->txtGetFile->setText(path); }
// QButtonGroup reports -1 when no button is checked; that is read as 1, Products.
int bkwImportProductCustomFields::nParent() const { return std::max(1, m_parent->checkedId()); }
void bkwImportProductCustomFields::setNParent(int choice)
{
    // A number without a button leaves the present choice as it is.
    if (auto* b = m_parent->button(choice)) b->setChecked(true);
}
QString bkwImportProductCustomFields::cParent() const
{
    return nParent() == 3 ? QStringLiteral("BOTH") : nParent() == 2 ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT");
}
bool bkwImportProductCustomFields::lRemoveAndRecreate() const { return chkRemoveNotIncluded->isChecked(); }
void bkwImportProductCustomFields::setLRemoveAndRecreate(bool on) { chkRemoveNotIncluded->setChecked(on); }
bool bkwImportProductCustomFields::lProperCaseNames() const { return chkProperCaseNames->isChecked(); }
void bkwImportProductCustomFields::setLProperCaseNames(bool on) { chkProperCaseNames->setChecked(on); }

// Answering No leaves the dialog open and unchanged. A run that returns false brings the dialog
// back with its settings, so the user can choose another file and try again.
void bkwImportProductCustomFields::ok()
{
    const QString question = QStringLiteral("This process will import ") + cImportFile() + QStringLiteral(" as ") + properCase(cParent()) +
                             QStringLiteral(" custom fields.\r\n\r\nDo you wish to continue?");
    if (!bk::AppServices::current().yesNo(question)) return;
    // Hidden without ending the caller's wait: a refusal shows it again.
    QMainWindow::hide();
    if (m_oCustom ? importClassic() : import()) {
        setHideOnClose(false);
        release();
        return;
    }
    QMainWindow::show();
}

bool bkwImportProductCustomFields::import() { return guardOr("import", false, [&] { return run(true); }); }

bool bkwImportProductCustomFields::importClassic() { return guardOr("importClassic", false, [&] { return run(false); }); }

// Does the work for both models. False means it stopped before writing any custom field; once the
// loop over the lines has begun, a failing line is undone and listed, and the run still returns
// true.
bool bkwImportProductCustomFields::run(bool linked)
{
    bk::DataSession& session = *privateSession();
    bk::SessionScope scope(session);
    bk::AppServices& app = bk::AppServices::current();
    if (linked ? (!m_oCFLink || !m_oCFName || !m_oCFText) : !m_oCustom) return false;
    const QString choice = cParent();
    // Cleared at the start, so counts() speaks of the latest run only.
    m_counts = {};
    bk::exchange::ProgressWindow progress(session, QStringLiteral("bkProgress"),
                                          QStringLiteral("Import ") + properCase(choice) + QStringLiteral(" Custom Fields"));

    // No change without a backup to go back to.
    progress.setStatus(QStringLiteral("Backing up database..."));
    QObject* data = bk::QObjectAdapter::globalObject("oData");
    // A missing data object, a missing backup method and a backup that reports failure are all
    // treated alike: the run ends here.
    const bool backedUp = data && bk::QObjectAdapter::hasMethod(data, "backup") &&
                          bk::QObjectAdapter::invoke(data, "backup", {Value(true), Value("CustomFieldImport")}).toBool();
    if (!backedUp) {
        const QString why = data ? bk::QObjectAdapter::readProperty(data, "cErrorText").toString().trimmed() : QString();
        app.postMessage(QStringLiteral("The database could not be backed up") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why) +
                        QStringLiteral(". Nothing was imported."));
        return false;
    }

    progress.setStatus(QStringLiteral("Reading ") + QFileInfo(cImportFile()).fileName() + QStringLiteral("..."));
    bkObjectFactory& factory = bkObjectFactory::instance();
    factory.setNDataSession(session.id());
    QObject* made = factory.make(QStringLiteral("ImportCSVCustomFields"));
    // Owns the reader from here on, so that each early return below also releases it.
    std::unique_ptr<QObject, bkwDialogRelease> readerOwner(made);
    auto* reader = qobject_cast<bkwImportCSVCustomFields*>(made);
    if (!reader) return false;
    reader->setProperty("cImportFile", cImportFile());
    if (!reader->import()) {
        app.postMessage(reader->cErrorText());
        return false;
    }
    // One kind of key serves the whole file: PK goes before SKU, and UPC is used when neither is
    // there. A file with both PK and SKU columns is matched by PK alone. The classic model does
    // not take UPC.
    const bool byPK = reader->isField(QStringLiteral("PK"));
    const bool bySKU = !byPK && reader->isField(QStringLiteral("SKU"));
    if (!linked && !byPK && !bySKU) {
        app.postMessage(QStringLiteral("Import file must contain PK or SKU."));
        return false;
    }
    const char* keyField = byPK ? "PK" : bySKU ? "SKU" : "UPC";

    m_aFieldList = reader->valueColumns();
    std::vector<Line> lines;
    {
        bk::Cursor& c = *reader->cursor();
        // Cursor records count from 1, and the last one is reccount() itself.
        for (bk::RecNo r = 1; r <= c.reccount(); ++r) {
            Line line;
            line.parent = trimmedText(c.value(r, "PARENT")).toUpper();
            const Value key = c.value(r, keyField);
            // Every key becomes text, so that one map type serves all three kinds. SKUs are put in
            // capitals to match in any letter case; the parent tables' keys below must be formed
            // the same way or nothing is found.
            line.key = byPK ? QString::number(key.toInt()) : bySKU ? trimmedText(key).toUpper() : trimmedText(key);
            for (const QString& column : m_aFieldList)
                line.cells[column] = QString::fromStdString(bk::rtrim(c.value(r, column.toStdString()).toString()));
            lines.push_back(std::move(line));
        }
    }
    // The lines are copies by now, so the reader and its cursor can go before the long part
    // begins.
    readerOwner.reset();
    // Brings the lines of one key together, which the previousKey test below depends on. PKs are
    // compared as numbers: 9 comes before 10, while as text "10" would come first. Lines of equal
    // key keep their order in the file.
    std::stable_sort(lines.begin(), lines.end(), [byPK](const Line& a, const Line& b) {
        return byPK ? a.key.toLongLong() < b.key.toLongLong() : a.key < b.key;
    });

    progress.setStatus(QStringLiteral("Querying ") + properCase(choice) + QStringLiteral(" table..."));
    // Each parent table's records by the key of the file.
    std::map<QString, std::map<QString, qint64>> keys;
    for (auto [table, parent] : {std::pair{m_oProducts.data(), "PRODUCT"}, {m_oFamilies.data(), "FAMILY"}}) {
        // With UPC the family map is never filled, so a FAMILY line finds no record and is counted
        // as skipped.
        if (!bySKU && !byPK && table == m_oFamilies) continue; // families have no UPC
        table->query();
        auto& found = keys[QString::fromLatin1(parent)];
        for (table->goTop(); !table->eof(); table->skip()) {
            const QString key = byPK ? QString::number(table->getPK())
                                     : bySKU ? trimmedText(table->getValue(QStringLiteral("sku"))).toUpper()
                                             : trimmedText(table->getValue(QStringLiteral("upc")));
            // Records without a key are left out. When two records share a SKU or UPC, the first
            // one walked keeps it, since try_emplace does not overwrite.
            if (!key.isEmpty()) found.try_emplace(key, table->getPK());
        }
    }
    progress.reset();
    progress.setTotal(qint64(lines.size()));

    // Loaded once and then kept up by hand as names and values are inserted, which spares two
    // queries per value.
    LinkedValues known;
    if (linked) known.load(*m_oCFName, *m_oCFText);
    bkCursorAdapter* fields = linked ? m_oCFLink.data() : m_oCustom.data();
    bk::CatalogTransactions& tx = bk::CatalogTransactions::of(session);
    QString previousKey;
    QStringList failed;
    for (const Line& line : lines) {
        progress.update();
        // With PRODUCT or FAMILY chosen, the line has to name that same parent; with BOTH, either
        // will do. A line whose parent is empty or something else is skipped under each choice.
        if ((choice != QLatin1String("BOTH") && line.parent != choice) ||
            (line.parent != QLatin1String("PRODUCT") && line.parent != QLatin1String("FAMILY"))) {
            ++m_counts.skipped;
            continue;
        }
        bkCursorAdapter* parentTable = line.parent == QLatin1String("PRODUCT") ? m_oProducts.data() : m_oFamilies.data();
        const auto& found = keys[line.parent];
        const auto at = found.find(line.key);
        // A key that no record has is skipped, not reported as a failure; the import creates no
        // products or families.
        if (at == found.end()) {
            ++m_counts.skipped;
            continue;
        }
        const qint64 pk = at->second;

        // The record's removals and additions stand or fall together.
        const Counts before = m_counts;
        // The transaction covers one line, so a record spread over two lines of the file has two
        // transactions. This old key is put back if the first of them fails.
        const QString keptKey = previousKey;
        // Through the table, which opens its connection first: a level
        // begun before it would not hold that connection's writes.
        fields->beginTransaction();
        bool done = false;
        try {
            // Wrapped in a lambda so that each "return false" inside leads to the one rollback
            // below. A plain return from run() would leave the transaction open.
            done = [&] {
                // Both properties narrow the table to this one record and must be set before the
                // query. The removal and the search for a present value below see only the rows
                // this query brings.
                fields->setProperty("cParent", line.parent);
                fields->setProperty("nFKParent", pk);
                fields->query();
                bool changed = false;
                // A product and a family of one key are two records.
                const QString recordKey = line.parent + QLatin1Char(' ') + line.key;
                // The removal happens at the first line of a record only. With two lines for SKU
                // A1, the first deletes the old fields and adds its own, and the second just adds;
                // deleting again would lose what the first had stored.
                if (lRemoveAndRecreate() && recordKey != previousKey) {
                    previousKey = recordKey;
                    const int was = m_counts.deleted;
                    if (!removeOwnFields(*fields, m_counts.deleted)) return false;
                    // A removal alone is a change too, so a record whose cells are all empty is
                    // still stamped when fields were deleted.
                    changed = m_counts.deleted != was;
                }
                for (const QString& column : m_aFieldList) {
                    const QString cell = line.cells.at(column);
                    // An empty cell adds nothing. Without the removal option, the fields already
                    // stored under that name stay.
                    if (cell.isEmpty()) continue;
                    const QString name = lProperCaseNames() ? properCase(nameOfColumn(column)) : nameOfColumn(column).toUpper();
                    // The cell "Red | Blue|" splits into "Red ", " Blue" and an empty piece. After
                    // trimming, Red and Blue are stored and the empty piece is dropped.
                    for (const QString& piece : cell.split(QLatin1Char('|'))) {
                        const QString value = piece.trimmed();
                        if (value.isEmpty()) continue;
                        if (linked) {
                            // Looked up in small letters, as LinkedValues holds them, so "RED" in
                            // the file uses a stored "Red" and does not add a second value.
                            qint64 valuePK = known.value(value.toLower(), name.trimmed().toLower());
                            if (!valuePK) {
                                // The pair is unknown, but the name alone may exist with other
                                // values; only a new name is inserted. It must be saved first,
                                // because the value row needs its pk.
                                qint64 namePK = known.name(name.trimmed().toLower());
                                if (!namePK) {
                                    m_oCFName->insert(record({{"name", Value(name.toStdString())}}));
                                    if (!m_oCFName->save()) return false;
                                    namePK = m_oCFName->getPK();
                                    // Noted at once, so that the next value under this name, in
                                    // this line or a later one, finds it.
                                    known.names[namePK] = name.trimmed().toLower();
                                }
                                m_oCFText->insert(record({{"fkCFName", Value(int64_t(namePK))}, {"text", Value(value.toStdString())}}));
                                if (!m_oCFText->save()) return false;
                                valuePK = m_oCFText->getPK();
                                // The same for the value: a later line with this name and text
                                // links to this row.
                                known.byText.emplace(value.toLower(), std::pair{valuePK, namePK});
                            }
                            fields->insert(record({{"parent", Value(line.parent.toStdString())},
                                                   {"fkParent", Value(int64_t(pk))},
                                                   {"fkCFText", Value(int64_t(valuePK))}}));
                        } else {
                            // Present only when name and value are the same,
                            // letter case and trailing blanks aside.
                            bool present = false;
                            for (fields->goTop(); !fields->eof() && !present; fields->skip())
                                present = trimmedText(fields->getValue(QStringLiteral("name"))).compare(name.trimmed(), Qt::CaseInsensitive) == 0 &&
                                          trimmedText(fields->getValue(QStringLiteral("text"))).compare(value, Qt::CaseInsensitive) == 0;
                            // This sees rows added earlier in the same line as well, so "Red|red"
                            // in one cell gives one row.
                            if (present) continue;
                            fields->insert(record({{"name", Value(name.toStdString())}, {"text", Value(value.toStdString())}}));
                        }
                        if (!fields->save()) return false;
                        ++m_counts.added;
                        changed = true;
                    }
                }
                // The stamp makes the record due for the next web sync.
                if (changed && (!parentTable->seek(Value(int64_t(pk)), QStringLiteral("pk")) || !parentTable->save())) return false;
                // A line that changed nothing also ends here and counts as done. Success still
                // needs levelFailed() to be false, even when each save reported true.
                return true;
            }() && !tx.levelFailed();
        } catch (...) {
            // An exception is handled like a failed save: this line is rolled back and the run
            // goes on with the next.
            done = false;
        }
        if (done) {
            fields->endTransaction();
            continue;
        }
        fields->rollbackTransaction();
        m_counts = before;
        // If this line had removed the old fields, the rollback brought them back. With the old
        // key restored, the record's next line does the removal again.
        previousKey = keptKey;
        failed << line.parent + QLatin1Char(' ') + line.key;
        // The rolled-back writes come back to the cursors as pending
        // changes: dropped, so no later save writes them after all.
        for (bkCursorAdapter* t : {fields, m_oCFName.data(), m_oCFText.data(), parentTable})
            if (t) {
                // In the classic model the name and text tables are null, hence the test above.
                t->revertPendingDeletes();
                if (bk::CursorPtr c = t->cursor())
                    for (const bk::RecNo r : c->pendingRows()) c->revertRow(r);
            }
        // Read again so that the cursor shows the stored rows and not the undone stamp.
        parentTable->query();
        // Names and values inserted by the failed line no longer exist. Keeping their pks here
        // would link later lines to rows that are not there.
        if (linked) known.load(*m_oCFName, *m_oCFText);
    }

    // Added and deleted count custom-field rows, while skipped counts lines of the file.
    QString message = QStringLiteral("Custom field import complete:\r\n\r\n%1 added.\r\n%2 updated.\r\n%3 deleted.\r\n%4 skipped.")
                          .arg(m_counts.added)
                          .arg(m_counts.updated)
                          .arg(m_counts.deleted)
                          .arg(m_counts.skipped);
    if (!failed.isEmpty())
        message += QStringLiteral("\r\n\r\nLeft as they were after a failure: ") + failed.join(QStringLiteral(", ")) + QLatin1Char('.');
    app.postMessage(message, false, 0, 0, true);
    // True even when some records failed; the message has named them, and ok() then closes the
    // dialog.
    return true;
}

// Only one model's tables were made, and a QPointer turns null once its object is destroyed, so
// each is tested before release. They go before the base class releases its own members.
void bkwImportProductCustomFields::releaseMembers()
{
    for (QPointer<bkCursorAdapter>* t : {&m_oProducts, &m_oFamilies, &m_oCFLink, &m_oCFName, &m_oCFText, &m_oCustom})
        if (*t) bk::MemberKit::release(t->data());
    bkwModalDialog::releaseMembers();
}
