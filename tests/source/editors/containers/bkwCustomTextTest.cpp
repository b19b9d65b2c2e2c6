// The custom-field panels on a product host over both custom-field models:
// which buttons a person can use, the adds, edits and removals written at
// once, the import through the single-record dialog and the one-record
// export file.

#include "host/HostTestSupport.h"

#include "Csv.h"
#include "bkCursorAdapter.h"
#include "bkCombobox.h"
#include "bkGridCells.h"
#include "bkHostCallButton.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCustomFieldForms.h"
#include "bkwCustomText.h"

#include <QFile>
#include <QFileDialog>
#include <QLabel>

using namespace editorstest;
using bk::Value;
using bk::test::WhenShown;

namespace {

// Messages with the title and icon they were shown with.
class TitledServices : public RecordingServices {
public:
    // Notes text, caption and type joined by bars, such as "Not implemented yet|Under
    // construction|64", then passes the call on, so the base class still records the message and
    // gives the answer.
    int messageBox(const QString& text, const QString& caption, int type, int timeout) override
    {
        titled << QStringLiteral("%1|%2|%3").arg(text.trimmed(), caption).arg(type);
        return RecordingServices::messageBox(text, caption, type, timeout);
    }
    QStringList titled;
};

// What the single-record import dialog is to the panel until it lands: the
// table it was handed, and a row it writes as the file would, straight into
// the database.
class ImportStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* oCustomField MEMBER customField)
    Q_PROPERTY(bool lSaved MEMBER saved)
public:
    // Runs inside show() with the dialog itself, so a test can look at the table handed over and
    // set the saved flag. It must be set before the import button is pressed.
    static inline std::function<void(ImportStandIn*)> showing;
    Q_INVOKABLE void show(int) { showing(this); }
    // The panel sets this through the oCustomField property; null means no table was handed over.
    QObject* customField = nullptr;
    // Tells the panel, through lSaved, whether fields came in.
    bool saved = false;
};

// One custom field as a test writes it down; the keys and the parent are added by pairs().
struct Pair {
    const char* name;
    const char* text;
};

class CustomText : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // Installed after the base set-up and before any panel exists, so the messages of the
        // panels arrive here.
        bk::AppServices::install(&titled);
        product(1);
    }
    void TearDown() override
    {
        // The fixture's usual services go back in before the base tears down, because titled is a
        // member and ends with the fixture.
        bk::AppServices::install(&services);
        HostTest::TearDown();
    }
    // Classic rows of a product, in this row order.
    void pairs(int64_t parent, const std::vector<Pair>& rows)
    {
        // The key counter runs on through the whole test, so keys stay unique across calls. A
        // first call with three rows gives them the keys 1, 2 and 3, which the seeks below rely
        // on.
        for (const Pair& p : rows)
            row("CustomField", {"pk", "parent", "fkParent", "name", "text"},
                {Value(++m_pk), Value("PRODUCT"), Value(parent), Value(p.name), Value(p.text)});
    }
    // Makes a panel of the given class, names its parent table and loads its rows. Rights and rows
    // must be set up before the call, since the refresh reads them. The result can be null, hence
    // the assertion after each call.
    template <typename T>
    T* customPanel(HostForm& h)
    {
        T* p = panel<T>(h);
        if (!p) return nullptr;
        p->setProperty("cParent", QStringLiteral("PRODUCT"));
        p->refreshCursor();
        return p;
    }
    // One value as the database holds it.
    Value sql(const std::string& select) { return catalogtest::CatalogWorld::stored(select); }
    // Counts in the database and not in the grid, so a change that reached only the panel's cursor
    // does not pass.
    int64_t count(const std::string& table, int64_t parent)
    {
        return sql("select count(*) from " + table + " where fkParent = " + std::to_string(parent)).toInt();
    }
    static int gridRows(bkwCustomTextPanel* p) { return p->grdCustom->model()->rowCount(); }
    // The file dialog answered with that path, or cancelled without one.
    static std::unique_ptr<WhenShown<QFileDialog>> answerFile(const QString& path, QStringList* seen = nullptr)
    {
        // The answer is armed only as long as the returned object lives, so callers keep it in a
        // block around the press and read its times counter there.
        return std::make_unique<WhenShown<QFileDialog>>([path, seen](QFileDialog* d) {
            // Noted in this order: window title, file name label, accept label, filters. The
            // export test compares the list as a whole.
            if (seen)
                *seen << d->windowTitle() << d->labelText(QFileDialog::FileName) << d->labelText(QFileDialog::Accept)
                      << d->nameFilters().join(QLatin1Char(';'));
            if (path.isEmpty()) {
                static_cast<QDialog*>(d)->reject();
                return;
            }
            d->selectFile(path);
            // QFileDialog redeclares accept() as protected, so the call goes through the public
            // QDialog slot. It is virtual, and the file dialog's own version still runs.
            static_cast<QDialog*>(d)->accept();
        });
    }
    QString exportPath(const QString& name) const { return QString::fromStdString(dir.file(name.toStdString())); }

    TitledServices titled;
    int64_t m_pk = 0;
};

