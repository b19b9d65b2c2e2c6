/*
 * Runs the catalogue manager on a real SQLite file in a temporary folder and checks that it tells
 * a catalogue of another version from a file it cannot read. The fixture builds the file in a
 * session of its own, then open() makes the manager in mainSession. A version mismatch leaves the
 * database open, while an unreadable or absent file ends with the text kNotOpen or SQLite's own
 * reason.
 */
#include "DataSession.h"
#include "Schema.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkwDataMgr.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace bk;

namespace {

class CatalogueCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = (dir.path() + QStringLiteral("/data/catalog.wxdb")).toStdString();
        // SQLite creates a missing file but not a missing folder.
        QDir().mkpath(dir.path() + QStringLiteral("/data"));
        {
            // This session and its backend end with the block, before a test opens or overwrites
            // the file.
            DataSession s;
            SessionScope scope(s);
            SqliteBackend b(db, {}, true);
            SchemaManager m((dir.path() + QStringLiteral("/data")).toStdString(), declaration);
            m.setCurrent(&b);
            ASSERT_TRUE(m.update(SchemaManager::kAllTables));
        }
        settings.cGlobalPath = dir.path().toStdString();
        // Equal to the version in declaration, so the check passes until a test changes one side.
        settings.cProgramVersion = "1.0";
        settings.declaration = declaration;
    }
    std::unique_ptr<bkwDataMgr> open()
    {
        SessionScope scope(mainSession);
        auto m = std::make_unique<bkwDataMgr>(settings);
        m->init({QString::fromStdString(db)});
        m->openDatabase(true);
        return m;
    }

    // Declared first and so destroyed last, after the session that worked on files in it.
    QTemporaryDir dir;
    DataSession mainSession;
    DatabaseDef declaration{"1.0", {TableDef{"products", {Schema::parse("sku C(12)")[0]}, {}}}};
    std::string db;
    bkDataMgrSettings settings;
};

TEST_F(CatalogueCheck, MismatchIsReportedOnlyForACatalogueThatCanBeRead)
{
    auto m = open();
    ASSERT_TRUE(m->lDatabaseOpened());
    EXPECT_TRUE(m->checkDatabaseVersion());
    // The file still holds version 1.0, so only the program's side of the comparison moves.
    m->settings().cProgramVersion = "1.1";
    EXPECT_FALSE(m->checkDatabaseVersion());
    EXPECT_TRUE(m->lDatabaseOpened()); // a mismatch: the start-up offers the update
    EXPECT_NE(m->cErrorText(), QString::fromLatin1(bkwDataMgr::kNotOpen));
}

TEST_F(CatalogueCheck, CatalogueThatCannotBeReadIsNotOpen)
{
    auto m = open();
    ASSERT_TRUE(m->lDatabaseOpened());
    {
        // Another program wrote over the file.
        QFile f(QString::fromStdString(db));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A SQLite file has to begin with a fixed header text, which a run of x does not. The
        // block closes the file, so the bytes are written before the check.
        f.write(QByteArray(8192, 'x'));
    }
    EXPECT_FALSE(m->checkDatabaseVersion());
    EXPECT_EQ(m->cErrorText(), QString::fromLatin1(bkwDataMgr::kNotOpen));
    // The manager had the file open before the check, so the failed check itself has to change
    // this state.
    EXPECT_FALSE(m->lDatabaseOpened());
}

TEST_F(CatalogueCheck, NoCatalogueIsNotOpen)
{
    SessionScope scope(mainSession);
    bkwDataMgr m(settings);
    m.init({dir.path() + QStringLiteral("/missing.wxdb")});
    m.openDatabase(true);
    EXPECT_FALSE(m.checkDatabaseVersion());
    EXPECT_EQ(m.cErrorText(), QString::fromLatin1(bkwDataMgr::kNotOpen));
}

} // namespace

namespace {

// Here the file is spoilt before the manager opens it, so the failure belongs to opening and the
// text names the path and the reason.
TEST_F(CatalogueCheck, FileThatIsNotACatalogueOpensNothingAndSaysSo)
{
    {
        QFile f(QString::fromStdString(db));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(8192, 'x'));
    }
    auto m = open();
    EXPECT_FALSE(m->lDatabaseOpened());
    // The file in full and SQLite's reason.
    EXPECT_TRUE(m->cErrorText().contains(QString::fromStdString(db))) << m->cErrorText().toStdString();
    EXPECT_TRUE(m->cErrorText().contains(QLatin1String("file is not a database"))) << m->cErrorText().toStdString();
    EXPECT_FALSE(m->checkDatabaseVersion());
}

} // namespace
