#include "PgWidgetTestSupport.h"

#include "ObjectKitTestSupport.h"
#include "bkSQLCursorAdapter.h"
#include "bkTreeview.h"


#include <memory>

using namespace bk;

namespace treeviewpgtest {
namespace {

// The category table on the server, connected with the test database's text.
class ServerCategories : public bkSQLCursorAdapter {
public:
    explicit ServerCategories(QString connection) : m_connection(std::move(connection))
    {
        m_name = QStringLiteral("category2");
        m_alias = QStringLiteral("category2");
        m_tables = QStringLiteral("category2");
        m_selectCmd = QStringLiteral("select * from category2");
        m_cursorSchema = QStringLiteral("PK I, FKPARENT I, NAME C(40), PRIORITY I, WEBFKTREE I");
    }

protected:
    QString buildConnectionString() override { return m_connection; }

private:
    QString m_connection;
};

class TreeviewPg : public pgtest::PgFixture {
protected:
    void SetUp() override
    {
        pgtest::makeWidgetApp();
        PgFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!pgtest::hasWidgetApp())
            GTEST_SKIP() << "Needs an application with widgets: run this test in a program of its own.";
        backend().createTable(TableDef{"category2",
                                       {Field{"FKPARENT", FieldType::Integer, 4}, Field{"NAME", FieldType::Character, 40},
                                        Field{"PRIORITY", FieldType::Integer, 4}, Field{"WEBFKTREE", FieldType::Integer, 4}},
                                       {}});
        backend().exec("INSERT INTO category2 (fkparent, name, priority, webfktree) VALUES (0, 'Tools', 1, 1), "
                       "(1, 'Alpha', 2, 1), (1, 'Zulu', 1, 1), (2, 'Files', 0, 1)");
        services.setCompanyName(QStringLiteral("Acme Outdoor"));
        AppServices::install(&services);
        categories = std::make_unique<ServerCategories>(
            QString::fromStdString(pgtest::connectionString(GetParam(), m_database)));
        ASSERT_TRUE(categories->init());
        ASSERT_EQ(categories->query(), 4);
        tree = std::make_unique<bkTreeview>();
    }
    void TearDown() override
    {
        tree.reset();
        // The adapter's release deletes it.
        if (categories) categories.release()->release();
        if (AppServices::installed() == &services) AppServices::install(nullptr);
        PgFixture::TearDown();
    }
    QStringList childTexts(int64_t pk) const
    {
        QStringList out;
        QTreeWidgetItem* n = pk ? tree->node(getTVKey(pk)) : tree->rootNode();
        for (int i = 0; n && i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }

    kit::FakeServices services;
    std::unique_ptr<ServerCategories> categories;
    std::unique_ptr<bkTreeview> tree;
};

TEST_P(TreeviewPg, TheTreeReadsItsLevelsOnTheServer)
{
    ASSERT_TRUE(categories->isServer());
    tree->setOCursor(categories.get());
    ASSERT_TRUE(tree->reloadTreeview());
    EXPECT_EQ(childTexts(0), QStringList{"Tools"});
    EXPECT_EQ(childTexts(1), (QStringList{"Zulu", "Alpha"}));
    EXPECT_EQ(childTexts(2), QStringList{"Files"});
    ASSERT_TRUE(tree->refreshNode(tree->node(getTVKey(1))));
    EXPECT_EQ(childTexts(1), (QStringList{"Alpha", "Zulu"}));
    EXPECT_EQ(tree->allNodes().size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Drivers, TreeviewPg, ::testing::Values("QODBC"), pgtest::driverName);

} // namespace
} // namespace treeviewpgtest