// An unreadable file gives the marker text and not an empty string, so it can't be mistaken for an
// empty export.
QString fileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
}

} // namespace

TEST_F(CustomText, ButtonsFollowTheRowsAndTheHostsDeleteRight)
{
    // The first three flags set the scene and the last four are expected. editEnabled also stands
    // for Remove, Remove All and Export.
    struct ButtonCase {
        const char* what;
        bool rows;
        bool canDelete;
        bool canAdd;
        bool addEnabled, editEnabled, importEnabled, othersVisible;
    };
    // Rows decide whether the edit group is enabled; the delete right decides whether the buttons
    // beside Add are visible and whether Import is enabled. Without that right Edit is still
    // enabled but hidden. A missing add right changes nothing: its row expects the same as "no
    // rows".
    const ButtonCase cases[] = {
        {"rows", true, true, true, true, true, true, true},
        {"no rows", false, true, true, true, false, true, true},
        {"no delete right", true, false, true, true, true, false, false},
        {"no add right: Add stays", false, true, false, true, false, true, true},
    };
    // The linked model needs a name and a value before a link can point at them; one pair serves
    // every linked case.
    row("cfname", {"pk", "name"}, {Value(int64_t(1)), Value("Color")});
    row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(1)), Value(int64_t(1)), Value("Red")});
    // Raised before each use, so the eight rounds work on products 11 to 18 and no round sees the
    // rows of another.
    int64_t pk = 10;
    for (const bool linked : {false, true}) {
        for (const ButtonCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (linked ? " (linked)" : " (classic)"));
            product(++pk);
            // The product's key doubles as the link's key; it is unique because each round has its
            // own product.
            if (c.rows && linked)
                row("CFLINK", {"pk", "parent", "fkParent", "fkCFText"}, {Value(pk), Value("PRODUCT"), Value(pk), Value(int64_t(1))});
            else if (c.rows)
                pairs(pk, {{"Color", "Red"}});
            auto h = host(pk);
            // The rights are on the host before the panel is made and refreshed, because the
            // button states are worked out from them.
            h->setProperty("lCanDelete", c.canDelete);
            h->setProperty("lCanAdd", c.canAdd);
            // The two branches give different pointer types, so one is cast to the common base to
            // let the conditional compile.
            bkwCustomTextPanel* p = linked ? static_cast<bkwCustomTextPanel*>(customPanel<bkwNewCustomText>(*h))
                                           : customPanel<bkwBCCustomText>(*h);
            ASSERT_TRUE(p);
            EXPECT_EQ(gridRows(p), c.rows ? 1 : 0);
            // Add stays visible in every case, even where the other five buttons are hidden.
            EXPECT_FALSE(p->cmdAdd->isHidden());
            EXPECT_EQ(p->cmdAdd->isEnabled(), c.addEnabled);
            EXPECT_EQ(p->cmdEdit->isEnabled(), c.editEnabled);
            EXPECT_EQ(p->cmdRemove->isEnabled(), c.editEnabled);
            EXPECT_EQ(p->cmdRemoveAll->isEnabled(), c.editEnabled);
            EXPECT_EQ(p->cmdExport->isEnabled(), c.editEnabled);
            EXPECT_EQ(p->cmdImport->isEnabled(), c.importEnabled);
            for (QWidget* b : std::initializer_list<QWidget*>{p->cmdEdit, p->cmdRemove, p->cmdRemoveAll, p->cmdImport, p->cmdExport})
                EXPECT_EQ(!b->isHidden(), c.othersVisible) << b->objectName().toStdString();
        }
    }
}

