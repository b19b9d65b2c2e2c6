// The category form's Sync and Delete through the real web engine against
// the fake store: the sync is logged and refused while another program's
// engine holds the log, and a delete goes to the store before the branch
// goes here.

#include "../FormsWebSupport.h"

#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkTreeview.h"
#include "bkwCategory2TVForm.h"

#include <QPointer>
#include <QProcess>

namespace {

using nlohmann::json;

// Seeds category2 rows straight into the catalogue, opens the form on one of them, then drives
// cmdSync or delete_() and reads the outcome on both sides: the local tables through stored(), the
// fake store through its recorded requests and records. Rows must be inserted before open(), which
// looks up an existing node by key. A row seeded with webPK 0 is posted as new by the sync, while
// a nonzero webPK is the id that a delete sends to the store.
class CategoryFormOnTheStore : public formstest::FormsOnTheStore {
protected:
    void SetUp() override
    {
        FormsOnTheStore::SetUp();
        // Set before any form opens: the delete tests call delete_() directly and supply no answer
        // to a question.
        app.setProperty("lConfirmDeletes", false);
    }
    void category(int64_t pk, const char* name, int64_t parent, int64_t webKey)
    {
        insertRow("category2", {{"pk", bk::Value(pk)}, {"webPK", bk::Value(webKey)}, {"name", bk::Value(name)},
                                {"fullName", bk::Value(name)}, {"fkParent", bk::Value(parent)},
                                {"webFKTree", bk::Value(int64_t(1))}, {"priority", bk::Value(int64_t(0))}});
    }
    // Setting the current item is followed by an explicit Click(), and the check on getPK() shows
    // that the cursor has followed the tree to the wanted record. A form that can't be opened
    // gives nullptr, which the tests assert on because ASSERT macros can't be used in a function
    // that returns a value.
    bkwCategory2TVForm* open(int64_t selected)
    {
        bkwCategory2TVForm* f = FormsOnTheStore::open<bkwCategory2TVForm>("bkwCategory2TVForm");
        if (!f) return nullptr;
        f->tvSelect->expandAll();
        f->tvSelect->setCurrentItem(f->tvSelect->node(bk::getTVKey(selected)));
        f->tvSelect->Click();
        EXPECT_EQ(f->oCursor()->getPK(), selected);
        return f;
    }
    int64_t count(const std::string& sql) { return stored(sql).toInt(); }
};

TEST_F(CategoryFormOnTheStore, SyncSendsTheCategoryAndWritesOneGenerationOfTheSyncLog)
{
    category(1, "Hats", 0, 0);
    bkwCategory2TVForm* f = open(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->cmdSync, nullptr);
    f->cmdSync->click();
    const auto added = store.bodies("POST", "/v2/categories");
    ASSERT_EQ(added.size(), 1u) << store.requests().dump();
    EXPECT_EQ(added[0].value("name", ""), "Hats");
    const json onStore = store.control("records/v2/categories");
    ASSERT_EQ(onStore.size(), 1u);
    // The id the store gave the new record must come back into webPK.
    EXPECT_EQ(stored("select webPK from category2 where pk = 1").toInt(), onStore[0]["id"].get<int64_t>());
    EXPECT_EQ(generations(), std::vector<int>{1});
    EXPECT_TRUE(services.posts.filter(QStringLiteral("failed"), Qt::CaseInsensitive).isEmpty())
        << services.posts.join('|').toStdString();
}

TEST_F(CategoryFormOnTheStore, WhileAnotherProgramSyncsNothingIsSent)
{
    category(1, "Hats", 0, 0);
    QProcess holder;
    holder.start(QStringLiteral(WEXMORA_SYNC_ENGINE_PROGRAM), {folder(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForStarted(30000));
    // The sync may start only once the holder has reported "started". On a 30 second timeout the
    // loop ends, and the assertion below fails with the holder's error output.
    while (!holder.canReadLine())
        if (!holder.waitForReadyRead(30000)) break;
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("started")) << holder.readAllStandardError().toStdString();

    bkwCategory2TVForm* f = open(1);
    ASSERT_NE(f, nullptr);
    f->cmdSync->click();
    EXPECT_TRUE(services.posts.contains(QStringLiteral("Sync running on another workstation.")))
        << services.posts.join('|').toStdString();
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(stored("select webPK from category2 where pk = 1").toInt(), 0);

    holder.write("\n");
    holder.closeWriteChannel();
    if (!holder.waitForFinished(30000)) holder.kill();
}

TEST_F(CategoryFormOnTheStore, DeleteRemovesTheCategoryOnTheStoreThenItsBranchHere)
{
    const int64_t hats = store.control("seed/v2/categories", json::array({{{"name", "Hats"}}}))[0];
    category(1, "Hats", 0, hats);
    // Caps has webPK 0, so the store should see one DELETE, for Hats, although two local rows go.
    // Each category also has its own product link, which shows that the child's links are removed
    // too.
    category(2, "Caps", 1, 0);
    link("PRODUCT", 40, 1);
    link("PRODUCT", 41, 2);
    bkwCategory2TVForm* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->delete_());
    EXPECT_EQ(storeWrites(), (std::vector<std::string>{"DELETE /v2/categories/" + std::to_string(hats)}));
    EXPECT_TRUE(store.control("records/v2/categories").empty());
    EXPECT_EQ(count("select count(*) from category2"), 0) << "the child went with it";
    EXPECT_EQ(count("select count(*) from CatLink"), 0);
    EXPECT_EQ(f->tvSelect->node(bk::getTVKey(1)), nullptr);
}

TEST_F(CategoryFormOnTheStore, AStoreThatKeepsTheCategoryKeepsTheBranchHere)
{
    category(1, "Hats", 0, 777);
    // The fault answers up to nine DELETEs with 500, so a repeated attempt is refused as well.
    store.control("faults", json::array({{{"method", "DELETE"}, {"status", 500}, {"times", 9}}}));
    bkwCategory2TVForm* f = open(1);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->delete_());
    EXPECT_EQ(count("select count(*) from category2"), 1);
    EXPECT_FALSE(services.posts.filter(QStringLiteral("Delete failed: ")).isEmpty()) << services.posts.join('|').toStdString();
}

} // namespace
