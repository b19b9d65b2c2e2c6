// The import of a custom-field CSV into many products and families, in the
// linked and the classic model: what each file adds, removes and skips, the
// counts it reports, and that nothing changes without a backup or in a
// record whose import fails part-way.

#include "CustomFieldExchangeSupport.h"

#include "CatalogSettings.h"
#include "CursorAdapterRows.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCFLinkCursorAdapter.h"
#include "bkwExportCFLink.h"
#include "bkwImportProductCustomFields.h"
#include "bkRuntimeError.h"

#include <QDirIterator>

#include <functional>

using bk::Value;

namespace cfexchangetest {

// The data manager's backup as the import calls it: the reasons it was asked
// with, and whether it succeeds.
class BackupStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cErrorText MEMBER errorText)
public:
    // Each request is noted, even one that is going to fail. The flag is written as 1 or 0, so a
    // quiet call reads "1 CustomFieldImport".
    Q_INVOKABLE bool backup(bool quiet, const QString& reason)
    {
        calls << QStringLiteral("%1 %2").arg(quiet).arg(reason);
        return works;
    }
    QStringList calls;
    // Read by the import as cErrorText; the text ends up in its message when the backup fails.
    QString errorText;
    bool works = true;
};

// The link table whose n-th save in a run fails, as a full disk would.
class FailingLinks : public bkwCFLinkCursorAdapter {
    Q_OBJECT
public:
    // At 0 no save fails, because saves is counted up before the comparison and so starts at 1.
    static inline int failAt = 0;
    // Static because the object factory makes the table, out of the test's reach. It runs on
    // across records and tests until a test sets it back to 0.
    static inline int saves = 0;

protected:
    void preSaveHook() override
    {
        // The failing save is counted too, so the saves after it have passed failAt and succeed.
        if (++saves == failAt) throw bkRuntimeError(1105, "Error writing to file.");
        bkwCFLinkCursorAdapter::preSaveHook();
    }
};