TEST_F(CustomText, CaptionsAccessKeysAndColumns)
{
    pairs(1, {{"Color", "Red"}, {"Size", "L"}});
    auto h = host(1);
    auto* p = customPanel<bkwBCCustomText>(*h);
    ASSERT_TRUE(p);
    // The access keys must differ within the panel: Remove takes R, so Remove All falls back to V,
    // and Edit takes E, so Export uses X.
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {p->cmdAdd, "&Add"},       {p->cmdRemove, "&Remove"},       {p->cmdEdit, "&Edit"},
        {p->cmdImport, "&Import"}, {p->cmdRemoveAll, "Remo&ve All"}, {p->cmdExport, "E&xport"},
    };
    for (const auto& [button, caption] : captions) EXPECT_EQ(button->text(), QString::fromLatin1(caption));
    EXPECT_EQ(p->grdCustom->recordSource(), QStringLiteral("bkcustomfield"));
    EXPECT_EQ(gridRows(p), 2);
    // Stops here on a wrong count, since the widths below are read by column number.
    ASSERT_EQ(p->grdCustom->columnCount(), 2);
    EXPECT_EQ(p->grdCustom->columnWidth(0), 300);
    EXPECT_EQ(p->grdCustom->columnWidth(1), 750);
    // The panel's cursor is registered with the host under its alias, and a lookup there must
    // return the same object, not a second cursor on the same table.
    EXPECT_EQ(h->getCursorAdapter(QStringLiteral("bkcustomfield")), p->oCursor()) << "one of the host's tables";
    EXPECT_EQ(p->nFKParent(), 1);
}

TEST_F(CustomText, AddAndEditAreWrittenOnlyAfterOK)
{
    // The row gets key 1, which the edit further down looks for.
    pairs(1, {{"Color", "Red"}});
    auto h = host(1);
    auto* p = customPanel<bkwBCCustomText>(*h);
    ASSERT_TRUE(p);
    {
        // Both fields are filled in before Cancel, so a row written too early would be found in
        // the counts that follow.
        WhenShown<bkwCustomFieldForm> person([](bkwCustomFieldForm* d) {
            d->txtName->setText(QStringLiteral("Size"));
            d->txtText->setText(QStringLiteral("L"));
            press(d->ctrOKCancel->cmdCancel);
        });
        EXPECT_FALSE(p->edit(true));
        // Without this check a dialog that did not open would look just like a cancelled one.
        EXPECT_EQ(person.times, 1);
    }
    EXPECT_EQ(count("CustomField", 1), 1) << "a cancelled add creates no row";
    // The cursor is checked besides the database, because a blank row appended for the dialog
    // could otherwise stay behind in memory.
    EXPECT_EQ(p->oCursor()->reccount(), 1);
    {
        WhenShown<bkwCustomFieldForm> person([](bkwCustomFieldForm* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Custom Field"));
            d->txtName->setText(QStringLiteral("Size"));
            d->txtText->setText(QStringLiteral("L"));
            press(d->ctrOKCancel->cmdOK);
        });
        press(p->cmdAdd);
        EXPECT_EQ(person.times, 1);
    }
    // The query also names the parent table and key, which the person did not type: the panel has
    // to fill them in.
    EXPECT_EQ(sql("select text from CustomField where name = 'Size' and parent = 'PRODUCT' and fkParent = 1"), Value("L"));
    EXPECT_EQ(gridRows(p), 2);

    // Double-clicking a row edits it.
    ASSERT_TRUE(p->oCursor()->seek(Value(int64_t(1)), QStringLiteral("PK")));
    {
        WhenShown<bkwCustomFieldForm> person([](bkwCustomFieldForm* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Edit Custom Field"));
            EXPECT_EQ(d->txtName->text(), QStringLiteral("Color"));
            EXPECT_EQ(d->txtText->text(), QStringLiteral("Red"));
            d->txtText->setText(QStringLiteral("Blue"));
            press(d->ctrOKCancel->cmdOK);
        });
        // Sent by hand for the first row, the same row the cursor was just placed on.
        emit p->grdCustom->doubleClicked(p->grdCustom->model()->index(0, 0));
        EXPECT_EQ(person.times, 1);
    }
    EXPECT_EQ(sql("select text from CustomField where pk = 1"), Value("Blue"));
    // Still two rows: the edit changed its row in place and added none.
    EXPECT_EQ(count("CustomField", 1), 2);
}

