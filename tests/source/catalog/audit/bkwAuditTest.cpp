// The audit log beside the catalogue: rows of inserts, saves and deletes.

#include "../base/NativeCatalog.h"

#include "FreeTable.h"
#include "SqliteDatabase.h"
#include "bkwAudit.h"
#include "nameobj.h"
#include "bkwControlCursorAdapter.h"
#include "wxBenchmarkCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

using namespace catalogtest;

namespace {

class TraceCatcher : public bk::AppServices {
public:
    void trace(const QString& message, const QString&, bool, bool) override { lines << message; }
    QStringList lines;
};

struct AuditRow {
    std::string table, action, user, changes, callstack;
    int64_t fktable;
};

} // namespace

class AuditLog : public CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        oApp->set("lAudit", bk::Value(true));
    }
    std::string auditPath() const { return (std::filesystem::path(path).parent_path() / "audit").string(); }
    std::vector<AuditRow> rows()
    {
        std::vector<AuditRow> out;
        if (!std::filesystem::exists(auditPath())) return out;
        bk::CursorPtr c = bk::FreeTable::open(auditPath())->read();
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            out.push_back({bk::rtrim(c->value(r, "table").toString()), bk::rtrim(c->value(r, "action").toString()),
                           bk::rtrim(c->value(r, "user").toString()), c->value(r, "changes").toString(),
                           c->value(r, "callstack").toString(), c->value(r, "fktable").toInt()});
        return out;
    }
    std::vector<std::string> tags()
    {
        auto db = bk::SqliteDatabase::open(auditPath(), 0);
        bk::CursorPtr c = db->select("select name from sqlite_master where type = 'index' and sql is not null order by rowid");
        std::vector<std::string> out;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) out.push_back(bk::rtrim(c->value(r, 0).toString()));
        return out;
    }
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
    EXPECT_EQ(rows().size(), 1u) << "the lastSave stamp alone is no change";
    clock = at(16, 0, 5);
    s->replace(QStringLiteral("name"), bk::Value("Back order"));
    ASSERT_TRUE(s->save());
    const auto log = rows();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].action, "SAVE");
    EXPECT_EQ(log[1].table, "STATUS");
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
    oApp->set("lAudit", bk::Value(true));
    auto b = make<wxBenchmarkCursorAdapter>();
    b->new_();
    b->replace(QStringLiteral("name"), bk::Value("timing"));
    ASSERT_TRUE(b->save());
    EXPECT_TRUE(rows().empty());
}

TEST_F(AuditLog, MissingFileIsMadeWithItsTagsAndUserTextIsCut)
{
    const QByteArray oldUser = qgetenv("USERNAME");
    qputenv("USERNAME", QByteArray(41, 'u'));
    auto s = savedStatus("Tagged");
    qputenv("USERNAME", oldUser);
    if (oldUser.isEmpty()) qunsetenv("USERNAME");
    EXPECT_EQ(tags(), (std::vector<std::string>{"table", "fktable", "timestamp"}));
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].user, std::string(40, 'u'));
}

TEST_F(AuditLog, OldLayoutIsReindexedUnlessAnotherHoldsIt)
{
    std::string schema;
    for (const bk::Field& f : bk::catalog::CatalogSchema::audit().fields) schema += (schema.empty() ? "" : ",") + f.definition();
    bk::FreeTable::create(auditPath(), bk::Schema::parse(schema));
    bk::SqliteDatabase::open(auditPath(), 0)->exec("CREATE INDEX \"fktable\" ON data(fktable)");
    {
        auto held = bk::FreeTable::open(auditPath());
        auto* busy = new bkwAudit;
        busy->init();
        EXPECT_TRUE(busy->isOpen()) << "opened all the same";
        EXPECT_EQ(tags(), (std::vector<std::string>{"fktable"})) << "kept while another holds the file";
        busy->release();
    }
    auto* a = new bkwAudit;
    a->init();
    EXPECT_TRUE(a->isOpen());
    EXPECT_EQ(tags(), (std::vector<std::string>{"table", "fktable", "timestamp"}));
    a->release();
}

TEST_F(AuditLog, FailureLetsTheSaveGoOnWithOneTraceLine)
{
    TraceCatcher traces;
    datatest::ServicesScope services(&traces);
    std::filesystem::create_directories(auditPath()); // a folder where the file should be
    auto s = savedStatus("Unlogged");
    s->replace(QStringLiteral("name"), bk::Value("Unlogged still"));
    EXPECT_TRUE(s->save());
    EXPECT_EQ(store().select("select name from status")->value(1, 0).toString().substr(0, 14), "Unlogged still");
    const QStringList failures = traces.lines.filter(QStringLiteral("Audit INSERT of status failed"));
    EXPECT_EQ(failures.size(), 1) << traces.lines.join(QLatin1Char('\n')).toStdString();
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
    auto after = bk::clonenameobj(bk::Value(std::shared_ptr<bk::Object>(before)));
    after->set("QUANTITY", bk::Value(2));
    after->set("LASTQTYSAVE", bk::Value(at(9, 5, 0)));
    after->set("LASTQTYSYNC", bk::Value(at(9, 6, 0)));
    EXPECT_TRUE(a->saveQty(QStringLiteral("product"), before, after));
    EXPECT_EQ(a->nChanges(), 2) << "LASTQTYSYNC gives no line";
    EXPECT_FALSE(a->save(QStringLiteral("product"), nullptr, after)) << "no old record, no row";
    a->release();
    const auto log = rows();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].action, "SAVEQTY");
    EXPECT_EQ(log[0].fktable, 4);
}