namespace {

using Fields = std::vector<std::string>;

class ImportCustomFields : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        // Decides which of the two models import() below runs; a test for the classic model turns
        // it off after SetUp.
        oApp->set("lUseLinkedCustomFields", Value(true));
        oApp->set("cSupportSiteURL", Value("https://support.example.test"));
        data.emplace("oData", bk::QObjectAdapter::wrap(&backups));
        // The third SKU is in small letters on purpose, for the case that looks it up as P3. The
        // UPCs come out as 00001, 00002 and 00003.
        for (auto [pk, sku, name] : {std::tuple{1, "P1", "Alpha"}, {2, "P2", "Beta"}, {3, "p3", "Gamma"}})
            row("product", {"pk", "sku", "name", "active", "upc"},
                {Value(int64_t(pk)), Value(sku), Value(name), Value(true), Value("0000" + std::to_string(pk))});
        // The family has no UPC, so a file keyed by UPC cannot find it.
        row("family", {"pk", "sku", "name", "active"}, {Value(int64_t(1)), Value("F1"), Value("Family One"), Value(true)});
        for (auto [pk, name] : {std::pair{1, "Color"}, {2, "Internal_Code"}, {3, "Size"}})
            row("cfname", {"pk", "name"}, {Value(int64_t(pk)), Value(name)});
        // The second number is the name's key: Red and Blue belong to Color, X1 to Internal_Code,
        // and the second Red to Size. Having Red under two names shows whether a value is looked
        // up by text alone.
        for (auto [pk, nm, text] : {std::tuple{1, 1, "Red"}, {2, 1, "Blue"}, {3, 2, "X1"}, {4, 3, "Red"}})
            row("cftext", {"pk", "fkCFName", "text"}, {Value(int64_t(pk)), Value(int64_t(nm)), Value(text)});
        // Product 1 starts with Color=Red and Internal_Code=X1. The underscore in the second name
        // is what keeps it from being removed by an import that re-creates the fields.
        link("PRODUCT", 1, 1);
        link("PRODUCT", 1, 3);
        // The classic model's rows of the same record.
        classic("PRODUCT", 1, "Color", "Red");
        classic("PRODUCT", 1, "Internal_Code", "X1");
        classic("PRODUCT", 2, "Colorway", "Redwood");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the oData global goes before the base fixture
        // is closed.
        data.reset();
        ExchangeTest::TearDown();
    }
    void link(const char* parent, int64_t key, int64_t value)
    {
        row("CFLINK", {"pk", "parent", "fkParent", "fkCFText"}, {Value(++links), Value(parent), Value(key), Value(value)});
    }
    void classic(const char* parent, int64_t key, const char* name, const char* text)
    {
        row("CustomField", {"pk", "parent", "fkParent", "name", "text"}, {Value(++customs), Value(parent), Value(key), Value(name), Value(text)});
    }
    // The record's custom fields as "Name=Text", in the order they were written.
    Fields linkedFields(const char* parent, int64_t key)
    {
        // The inner joins drop a link whose value or name row is gone, so a broken link shows as a
        // missing entry.
        return fieldsOf("select n.name, t.text from CFLINK l join cftext t on t.pk = l.fkCFText join cfname n on n.pk = t.fkCFName "
                        "where l.parent = ?1 and l.fkParent = ?2 order by l.pk",
                        parent, key);
    }
    Fields classicFields(const char* parent, int64_t key)
    {
        return fieldsOf("select name, text from CustomField where parent = ?1 and fkParent = ?2 order by pk", parent, key);
    }
    Fields fieldsOf(const std::string& sql, const char* parent, int64_t key)
    {
        Fields out;
        bk::CursorPtr c = store().select(sql, {Value(parent), Value(key)});
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out.push_back(bk::rtrim(c->value(r, 0).toString()) + "=" + bk::rtrim(c->value(r, 1).toString()));
        return out;
    }
    int64_t count(const std::string& select) { return sql(select).toInt(); }

    struct Run {
        bool completed;
        QString message;
    };
    // For parent, 1 takes products, 2 families and 3 both. The defaults take both and remove the
    // old fields first, so a test that means to keep them has to pass false.
    Run import(const QByteArray& text, int parent = 3, bool remove = true, bool proper = true)
    {
        std::unique_ptr<bkwImportProductCustomFields, bkwDialogRelease> d(
            dialog<bkwImportProductCustomFields>(QStringLiteral("bkwImportProductCustomFields")));
        EXPECT_TRUE(d);
        // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that
        // returns a value, so a missing dialog is returned as a run that did not complete.
        if (!d) return {};
        d->setCImportFile(file(QStringLiteral("cf.csv"), text));
        d->setNParent(parent);
        d->setLRemoveAndRecreate(remove);
        d->setLProperCaseNames(proper);
        services.messages.clear();
        // Read at each run, so one test can change the model between runs.
        const bool linked = bk::catalog::settingFlag("oApp", "lUseLinkedCustomFields");
        const bool done = linked ? d->import() : d->importClassic();
        return {done, services.messages.join(QLatin1Char('|'))};
    }
    // The updated count is fixed at 0: a changed value is expected to be counted as one deleted
    // and one added.
    static QString counts(int added, int deleted, int skipped)
    {
        return QStringLiteral("Custom field import complete:\r\n\r\n%1 added.\r\n0 updated.\r\n%2 deleted.\r\n%3 skipped.")
            .arg(added)
            .arg(deleted)
            .arg(skipped);
    }

    // Declared before data, so that it is destroyed after the scope that refers to it.
    BackupStandIn backups;
    std::optional<bk::GlobalScope> data;
    // The last keys given out by link() and classic(). They have to go back to 0 only when their
    // table has been emptied.
    int64_t links = 0, customs = 0;
};