TEST_F(CustomText, RemoveOneWithoutAskingOrAllAfterYes)
{
    // These get the keys 1, 2 and 3. Two of them share a name, so a removal that went by name
    // would take one too many.
    pairs(1, {{"Color", "Red"}, {"Color", "Blue"}, {"Size", "L"}});
    auto h = host(1);
    auto* p = customPanel<bkwBCCustomText>(*h);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->oCursor()->seek(Value(int64_t(2)), QStringLiteral("PK")));
    press(p->cmdRemove);
    // A single removal must not ask; the question belongs to Remove All.
    EXPECT_TRUE(titled.questions.isEmpty());
    // Keys 1 and 3 remain, so exactly the row the cursor stood on has gone.
    EXPECT_EQ(sql("select group_concat(pk) from CustomField where fkParent = 1"), Value("1,3"));
    EXPECT_EQ(gridRows(p), 2);

    titled.answerYes = false;
    // Declining must give false as well as leave the rows alone. The argument is in small letters
    // here and in capitals in the linked test.
    EXPECT_FALSE(p->remove(QStringLiteral("all")));
    EXPECT_EQ(titled.questions, QStringList{QStringLiteral("Remove all custom fields?")});
    EXPECT_EQ(count("CustomField", 1), 2) << "declined: every row stays";

    titled.answerYes = true;
    press(p->cmdRemoveAll);
    EXPECT_EQ(count("CustomField", 1), 0);
    EXPECT_EQ(gridRows(p), 0);
    // With the last row gone the button has to follow at once, without a separate refresh by the
    // test.
    EXPECT_FALSE(p->cmdRemove->isEnabled());
}

TEST_F(CustomText, ExportWritesTheFacetColumnsOfTheRecord)
{
    // headers and values run in parallel: the value at one position belongs to the header at the
    // same position.
    struct ExportCase {
        const char* what;
        std::vector<Pair> rows;
        std::vector<std::string> headers;
        std::vector<std::string> values;
    };
    // Columns are ordered by name and values by row: Size comes first in the rows, yet FACETCOLOR
    // leads, holding "Red|Blue". A blank in a name becomes an underscore. Names that differ only
    // in case share a column, so fit and Fit give one FACETFIT with both values.
    const ExportCase cases[] = {
        {"values of one name in row order", {{"Size", "L"}, {"Color", "Red"}, {"Color", "Blue"}},
         {"FACETCOLOR", "FACETSIZE"}, {"Red|Blue", "L"}},
        {"blanks in a name", {{"Screen Size", "15 in"}}, {"FACETSCREEN_SIZE"}, {"15 in"}},
        {"a comma in a value", {{"fit", "Slim, tall"}, {"Fit", "Wide \"XL\""}}, {"FACETFIT"}, {"Slim, tall|Wide \"XL\""}},
    };
    int64_t pk = 20;
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.what);
        product(++pk);
        pairs(pk, c.rows);
        auto h = host(pk);
        auto* p = customPanel<bkwBCCustomText>(*h);
        ASSERT_TRUE(p);
        // Stands on the last row, for example row 3 of the first case, so the later check shows
        // that the export puts the cursor back after reading the rows.
        p->oCursor()->goto_(Value(int64_t(c.rows.size())));
        const QString path = exportPath(QStringLiteral("export%1.csv").arg(pk));
        QStringList seen;
        // Emptied for each case, or the exact comparison below would also meet the message of the
        // previous one.
        titled.messages.clear();
        {
            auto person = answerFile(path, &seen);
            press(p->cmdExport);
            EXPECT_EQ(person->times, 1);
        }
        EXPECT_EQ(seen, (QStringList{"Export Custom Fields", "Export", "Export", "CSV files (*.csv)"}));
        EXPECT_EQ(titled.messages, QStringList{QStringLiteral("Export complete.")});
        EXPECT_EQ(p->oCursor()->recno(), int64_t(c.rows.size())) << "back on its row";

        const std::string text = fileText(path).toStdString();
        // Two line ends mean one header line and one record line, both terminated.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
        EXPECT_NE(text.find("\r\n"), std::string::npos);
        // The file is read back as CSV, so commas and quotes inside a value are judged by what a
        // reader gets and not by how they were quoted.
        bk::CsvReader reader(text);
        std::vector<std::string> headers, values, more;
        ASSERT_TRUE(reader.next(headers));
        ASSERT_TRUE(reader.next(values));
        // A third read must fail: the export holds the one record and nothing after it.
        EXPECT_FALSE(reader.next(more));
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(values, c.values);
    }
}

