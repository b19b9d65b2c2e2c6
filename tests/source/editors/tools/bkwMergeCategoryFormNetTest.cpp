// A merge's store side against the fake store: the redirect from the old
// address, then the category's delete (and the local one), or the rename
// and hiding when the store cannot lose it; and a run whose local changes
// are refused sends nothing at all.

#include "WebPushTestSupport.h"

#include "StoreKeys.h"
#include "ToolsTestSupport.h"
#include "bcStoreResources.h"
#include "bkwMergeCategoryForm.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

using nlohmann::json;
using bk::Value;

// Runs category merges directly through the form's merge() and checks both ends: the requests that
// reached the fake store and the rows left in the catalogue. Tests plant categories, products and
// links, seed the store where the source should exist there, and call run(). They then read
// writes() for the order of changes sent, and the tables for the links and the fate of the source.
// The form made by run() stays in the fixture until it is released, so a second run in one test
// must release the earlier form first.
class MergeOnTheStore : public webpushtest::WebPush {
protected:
    void SetUp() override
    {
        WebPush::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is tested here
        // before anything is built on it.
        if (HasFatalFailure()) return;
        // The form is created by class name in run(), so its classes must be registered before any
        // test body starts.
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        storekeys::bind<bcRedirect>("webAppRedirect");
        toolstest::registerProgress();
        startStore();
    }
    void TearDown() override
    {
        // The form goes, and its deletion is delivered, before the base class takes down what the
        // form was working with. It is null when no run was made.
        if (form) bk::MemberKit::release(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WebPush::TearDown();
    }
    void category(int64_t pk, const char* name, int64_t webKey, const char* url)
    {
        // webPK is the category's id on the store, with 0 for one that is not there yet. Parent 0
        // makes it a top-level category, so its full name is just its name.
        insertRow("category2", {{"pk", Value(pk)}, {"webPK", Value(webKey)}, {"name", Value(name)},
                                {"fullName", Value(name)}, {"fkParent", Value(int64_t(0))},
                                {"webFKTree", Value(int64_t(1))}, {"url", Value(url)}});
    }
    // The store holds the source category under that id.
    void seedSource(int64_t id) { store.control("seed/v2/categories", json::array({{{"id", id}, {"name", "A"}, {"url", "/a/"}}})); }
    std::string linksOf(int64_t product)
    {
        // The ordering makes the text comparable, and a repeated link shows as a repeated number:
        // a product linked twice to category 2 would give "2,2". No links gives an empty string.
        bk::CursorPtr c = catalogue->select("select fkCategory from CatLink where parent = 'PRODUCT' and fkParent = " +
                                            std::to_string(product) + " order by fkCategory");
        std::string out;
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out += (out.empty() ? "" : ",") + std::to_string(int64_t(c->value(r, 0).toDouble()));
        return out;
    }
    bool run(int64_t from, int64_t to)
    {
        // No button is pressed and no question is answered here; the result is what merge() itself
        // reports. False also comes back when the form could not be created.
        form = qobject_cast<bkwMergeCategoryForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwMergeCategoryForm"), {}));
        if (!form) return false;
        form->setNPKFrom(from);
        form->setNPKTo(to);
        return form->merge();
    }
    std::vector<std::string> writes()
    {
        std::vector<std::string> out;
        // Drops lines that begin with "GET ", leaving the requests that change the store in the
        // order they were sent.
        for (const std::string& line : store.requestLines())
            if (line.rfind("GET ", 0) != 0) out.push_back(line);
        return out;
    }

    bkwMergeCategoryForm* form = nullptr;
};

// Product 10 is only in the source and must be moved; product 11 is in both, so moving its link as
// well would leave it in the destination twice.
TEST_F(MergeOnTheStore, TheRedirectIsMadeBeforeTheCategoryIsDeleted)
{
    category(1, "A", 7, "/a/");
    category(2, "B", 8, "/b/");
    plantProduct(10, "ONLY-A");
    plantProduct(11, "BOTH");
    link("PRODUCT", 10, 1);
    link("PRODUCT", 11, 1);
    link("PRODUCT", 11, 2);
    seedSource(7);
    ASSERT_TRUE(run(1, 2));
    const std::vector<std::string> sent = writes();
    // Fatal, since the two entries are indexed below.
    ASSERT_EQ(sent.size(), 2u) << store.requests().dump();
    EXPECT_EQ(sent[0], "POST /stores/fakestore/v2/redirects.json");
    EXPECT_EQ(sent[1], "DELETE /stores/fakestore/v2/categories/7");
    const json redirect = store.bodies("POST", "redirects").at(0);
    EXPECT_EQ(redirect["path"], "/a/") << redirect.dump();
    // The redirect points at the destination's store id 8, not its catalogue pk 2.
    EXPECT_EQ(redirect["forward"], json({{"type", "category"}, {"ref", 8}}));
    EXPECT_TRUE(store.control("records/v2/categories").empty()) << "gone from the store";
    EXPECT_EQ(stored("select count(*) from category2 where pk = 1").toInt(), 0) << "and from the catalogue";
    EXPECT_EQ(linksOf(10), "2");
    EXPECT_EQ(linksOf(11), "2") << "one link left";
    // Product 11 began with two links and ends with one, and its stored count has to follow.
    EXPECT_EQ(stored("select categoryCount from product where pk = 11").toInt(), 1);
    EXPECT_EQ(services.posts.back(), QStringLiteral("Merge complete."));
    EXPECT_EQ(toolstest::progressLog().value(0), QStringLiteral("caption(MergeCategories)"));
    EXPECT_TRUE(toolstest::progressLog().contains(QStringLiteral("status(Removing old category...)")));
}

TEST_F(MergeOnTheStore, ACategoryTheStoreCannotDeleteIsRenamedAndHidden)
{
    // Two separate things are decided: the source's address settles whether a redirect is sent,
    // and the store's answer to the delete settles whether the local category is removed or kept
    // under a marked name.
    const struct {
        const char* why;
        const char* url;
        bool onStore;   // the store holds the source
        bool redirect;  // a redirect is sent
        bool kept;      // renamed and hidden rather than deleted
    } cases[] = {{"not on the store (404)", "/a/", false, true, true},
                 {"no address, on the store", "", true, false, false},
                 {"no address, not on the store", "", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The second case expects no redirect although the first one sends one, so the store has
        // to start afresh. The catalogue rows are cleared as well because the same keys are
        // planted again.
        store.control("reset", json::object());
        catalogue->exec("delete from category2");
        catalogue->exec("delete from CatLink");
        catalogue->exec("delete from product");
        plantProduct(10, "ONLY-A");
        category(1, "A", 7, c.url);
        category(2, "B", 8, "/b/");
        link("PRODUCT", 10, 1);
        if (c.onStore) seedSource(7);
        // run() overwrites the pointer, so the form of the previous case is released before it is
        // lost. On the first pass there is none.
        if (form) bk::MemberKit::release(form);
        ASSERT_TRUE(run(1, 2));
        EXPECT_EQ(store.bodies("POST", "redirects").size(), c.redirect ? 1u : 0u);
        // The delete is the last change sent in all three cases, including those where the store
        // does not hold the category.
        EXPECT_EQ(writes().back(), "DELETE /stores/fakestore/v2/categories/7") << "the delete is tried";
        if (c.kept) {
            EXPECT_EQ(stored("select name from category2 where pk = 1").toString(), "**DELETE**A");
            EXPECT_TRUE(stored("select hideOnStoreFront from category2 where pk = 1").toBool());
        } else {
            EXPECT_EQ(stored("select count(*) from category2 where pk = 1").toInt(), 0);
        }
        // The products move to the destination whether the source was deleted or only renamed and
        // hidden.
        EXPECT_EQ(linksOf(10), "2");
    }
}

TEST_F(MergeOnTheStore, ADestinationNotOnTheStoreGetsNoRedirect)
{
    category(1, "A", 7, "/a/");
    // Web key 0 means the destination has no store id for a redirect to refer to.
    category(2, "B", 0, "");
    link("PRODUCT", 10, 1);
    seedSource(7);
    ASSERT_TRUE(run(1, 2));
    // The delete is held back together with the redirect. Locally the source is still renamed and
    // hidden, as the next checks show.
    EXPECT_TRUE(writes().empty()) << store.requests().dump();
    EXPECT_EQ(stored("select name from category2 where pk = 1").toString(), "**DELETE**A");
    EXPECT_TRUE(stored("select hideOnStoreFront from category2 where pk = 1").toBool());
    EXPECT_EQ(store.control("records/v2/categories").size(), 1u) << "the old address keeps its page";
    EXPECT_EQ(services.posts.back(),
              QStringLiteral("Merge complete. No redirect made: the destination is not on the store yet."));
}

TEST_F(MergeOnTheStore, ARefusedLinkSaveSendsNothing)
{
    category(1, "A", 7, "/a/");
    category(2, "B", 8, "/b/");
    plantProduct(10, "ONLY-A");
    link("PRODUCT", 10, 1);
    seedSource(7);
    // A merge moves a link by updating its row, so refusing updates on CatLink stops the run at
    // its local stage.
    catalogue->exec("create trigger refuse_move before update on CatLink begin select raise(abort, 'links locked'); end");
    EXPECT_FALSE(run(1, 2));
    // Checks the full request list and not writes(), so even a read from the store would fail
    // here.
    EXPECT_TRUE(store.requestLines().empty()) << store.requests().dump();
    EXPECT_EQ(linksOf(10), "1");
    EXPECT_EQ(stored("select name from category2 where pk = 1").toString(), "A");
    EXPECT_TRUE(services.posts.back().startsWith(QStringLiteral("Merge failed: "))) << services.posts.back().toStdString();
}

} // namespace