TEST_F(ImportCustomFields, LinkedModelFilesAddTheirValuesAndCountThem)
{
    struct Case {
        const char* what;
        const char* file;
        int parent;
        bool remove, proper;
        QString message;
        // Parent, key and expected fields of each record to look at after the run; an empty list
        // means the record must have none.
        std::vector<std::tuple<const char*, int64_t, Fields>> after;
    };
    // In the first case Color=Red is deleted and Color=Blue added, while Internal_Code stays and,
    // having the older link, comes first. In the bars case "Red||Blue" and " Red | Blue " give two
    // values each, 4 in all; the single-record import would keep the empty piece and the leading
    // blank. In the SKU case P3 and p3 are one record: removal happens once for it, so the second
    // line does not delete Size=L, and the counts are 2 added, 0 deleted.
    const Case cases[] = {
        {"remove and re-create keeps the names with _", "PARENT,PK,SKU,NAME,FACETCOLOR\nPRODUCT,1,P1,Alpha,Blue\n", 3, true, true,
         counts(1, 1, 0), {{"PRODUCT", 1, {"Internal_Code=X1", "Color=Blue"}}}},
        {"Products skips every family line", "PARENT,PK,FACETCOLOR\nFAMILY,1,Red\nPRODUCT,2,Red\n", 1, true, true, counts(1, 0, 1),
         {{"FAMILY", 1, {}}, {"PRODUCT", 2, {"Color=Red"}}}},
        {"bars: empty pieces and blanks dropped", "PARENT,PK,FACETCOLOR\nPRODUCT,2,Red||Blue\nPRODUCT,3, Red | Blue \n", 3, true, true,
         counts(4, 0, 0), {{"PRODUCT", 2, {"Color=Red", "Color=Blue"}}, {"PRODUCT", 3, {"Color=Red", "Color=Blue"}}}},
        {"proper case off gives capitals", "PARENT,PK,FACETPACK_SIZE\nPRODUCT,2,6\n", 3, true, false, counts(1, 0, 0),
         {{"PRODUCT", 2, {"PACK SIZE=6"}}}},
        {"proper case on", "PARENT,PK,FACETPACK_SIZE\nPRODUCT,2,6\n", 3, true, true, counts(1, 0, 0), {{"PRODUCT", 2, {"Pack Size=6"}}}},
        {"keyed by SKU in any letter case, lines of one record folded", "PARENT,SKU,FACETSIZE\nPRODUCT,P3,L\nproduct,p3,M\n", 3, true, true,
         counts(2, 0, 0), {{"PRODUCT", 3, {"Size=L", "Size=M"}}}},
        {"keyed by UPC: the family line is skipped", "PARENT,UPC,FACETSIZE\nPRODUCT,00002,L\nFAMILY,00001,M\n", 3, true, true,
         counts(1, 0, 1), {{"PRODUCT", 2, {"Size=L"}}, {"FAMILY", 1, {}}}},
        {"an unknown record and another parent are skipped", "PARENT,PK,FACETSIZE\nPRODUCT,99,L\nCOLLECTION,2,M\n", 3, true, true,
         counts(0, 0, 2), {{"PRODUCT", 2, {}}}},
        {"a name with an apostrophe is data like any other", "PARENT,PK,FACETSIZE\nPRODUCT,2,Kid's' or 1=1\n", 3, true, true,
         counts(1, 0, 0), {{"PRODUCT", 2, {"Size=Kid's' or 1=1"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the records as they were set up.
        store().exec("delete from CFLINK", {});
        // Keys up to 4 here, and up to 3 among the names, come from SetUp; anything above was
        // added by an earlier case.
        store().exec("delete from cftext where pk > 4", {});
        store().exec("delete from cfname where pk > 3", {});
        links = 0;
        link("PRODUCT", 1, 1);
        link("PRODUCT", 1, 3);
        const Run run = import(c.file, c.parent, c.remove, c.proper);
        EXPECT_TRUE(run.completed);
        EXPECT_EQ(run.message, c.message);
        for (const auto& [parent, key, fields] : c.after) EXPECT_EQ(linkedFields(parent, key), fields) << parent << " " << key;
    }
    EXPECT_FALSE(backups.calls.isEmpty());
    EXPECT_EQ(backups.calls.front(), QStringLiteral("1 CustomFieldImport")) << "quiet, with the reason in the file name";
}

TEST_F(ImportCustomFields, LinkedValuesAreFoundByNameAndTextAndNewOnesAdded)
{
    // Red exists under Color (in other letters) and under Size; Green is new.
    const Run run = import("PARENT,PK,FACETCOLOR,FACETSHADE\nPRODUCT,2,rED|Green,Red\n", 3, false);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(linkedFields("PRODUCT", 2), (Fields{"Color=Red", "Color=Green", "Shade=Red"}));
    // The lowest link key is the first value of the line, rED, which has to lead to row 1, Red
    // under Color. The stored spelling stays as it was.
    EXPECT_EQ(sql("select fkCFText from CFLINK where parent = 'PRODUCT' and fkParent = 2 order by pk limit 1"), Value(int64_t(1)))
        << "linked to the existing value row";
    // Red under Color, Red under Size and the new Red under Shade.
    EXPECT_EQ(count("select count(*) from cftext where lower(text) = 'red'"), 3) << "the same text under another name gets its own row";
    EXPECT_EQ(count("select count(*) from cfname where name = 'Shade'"), 1);

    // Without removal a second run links everything again.
    EXPECT_TRUE(import("PARENT,PK,FACETCOLOR,FACETSHADE\nPRODUCT,2,rED|Green,Red\n", 3, false).completed);
    EXPECT_EQ(linkedFields("PRODUCT", 2).size(), 6u);
    // The four rows from SetUp, Green under Color and Red under Shade; the second run finds all of
    // them.
    EXPECT_EQ(count("select count(*) from cftext"), 6) << "no value row made twice";
}

TEST_F(ImportCustomFields, AnExportedFileComesBackWithEveryValue)
{
    // The export refuses names with "_": none here.
    store().exec("delete from CFLINK", {});
    // Value row 3 and name row 2 are the two that make up Internal_Code.
    store().exec("delete from cftext where pk = 3", {});
    store().exec("delete from cfname where pk = 2", {});
    // Product 1 gets Color=Red, product 2 Color=Blue and Size=Red, and the family Color=Blue: the
    // four links that the counts below refer to.
    link("PRODUCT", 1, 1);
    link("PRODUCT", 2, 2);
    link("PRODUCT", 2, 4);
    link("FAMILY", 1, 2);
    const QString path = QDir::current().filePath(QStringLiteral("round.csv"));
    {
        std::unique_ptr<bkwExportCFLink, bkwDialogRelease> e(dialog<bkwExportCFLink>(QStringLiteral("bkwExportCFLink")));
        ASSERT_TRUE(e);
        e->setNActive(3);
        e->oOutput->txtGetFile->setText(path);
        ASSERT_TRUE(e->export_());
    }
    // Positions 0 to 2 are the products by key, position 3 is the family.
    const auto everything = [this] {
        std::vector<Fields> out;
        for (auto [parent, key] : {std::pair{"PRODUCT", 1}, {"PRODUCT", 2}, {"PRODUCT", 3}, {"FAMILY", 1}}) out.push_back(linkedFields(parent, key));
        return out;
    };
    const std::vector<Fields> before = everything();
    const int64_t values = count("select count(*) from cftext"), names = count("select count(*) from cfname");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const Run run = import(f.readAll(), 3, true, true);
    EXPECT_TRUE(run.completed);
    // Every link removed and made again: the counts say so.
    EXPECT_EQ(run.message, counts(4, 4, 0));
    std::vector<Fields> after = everything();
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[1], before[1]);
    EXPECT_EQ(after[3], before[3]);
    EXPECT_EQ(count("select count(*) from cftext"), values) << "linked to the existing value rows";
    EXPECT_EQ(count("select count(*) from cfname"), names);
}

TEST_F(ImportCustomFields, RefusalsChangeNothing)
{
    struct Case {
        const char* what;
        bool backupWorks;
        const char* file;
        QString message;
    };
    const Case cases[] = {
        {"no PARENT column", true, "PK,FACETCOLOR\n2,Blue\n", QStringLiteral("No valid columns in header. Import failed.")},
        {"a backup that cannot be written", false, "PARENT,PK,FACETCOLOR\nPRODUCT,1,Blue\n",
         QStringLiteral("The database could not be backed up: disk full. Nothing was imported.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backups.works = c.backupWorks;
        backups.errorText = QStringLiteral("disk full");
        // Removal is on by default, so a run that went ahead on product 1 would lose Color=Red as
        // well as gain Color=Blue.
        const Run run = import(c.file);
        EXPECT_FALSE(run.completed);
        EXPECT_EQ(run.message, c.message);
        EXPECT_EQ(linkedFields("PRODUCT", 1), (Fields{"Color=Red", "Internal_Code=X1"}));
        EXPECT_EQ(count("select count(*) from CFLINK"), 2);
    }
}

TEST_F(ImportCustomFields, AFaultInTheMiddleOfARecordLeavesItAsItWas)
{
    // The factory makes the import's link table by this key, so the failing class has to be
    // registered before the dialog runs, and the ordinary one put back straight after it for the
    // tests that follow.
    bkObjectFactory::registerClass<FailingLinks>(QStringLiteral("bkwCFLinkCursorAdapter"));
    FailingLinks::saves = 0;
    FailingLinks::failAt = 2; // after the removal, at the second new link of product 1
    // The first save links product 1 to Blue, the second, for Green, throws. Product 2's link is
    // then the third save and goes through.
    const Run run = import("PARENT,PK,FACETCOLOR\nPRODUCT,1,Blue|Green\nPRODUCT,2,Blue\n");
    bkObjectFactory::registerClass<bkwCFLinkCursorAdapter>(QStringLiteral("bkwCFLinkCursorAdapter"));
    EXPECT_GE(FailingLinks::saves, 2) << "the fault was met";
    // One failed record does not make the whole run fail; it is only named in the message.
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(linkedFields("PRODUCT", 1), (Fields{"Color=Red", "Internal_Code=X1"})) << "removal and additions rolled back";
    EXPECT_EQ(linkedFields("PRODUCT", 2), (Fields{"Color=Blue"})) << "the next record goes on";
    EXPECT_EQ(count("select count(*) from cftext where text = 'Green'"), 0) << "the new value went with its record";
    // Only product 2's link is counted. The removal and the first link of product 1 were undone,
    // so they must not appear in the numbers.
    EXPECT_TRUE(run.message.startsWith(counts(1, 0, 0))) << run.message.toStdString();
    EXPECT_TRUE(run.message.endsWith(QStringLiteral("Left as they were after a failure: PRODUCT 1."))) << run.message.toStdString();
}

TEST_F(ImportCustomFields, ClassicModelAddsOnlyWhatIsNotThere)
{
    oApp->set("lUseLinkedCustomFields", Value(false));
    const QByteArray text = "PARENT,SKU,FACETCOLOR\nPRODUCT,P1,Blue\nPRODUCT,P2,Red\n";
    Run run = import(text, 3, false);
    EXPECT_TRUE(run.completed);
    EXPECT_EQ(run.message, counts(2, 0, 0));
    // Color begins Colorway and Red begins Redwood, so the search for an existing field has to
    // compare the whole name and the whole text.
    EXPECT_EQ(classicFields("PRODUCT", 2), (Fields{"Colorway=Redwood", "Color=Red"})) << "Colorway=Redwood does not block Color=Red";
    run = import(text, 3, false);
    // A field that is already there counts neither as added nor as skipped.
    EXPECT_EQ(run.message, counts(0, 0, 0)) << "the second run adds nothing";
    EXPECT_EQ(classicFields("PRODUCT", 1), (Fields{"Color=Red", "Internal_Code=X1", "Color=Blue"}));

    run = import("PARENT,PK,FACETCOLOR\nPRODUCT,1,Green\n", 3, true);
    // Product 1 now has Color twice, Red and Blue, and both are deleted before Green is added.
    // Internal_Code is kept here as in the linked model.
    EXPECT_EQ(run.message, counts(1, 2, 0));
    EXPECT_EQ(classicFields("PRODUCT", 1), (Fields{"Internal_Code=X1", "Color=Green"}));

    // The linked model accepts a file keyed by UPC; the classic one turns it down before any line
    // is read in.
    run = import("PARENT,UPC,FACETCOLOR\nPRODUCT,00001,Green\n");
    EXPECT_FALSE(run.completed);
    EXPECT_EQ(run.message, QStringLiteral("Import file must contain PK or SKU."));
}

TEST_F(ImportCustomFields, TheDialogAsksFirstAndClosesAfterARun)
{
    // The dialog deletes itself after a run, so the test only watches it: QPointer turns null when
    // that happens, while an owning pointer would release it a second time.
    QPointer<bkwImportProductCustomFields> d(dialog<bkwImportProductCustomFields>(QStringLiteral("bkwImportProductCustomFields")));
    ASSERT_TRUE(d);
    EXPECT_FALSE(d->ctrOKCancel->cmdOK->isEnabled()) << "no file yet";
    EXPECT_EQ(d->cmdHelp->property("cHelpURL").toString(),
              QStringLiteral("https://support.example.test/hc/en-us/articles/220932827-Working-with-Facets"));
    EXPECT_EQ(d->nParent(), 1);
    EXPECT_TRUE(d->lRemoveAndRecreate());
    EXPECT_TRUE(d->lProperCaseNames());
    screenshot(d.data(), QStringLiteral("bkwImportProductCustomFields"));
    const QString path = file(QStringLiteral("ok.csv"), "PARENT,PK,FACETCOLOR\nPRODUCT,2,Blue\n");
    d->setCImportFile(path);
    EXPECT_TRUE(d->ctrOKCancel->cmdOK->isEnabled());
    d->setNParent(2);
    EXPECT_EQ(d->cParent(), QStringLiteral("FAMILY"));

    services.answerYes = false;
    d->ok();
    EXPECT_EQ(services.questions,
              QStringList{QStringLiteral("This process will import ") + path + QStringLiteral(" as Family custom fields.\r\n\r\nDo you wish to continue?")});
    EXPECT_TRUE(backups.calls.isEmpty()) << "No: nothing happens";
    // After a No the dialog has to stay open and alive, because the same one is run again below.
    ASSERT_TRUE(d);

    services.answerYes = true;
    // The file holds a product line, so the choice has to go back from families to one that
    // includes products.
    d->setNParent(3);
    d->ok();
    // Deferred deletes wait for an event loop, which is not running here, so they are delivered by
    // hand before d is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d) << "closed after the run";
    EXPECT_EQ(linkedFields("PRODUCT", 2), (Fields{"Color=Blue"}));
}

} // namespace
} // namespace cfexchangetest

#include "bkwImportProductCustomFieldsTest.moc"