TEST_F(CustomText, ExportWithoutRowsOrWithoutAFileWritesNothing)
{
    // Product 1 has no custom fields yet, so the panel starts empty.
    auto h = host(1);
    auto* p = customPanel<bkwBCCustomText>(*h);
    ASSERT_TRUE(p);
    const QString path = exportPath(QStringLiteral("nothing.csv"));
    {
        auto person = answerFile(path);
        // Called directly because the Export button is disabled while there are no rows.
        p->export_();
        EXPECT_EQ(person->times, 0) << "no rows: nothing asked";
    }
    EXPECT_TRUE(titled.messages.isEmpty());

    pairs(1, {{"Color", "Red"}});
    // The row went straight into the database, so the panel has to read it before Export becomes
    // usable.
    p->refreshCursor();
    {
        auto person = answerFile(QString());
        press(p->cmdExport);
        EXPECT_EQ(person->times, 1);
    }
    // Only the cancelled export left a message; the attempt without rows stayed silent.
    EXPECT_EQ(titled.messages, QStringList{QStringLiteral("Export cancelled.")});
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CustomText, ImportHandsOverTheTableAndSavesTheRecordOnlyWhenItAdded)
{
    // Under the class the lookup names for the key; the real dialog is the
    // exchange library's, which these tests do not link.
    bkObjectFactory::registerClass(QStringLiteral("bkwImportCustomFieldsSingleParentPicker"),
                                   [](const QVariantList&) -> QObject* { return new ImportStandIn; });
    struct ImportCase {
        const char* what;
        bool saved;
    };
    const ImportCase cases[] = {{"fields added", true}, {"nothing added", false}};
    int64_t pk = 30;
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        product(++pk);
        auto h = host(pk);
        auto* p = customPanel<bkwBCCustomText>(*h);
        ASSERT_TRUE(p);
        QObject* handed = nullptr;
        // Captures locals of this round by reference, so it is replaced at the start of every
        // round and runs only during the press below.
        ImportStandIn::showing = [&](ImportStandIn* d) {
            handed = d->customField;
            if (c.saved)
                pairs(pk, {{"Color", "Red"}});
            d->saved = c.saved;
        };
        // Read before the clock moves, so an untouched record can be recognised by its old value.
        const Value before = stored("product", "lastSave", pk);
        // Each round sets a different moment, taken from the product's key (31, then 32), so a
        // save can be matched to this very import.
        clock = catalogtest::at(16, 0, pk % 60);
        press(p->cmdImport);
        // The dialog must get the panel's own cursor and not a copy.
        EXPECT_EQ(handed, p->oCursor());
        const Value after = stored("product", "lastSave", pk);
        EXPECT_EQ(after, c.saved ? Value(clock) : before) << "the record is saved only when fields came in";
        EXPECT_EQ(gridRows(p), c.saved ? 1 : 0) << "the grid shows what the import wrote";
    }
}

