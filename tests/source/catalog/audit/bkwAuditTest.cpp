// The audit log beside the catalogue: rows of inserts, saves and deletes.

#include "AuditChildren.h"

#include "../base/NativeCatalog.h"

#include "FreeTable.h"
#include "SqliteDatabase.h"
#include "bkwAudit.h"
#include "nameobj.h"
#include "bkwControlCursorAdapter.h"
#include "wxBenchmarkCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

#include <set>

using namespace catalogtest;

namespace {

// Keeps the message of each trace call, so a test can look for a failure that the save itself does
// not report. The other arguments are dropped.
class TraceCatcher : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { lines << message; }
    QStringList lines;
};

// One audit row as plain values. rows() fills it by position, so the five texts and then the key
// must stay in this order, whatever the order of columns in its select.
struct AuditRow {
    std::string table, action, user, changes, callstack;
    int64_t fktable;
};

} // namespace

// Each test starts with auditing switched on and reads the log back from the database through
// store(), not from the adapter that wrote it.
class AuditLog : public CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        oApp->set("lAudit", bk::Value(true));
    }
    std::string legacyPath() const { return (std::filesystem::path(path).parent_path() / "audit").string(); }
    // The log in the order of its keys, so an index tells which row came first. Table, action and
    // user lose their trailing blanks; changes and callstack stay as stored, because tests compare
    // line ends exactly.
    std::vector<AuditRow> rows()
    {
        std::vector<AuditRow> out;
        // A catalogue that has not made its audit table yet reads as an empty log, so tests may
        // ask before the first audited save.
        if (!store().columns("audit")) return out;
        bk::CursorPtr c = store().select("select \"table\", action, \"user\", changes, callstack, fktable from audit order by pk");
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            out.push_back({bk::rtrim(c->value(r, "table").toString()), bk::rtrim(c->value(r, "action").toString()),
                           bk::rtrim(c->value(r, "user").toString()), c->value(r, "changes").toString(),
                           c->value(r, "callstack").toString(), c->value(r, "fktable").toInt()});
        return out;
    }
    std::set<std::string> tags()
    {
        std::set<std::string> out;
        for (const bk::TagDef& t : store().tags("audit")) out.insert(t.name);
        return out;
    }
    // The old log files that were renamed after their move. Directory order is unspecified, so
    // index the result only when it holds a single path.
    std::vector<std::string> setAside() const
    {
        std::vector<std::string> out;
        // rfind with start position 0 can match only at the beginning, which makes it a prefix
        // test.
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(legacyPath()).parent_path()))
            if (e.path().filename().string().rfind("audit.moved-", 0) == 0) out.push_back(e.path().string());
        return out;
    }
    // Stores a new status and hands back its adapter for further edits. With auditing on and the
    // log usable, each call adds one INSERT row, which the row counts in the tests rely on.
    Owned<wxStatusCursorAdapter> savedStatus(const char* name)
    {
        auto s = make<wxStatusCursorAdapter>();
        s->new_();
        s->replace(QStringLiteral("name"), bk::Value(name));
        EXPECT_TRUE(s->save());
        return s;
    }
};

TEST_F(AuditLog, InsertListsTheFilledFieldsAgainstEmptyValues)
{
    auto s = savedStatus("Backorder");
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, "INSERT");
    EXPECT_EQ(log[0].table, "status") << "as the table class names it";
    EXPECT_EQ(log[0].fktable, s->getPK());
    EXPECT_NE(log[0].changes.find("NAME changed from [] to [Backorder]\r\n"), std::string::npos) << log[0].changes;
    EXPECT_NE(log[0].changes.find("LASTSAVE changed from ["), std::string::npos);
    EXPECT_EQ(log[0].changes.find("WEBPK"), std::string::npos) << "an empty field gives no line";
    EXPECT_EQ(log[0].changes.find("LASTSYNC"), std::string::npos);
    EXPECT_EQ(log[0].changes.find("FULLNAME"), std::string::npos);
}

TEST_F(AuditLog, SaveWritesARowOnlyForMoreThanTheStamp)
{
    auto s = savedStatus("Backorder");
    clock = at(16, 0, 0);
    ASSERT_TRUE(s->save());
    // The clock moved, so the second save did change a field, yet the log still holds just the
    // insert.
    EXPECT_EQ(rows().size(), 1u) << "the lastSave stamp alone is no change";
    clock = at(16, 0, 5);
    s->replace(QStringLiteral("name"), bk::Value("Back order"));
    ASSERT_TRUE(s->save());
    const auto log = rows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].action, "SAVE");
    // An update names the table in upper case while the insert keeps the class's spelling, so a
    // case-sensitive match on one misses the other.
    EXPECT_EQ(log[1].table, "STATUS");
    // The old stamp is 04:00:00, the time of the save that wrote no row: the snapshot is renewed
    // by unlogged saves too.
    EXPECT_EQ(log[1].changes, "LASTSAVE changed from [12/26/2026 04:00:00 PM] to [12/26/2026 04:00:05 PM]\r\n"
                              "NAME changed from [Backorder] to [Back order]\r\n");
    EXPECT_NE(log[1].callstack.find(".save"), std::string::npos) << "the table's save is on the call path: " << log[1].callstack;
}