TEST_F(CustomText, LinkedModelListsTheLinksAndOffersNoFileExchange)
{
    // In the linked model one name has several values and a link ties a record to one of them.
    // Product 1 is linked to value 2, so the grid must show Blue.
    row("cfname", {"pk", "name"}, {Value(int64_t(1)), Value("Color")});
    row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(1)), Value(int64_t(1)), Value("Red")});
    row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(2)), Value(int64_t(1)), Value("Blue")});
    row("CFLINK", {"pk", "parent", "fkParent", "fkCFText"}, {Value(int64_t(1)), Value("PRODUCT"), Value(int64_t(1)), Value(int64_t(2))});
    auto h = host(1);
    auto* p = customPanel<bkwNewCustomText>(*h);
    ASSERT_TRUE(p);
    // The linked panel brings three tables to the host: the links, the names and the values.
    EXPECT_TRUE(h->getCursorAdapter(QStringLiteral("bkcflink")));
    EXPECT_TRUE(h->getCursorAdapter(QStringLiteral("bkcfname")));
    EXPECT_TRUE(h->getCursorAdapter(QStringLiteral("bkcftext")));
    EXPECT_EQ(p->grdCustom->recordSource(), QStringLiteral("bkcflink"));
    EXPECT_EQ(gridRows(p), 1);
    EXPECT_EQ(p->grdCustom->model()->index(0, 1).data().toString().trimmed(), QStringLiteral("Blue"));
    EXPECT_EQ(p->grdCustom->columnWidth(0), 200);
    EXPECT_EQ(p->grdCustom->columnWidth(1), 240);

    press(p->cmdImport);
    press(p->cmdExport);
    // The list is compared as a whole, so each of the two buttons must give the notice exactly
    // once.
    EXPECT_EQ(titled.titled, (QStringList{"Not implemented yet|Under construction|64", "Not implemented yet|Under construction|64"}));

    // An add chooses a name and one of its values; the link is written at once.
    {
        WhenShown<bkwNewCustomFieldForm> person([](bkwNewCustomFieldForm* d) {
            // The name is chosen before Red is looked up among the values. activated() is sent by
            // hand because setting the index does not emit it.
            d->cboName->setCurrentIndex(0);
            emit d->cboName->activated(0);
            const int red = d->cboText->findText(QStringLiteral("Red"));
            d->cboText->setCurrentIndex(red);
            emit d->cboText->activated(red);
            press(d->ctrOKCancel->cmdOK);
        });
        EXPECT_TRUE(p->edit(true));
        EXPECT_EQ(person.times, 1);
    }
    // Value 1 is Red. The link is searched for in the database, so the add must have been written
    // without a save of the host.
    EXPECT_EQ(sql("select count(*) from CFLINK where parent = 'PRODUCT' and fkParent = 1 and fkCFText = 1"), Value(int64_t(1)));
    EXPECT_EQ(gridRows(p), 2);

    p->remove(QStringLiteral("ALL"));
    EXPECT_EQ(count("CFLINK", 1), 0);
    // Removing all takes away the links only: Red and Blue both remain in cftext.
    EXPECT_EQ(sql("select count(*) from cftext"), Value(int64_t(2))) << "the values stay for other records";
}

TEST_F(CustomText, TheEditorsMakeThePanelsByClassNameAndPlaceThemAfter)
{
    pairs(1, {{"Color", "Red"}});
    // Each class goes with the alias its cursor must have.
    const std::pair<const char*, const char*> cases[] = {{"bkwBCCustomText", "bkcustomfield"}, {"bkwNewCustomText", "bkcflink"}};
    for (const auto& [cls, alias] : cases) {
        SCOPED_TRACE(cls);
        auto h = host(1);
        // As a page makes its member: started first, placed afterwards.
        auto* p = qobject_cast<bkwCustomTextPanel*>(bkObjectFactory::instance().make(QString::fromLatin1(cls)));
        ASSERT_TRUE(p);
        // Without a parent there is no host to take a table from, so no cursor is expected yet.
        EXPECT_FALSE(p->oCursor());
        // Placing the panel on the page is what gives it its cursor; no separate start is called.
        p->setParent(h->bkPage2);
        ASSERT_TRUE(p->oCursor());
        EXPECT_EQ(p->oCursor()->alias(), QString::fromLatin1(alias));
        EXPECT_EQ(h->getCursorAdapter(QString::fromLatin1(alias)), p->oCursor());
        // Small letters here, although the rows were stored with PRODUCT: the lookup must not
        // depend on case.
        p->setProperty("cParent", QStringLiteral("product"));
        p->refreshCursor();
        EXPECT_FALSE(p->cmdRemove->isHidden()) << "the host may delete";
        // Product 1 has a classic row and no link, so the linked panel is rightly empty.
        EXPECT_EQ(gridRows(p), std::string(cls) == "bkwBCCustomText" ? 1 : 0);
    }
}

TEST_F(CustomText, Screenshot)
{
    pairs(1, {{"Color", "Red"}, {"Color", "Blue"}, {"Size", "L"}});
    auto h = host(1);
    auto* p = customPanel<bkwBCCustomText>(*h);
    ASSERT_TRUE(p);
    // Taken off its page so that it is drawn by itself at the size set next.
    p->setParent(nullptr);
    p->resize(1100, 260);
    p->setAutoFillBackground(true);
    screenshot(p, QStringLiteral("editors_custom_text_panel"));
    // Handed back to the page, so the panel is destroyed with the host and does not remain without
    // an owner.
    p->setParent(h->bkPage2);
}

#include "bkwCustomTextTest.moc"