TEST_F(AuditLog, ShortenedMemoGivesALine)
{
    auto p = make<Products>();
    p->new_();
    p->replace(QStringLiteral("description"), bk::Value("Red and green. Blue and black."));
    ASSERT_TRUE(p->save());
    clock = at(16, 0, 1);
    // The new text is the beginning of the old one. A comparison that stops at the end of the
    // shorter text would take them as equal and lose the change.
    p->replace(QStringLiteral("description"), bk::Value("Red and green."));
    ASSERT_TRUE(p->save());
    const auto log = rows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].changes.find("DESCRIPTION changed from [Red and green. Blue and black.] to [Red and green.]"),
              std::string::npos) << log[1].changes;
}

TEST_F(AuditLog, DeleteWritesARowWithoutLines)
{
    auto s = savedStatus("Gone");
    // Read before the delete, so the check does not depend on what getPK gives once the row is
    // gone.
    const int64_t pk = s->getPK();
    ASSERT_TRUE(s->delete_());
    const auto log = rows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].action, "DELETE");
    EXPECT_EQ(log[1].fktable, pk);
    EXPECT_TRUE(log[1].changes.empty());
}

TEST_F(AuditLog, NothingWhileAuditIsOffOrForUnauditedTables)
{
    oApp->set("lAudit", bk::Value(false));
    auto s = savedStatus("Quiet");
    s->replace(QStringLiteral("name"), bk::Value("Still quiet"));
    ASSERT_TRUE(s->save());
    EXPECT_FALSE(s->oCurrentRecord()) << "no snapshots either";
    EXPECT_TRUE(rows().empty());
    // On again, so the empty log below is owed to the benchmark table and not to the switch.
    oApp->set("lAudit", bk::Value(true));
    auto b = make<wxBenchmarkCursorAdapter>();
    b->new_();
    b->replace(QStringLiteral("name"), bk::Value("timing"));
    ASSERT_TRUE(b->save());
    EXPECT_TRUE(rows().empty());
}

TEST_F(AuditLog, MissingTableIsMadeInTheCatalogueWithItsTagsAndUserTextIsCut)
{
    ASSERT_FALSE(store().columns("audit")) << "no catalogue table of its own";
    const QByteArray oldUser = qgetenv("USERNAME");
    qputenv("USERNAME", QByteArray(41, 'u'));
    auto s = savedStatus("Tagged");
    qputenv("USERNAME", oldUser);
    // qgetenv gives an empty array for an unset variable as well; putting that back could leave
    // USERNAME set but empty.
    if (oldUser.isEmpty()) qunsetenv("USERNAME");
    EXPECT_EQ(tags(), (std::set<std::string>{"table", "fktable", "timestamp"}));
    EXPECT_FALSE(std::filesystem::exists(legacyPath())) << "no free table beside the catalogue";
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    // 41 letters went in, so the cut at 40 takes the last letter and whatever follows the user
    // name.
    EXPECT_EQ(log[0].user, std::string(40, 'u'));
}

// The row and its audit row are stored together or not at all: a
// transaction rolled back takes both.
TEST_F(AuditLog, RolledBackWritesLeaveNoAuditRows)
{
    auto kept = savedStatus("Kept");
    auto s = make<wxStatusCursorAdapter>();
    s->beginTransaction();
    s->new_();
    s->replace(QStringLiteral("name"), bk::Value("Never"));
    ASSERT_TRUE(s->save());
    // A second adapter writes inside the transaction that the first one began, and the rollback
    // must undo its update and delete as well.
    kept->replace(QStringLiteral("name"), bk::Value("Kept twice"));
    ASSERT_TRUE(kept->save());
    ASSERT_TRUE(kept->delete_());
    EXPECT_EQ(rows().size(), 1u) << "nothing of the open transaction shows elsewhere";
    s->rollbackTransaction();
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, "INSERT");
    EXPECT_EQ(log[0].fktable, kept->getPK());
    // The one status left is the kept one: its delete was undone and the new row is gone.
    EXPECT_EQ(stored("select count(*) from status").toInt(), 1);
}

// Earlier versions kept the log in a free table beside the catalogue.
TEST_F(AuditLog, EarlierFreeTableIsMovedInOnceAndKeptAside)
{
    audittest::plantLegacyLog(legacyPath(), 2);
    {
        auto held = bk::FreeTable::open(legacyPath(), true); // another workstation's open
        savedStatus("While held");
        const auto log = rows();
        ASSERT_EQ(log.size(), 1u) << "the save is audited all the same";
        EXPECT_EQ(log[0].table, "status");
    }
    EXPECT_TRUE(std::filesystem::exists(legacyPath())) << "moved at a later open";
    savedStatus("After");
    auto log = rows();
    // One row from the save while the file was held, two moved rows, then the new insert: the move
    // comes before the row of the save that triggers it.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[1].table, "OLDTABLE");
    EXPECT_EQ(log[1].fktable, 1);
    EXPECT_EQ(log[1].user, "ann @ ws1");
    EXPECT_EQ(log[1].changes, "NAME changed from [] to [old]\r\n");
    EXPECT_EQ(stored("select \"timestamp\" from audit where fktable = 2 and rtrim(\"table\") = 'OLDTABLE'"),
              bk::Value(bk::DateTime::fromParts(2024, 3, 1, 9, 0, 2)));
    EXPECT_FALSE(std::filesystem::exists(legacyPath()));
    const auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u) << "kept, never deleted";

    // A move cut short after its commit finds its rows there already.
    std::filesystem::copy_file(aside[0], legacyPath());
    // The copied file brings back two rows the table already has. The log grows from 4 to 5, not
    // 7, and the file is set aside a second time.
    savedStatus("Again");
    log = rows();
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[4].table, "status");
    EXPECT_EQ(setAside().size(), 2u);
}

// A failed open lets the save go on and is tried again at the next save.
TEST_F(AuditLog, FailedOpenLetsTheSaveGoOnAndIsTriedAgain)
{
    // Declared before the scope that points to it, so it is destroyed after that scope.
    TraceCatcher traces;
    datatest::ServicesScope services(&traces);
    store().exec("create view audit as select 1 as x"); // the name taken
    auto s = savedStatus("Unlogged");
    EXPECT_EQ(stored("select name from status").toString().substr(0, 8), "Unlogged");
    const QStringList failures = traces.lines.filter(QStringLiteral("Audit INSERT of status failed"));
    EXPECT_EQ(failures.size(), 1) << traces.lines.join(QLatin1Char('\n')).toStdString();
    store().exec("drop view audit");
    clock = at(16, 0, 0);
    s->replace(QStringLiteral("name"), bk::Value("Logged"));
    EXPECT_TRUE(s->save());
    const auto log = rows();
    // The missed insert is not made up for later; the log begins with this save.
    ASSERT_EQ(log.size(), 1u) << traces.lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[0].action, "SAVE");
    // The old value is known although the insert could not be logged, so the snapshot does not
    // depend on the log being open.
    EXPECT_NE(log[0].changes.find("NAME changed from [Unlogged] to [Logged]"), std::string::npos) << log[0].changes;
}

TEST_F(AuditLog, QuantitySaveIsItsOwnAction)
{
    auto* a = new bkwAudit;
    a->init();
    auto before = bk::Record::make();
    before->set("PK", bk::Value(4));
    before->set("QUANTITY", bk::Value(3));
    before->set("LASTQTYSAVE", bk::Value(at(9, 0, 0)));
    before->set("LASTQTYSYNC", bk::Value(at(9, 0, 0)));
    // A copy, since edits through a second pointer to the same record would change both sides and
    // leave no difference.
    auto after = bk::clonenameobj(bk::Value(std::shared_ptr<bk::Object>(before)));
    after->set("QUANTITY", bk::Value(2));
    after->set("LASTQTYSAVE", bk::Value(at(9, 5, 0)));
    after->set("LASTQTYSYNC", bk::Value(at(9, 6, 0)));
    EXPECT_TRUE(a->saveQty(QStringLiteral("product"), before, after));
    // Three fields differ: quantity 3 to 2, the save stamp 9:00 to 9:05 and the sync stamp 9:00 to
    // 9:06. The last is skipped, which leaves 2.
    EXPECT_EQ(a->nChanges(), 2) << "LASTQTYSYNC gives no line";
    EXPECT_FALSE(a->save(QStringLiteral("product"), nullptr, after)) << "no old record, no row";
    a->release();
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, "SAVEQTY");
    EXPECT_EQ(log[0].fktable, 4);
}
