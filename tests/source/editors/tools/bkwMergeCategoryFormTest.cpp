// Merge or copy categories over a catalogue on the native back end, in what
// never reaches the store: the choice of mode and categories, the refusal of
// a source with children, the questions, and copy runs (which leave both
// categories on the store). The merge's store side runs against the fake
// store in its own program.

#include "EditorsTestSupport.h"
#include "ToolsTestSupport.h"

#include "../../dropship/SupplierServer.h"

#include "Globals.h"
#include "bkLabelControl.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwMergeCategoryForm.h"

#include <QRadioButton>

using namespace editorstest;
using bk::Value;

namespace {

// Drives the merge and copy dialog through its controls and checks the questions, messages,
// progress steps and resulting links. The fixture plants three categories, of which Hats has the
// child Caps, along with two products and a family; tests add the links they need. A run goes from
// choose() through a press of OK to the form's refusal, question or work, and linksOf() reads back
// the outcome. The remote configuration object is shared with the code under test, so a test can
// switch drop shipping on or off between runs.
class MergeCopy : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        toolstest::registerProgress();
        // The supplier categories the mapping table reads beside the catalogue.
        const std::string why = suppliers.open();
        // Skipping here returns from SetUp and the test body is not run, but TearDown still is, so
        // it has to cope with a half-built fixture.
        if (!why.empty()) GTEST_SKIP() << why;
        remote->set("lDropShipEnabled", Value(false));
        // Publishes the very object the fixture holds, so a later set() on it is seen under the
        // global name without publishing it again.
        m_remote.emplace("oRemoteConfig", Value(std::shared_ptr<bk::Object>(remote)));
        category(1, 0, "Boots", 11);
        category(2, 0, "Hats", 12);
        // Makes Hats a parent: merging or copying from category 2 is refused, while 1 and 3 have
        // no children.
        category(3, 2, "Caps", 13, {QStringLiteral("Hats"), QStringLiteral("Caps")});
        product(10, "P-10");
        product(11, "P-11");
        row("family", {"pk", "name"}, {Value(int64_t(20)), Value("Fam")});
    }
    void TearDown() override
    {
        // The global is withdrawn before the base class is taken down, and the supplier server is
        // closed last. Resetting is harmless when SetUp skipped before filling it.
        m_remote.reset();
        EditorsTest::TearDown();
        suppliers.close();
    }
    void category(int64_t pk, int64_t parent, const char* name, int64_t webKey, QStringList path = {})
    {
        // Without a path the category is top-level and its name is the whole path. A child has to
        // be given its full path, as the parent key alone is not used to build the full name.
        if (path.isEmpty()) path << QString::fromLatin1(name);
        const QString full = bkwCategory2CursorAdapter::composeFullName(path);
        row("category2", {"pk", "fkParent", "name", "fullName", "webPK", "webFKTree"},
            {Value(pk), Value(parent), Value(name), Value(full.toStdString()), Value(webKey), Value(int64_t(1))});
    }
    void product(int64_t pk, const char* sku)
    {
        row("product", {"pk", "sku", "name", "fkFamily"}, {Value(pk), Value(sku), Value(sku), Value(int64_t(0))});
    }
    void link(const char* parent, int64_t owner, int64_t category)
    {
        row("CatLink", {"parent", "fkParent", "fkCategory"}, {Value(parent), Value(owner), Value(category)});
    }
    // The categories an owner is linked to, as "1,2".
    std::string linksOf(const char* parent, int64_t owner)
    {
        // Ordered so that the result can be compared as text; an owner with no links gives an
        // empty string, and a doubled link would appear twice.
        bk::CursorPtr c = store().select("select fkCategory from CatLink where parent = '" + std::string(parent) +
                                         "' and fkParent = " + std::to_string(owner) + " order by fkCategory");
        std::string out;
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out += (out.empty() ? "" : ",") + std::to_string(int64_t(c->value(r, 0).toDouble()));
        return out;
    }
    int64_t number(const std::string& sql) { return int64_t(stored(sql).toDouble()); }
    bkwMergeCategoryForm* open()
    {
        return dialog<bkwMergeCategoryForm>(QStringLiteral("bkwMergeCategoryForm"));
    }
    static void choose(bkwMergeCategoryForm* f, int64_t from, int64_t to, bool copy)
    {
        // Button 2 is copy. Merge is the mode a new dialog starts in, so nothing is clicked for
        // it, and a dialog already switched to copy would stay there.
        if (copy) f->opgMergeCopy->button(2)->click();
        f->setNPKFrom(from);
        f->setNPKTo(to);
    }

    bk::RecordPtr remote = bk::Record::make();
    // Optional so that the global can start partway through SetUp and end at a fixed point in
    // TearDown, instead of living as long as the fixture.
    std::optional<bk::GlobalScope> m_remote;
    cachetest::SupplierServer suppliers;
};

TEST_F(MergeCopy, TheModeNamesTheSourceListAndOKWaitsForTwoDifferentCategories)
{
    auto* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Merge or Copy Categories"));
    EXPECT_GE(f->width(), 750);
    EXPECT_EQ(f->lblFrom->text(), QStringLiteral("Merge products in this category:"));
    EXPECT_EQ(f->lblTo->text(), QStringLiteral("Into this category:"));
    EXPECT_TRUE(f->property("lRemoveOldCategory").toBool());
    // All three categories may be a source; Hats is listed too, and its child is only objected to
    // when OK is pressed.
    ASSERT_EQ(f->lstFrom->count(), 3);
    QStringList shown;
    // Trimmed before comparing, so only the order and wording of the entries are checked and not
    // any space around them.
    for (int i = 0; i < f->lstTo->count(); ++i) shown << f->lstTo->item(i)->text().trimmed();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Boots"), QStringLiteral("Hats"),
                                  bkwCategory2CursorAdapter::composeFullName({QStringLiteral("Hats"), QStringLiteral("Caps")}).trimmed()}))
        << "every level, ordered by the full name";
    f->opgMergeCopy->button(2)->click();
    EXPECT_EQ(f->lblFrom->text(), QStringLiteral("Copy products in this category:"));
    EXPECT_FALSE(f->property("lRemoveOldCategory").toBool());
    // Going back to merge must bring the removal flag back as well, or a merge after a look at
    // copy mode would leave the old category in place.
    f->opgMergeCopy->button(1)->click();
    EXPECT_TRUE(f->property("lRemoveOldCategory").toBool());

    // Zero means no choice. OK needs both sides filled and different, so 2 into 2 stays disabled
    // although both are set.
    const struct {
        int64_t from, to;
        bool enabled;
    } cases[] = {{0, 0, false}, {1, 0, false}, {0, 2, false}, {2, 2, false}, {1, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " into " + std::to_string(c.to));
        // The same dialog serves all the cases, so both keys are set each time and nothing carries
        // over from the case before.
        f->setNPKFrom(c.from);
        f->setNPKTo(c.to);
        EXPECT_EQ(f->ctrOKCancel->cmdOK->isEnabled(), c.enabled);
    }
    screenshot(f, QStringLiteral("bkwMergeCategoryForm"));
    bk::MemberKit::release(f);
}

TEST_F(MergeCopy, ASourceWithChildrenIsRefusedInBothModes)
{
    link("PRODUCT", 10, 2);
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copy" : "merge");
        services.messages.clear();
        services.questions.clear();
        auto* f = open();
        ASSERT_NE(f, nullptr);
        // Hats into Boots: the source has Caps beneath it. The reverse direction would be allowed.
        choose(f, 2, 1, copy);
        press(f->ctrOKCancel->cmdOK);
        EXPECT_EQ(services.messages, QStringList{QStringLiteral("Category [Hats] has children. Unable to merge.")});
        // The refusal comes before the question, so the user is not asked to confirm something
        // that cannot be done.
        EXPECT_TRUE(services.questions.isEmpty());
        EXPECT_EQ(linksOf("PRODUCT", 10), "2");
        // The progress display was not started either, which shows that the run ended before any
        // work.
        EXPECT_TRUE(toolstest::progressLog().isEmpty());
        bk::MemberKit::release(f);
    }
}

TEST_F(MergeCopy, NoToTheQuestionChangesNothing)
{
    link("PRODUCT", 10, 1);
    const struct {
        bool copy;
        const char* question;
    } cases[] = {
        {false, "This process will move all products from [Boots] into [Hats] and mark [Boots] for deletion (or "
                "delete immediately, if possible). Do you wish to proceed?"},
        {true, "This process will copy all products from [Boots] into [Hats], leaving both categories active. Do you "
               "wish to proceed?"},
    };
    // The recorded question is answered with No, so pressing OK goes no further than the question.
    services.answerYes = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        services.questions.clear();
        auto* f = open();
        ASSERT_NE(f, nullptr);
        choose(f, 1, 2, c.copy);
        press(f->ctrOKCancel->cmdOK);
        // The wording differs by mode because the outcome does: a merge gives up the source, a
        // copy leaves both categories in use.
        EXPECT_EQ(services.questions, QStringList{QString::fromLatin1(c.question)});
        EXPECT_EQ(linksOf("PRODUCT", 10), "1");
        EXPECT_EQ(f->nPKFrom(), 1) << "the choice stays for another try";
        bk::MemberKit::release(f);
    }
}

TEST_F(MergeCopy, ACopyAddsTheDestinationOnceAndDropsOrphans)
{
    // The supplier mappings start as 1,1,2. With drop shipping on, those of the source move to
    // category 3 even in a copy, giving 3,3,2; with it off they are left alone.
    const struct {
        bool dropShip;
        const char* maps; // the supplier categories' own categories afterwards
    } cases[] = {{true, "3,3,2"}, {false, "1,1,2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropShip);
        // Links and mappings from the first case would otherwise be copied or counted again in the
        // second.
        store().exec("delete from CatLink");
        store().exec("delete from CATEGORYCACHEMAP");
        remote->set("lDropShipEnabled", Value(c.dropShip));
        link("PRODUCT", 10, 1);      // only the source
        link("PRODUCT", 11, 1);      // both
        link("PRODUCT", 11, 3);
        link("FAMILY", 20, 1);       // a family, only the source
        link("PRODUCT", 99, 1);      // an orphan
        for (int64_t cat : {1, 1, 2})
            row("CATEGORYCACHEMAP", {"fkCacheFeed", "fkCacheCategory", "fkCategory"},
                {Value(int64_t(4)), Value(int64_t(40)), Value(cat)});
        services.messages.clear();
        toolstest::progressLog().clear();
        auto* f = open();
        ASSERT_NE(f, nullptr);
        choose(f, 1, 3, true);
        press(f->ctrOKCancel->cmdOK);
        EXPECT_EQ(linksOf("PRODUCT", 10), "1,3");
        // Product 11 was already in category 3, so a second link there would read "1,3,3".
        EXPECT_EQ(linksOf("PRODUCT", 11), "1,3");
        EXPECT_EQ(linksOf("FAMILY", 20), "1,3");
        // Product 99 does not exist, so its link to the source is removed instead of copied.
        EXPECT_EQ(linksOf("PRODUCT", 99), "");
        EXPECT_EQ(number("select categoryCount from product where pk = 10"), 2) << "the stamp's save counts the new link";
        // Read in pk order, which is the order the three mappings were planted in, so the text
        // lines up with the expected one.
        bk::CursorPtr maps = store().select("select fkCategory from CATEGORYCACHEMAP order by pk");
        std::string seen;
        for (bk::RecNo r = 1; r <= maps->reccount(); ++r)
            seen += (seen.empty() ? "" : ",") + std::to_string(int64_t(maps->value(r, 0).toDouble()));
        EXPECT_EQ(seen, c.maps);
        EXPECT_EQ(number("select count(*) from category2 where pk = 1"), 1) << "a copy keeps the source";
        const QStringList& log = toolstest::progressLog();
        EXPECT_EQ(log.value(0), QStringLiteral("caption(CopyCategory)"));
        EXPECT_TRUE(log.contains(QStringLiteral("status(Querying data...)")));
        // The total counts the source's four links: products 10, 11 and 99 and family 20. The
        // updates below come to three because 99 is dropped without a step.
        EXPECT_TRUE(log.contains(QStringLiteral("total(4)"))) << log.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(toolstest::count(log, QStringLiteral("update")), 3) << "the orphan is not a step";
        EXPECT_EQ(services.messages, (QStringList{QStringLiteral("Merging..."), QStringLiteral("Merge complete.")}));
        // Both choices are cleared after a successful run, which is also why OK is disabled again.
        // Pressing it twice cannot repeat the copy.
        EXPECT_EQ(f->nPKFrom(), 0);
        EXPECT_EQ(f->nPKTo(), 0);
        EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled());
        EXPECT_TRUE(f->ctrOKCancel->cmdCancel->isEnabled());
        bk::MemberKit::release(f);
    }
}

TEST_F(MergeCopy, EveryParentIsStoredWithItsNewCategoryCount)
{
    // The parent saved last in a run is stored with its count as well as the others.
    for (int64_t owner : {10, 11}) link("PRODUCT", owner, 1);
    auto* f = open();
    ASSERT_NE(f, nullptr);
    // Two products share the source, so one of them is saved while another follows and the other
    // at the end of the run.
    choose(f, 1, 3, true);
    press(f->ctrOKCancel->cmdOK);
    for (int64_t owner : {10, 11}) {
        SCOPED_TRACE(owner);
        EXPECT_EQ(linksOf("PRODUCT", owner), "1,3");
        // Two is the old link to category 1 plus the new one to 3; a count of 1 or less would mean
        // the parent was saved without its new link being counted.
        EXPECT_EQ(number("select categoryCount from product where pk = " + std::to_string(owner)), 2);
    }
    bk::MemberKit::release(f);
}

TEST_F(MergeCopy, ARefusedLinkSaveTakesTheWholeRunBack)
{
    // Switched on so that the run also has a supplier mapping to change, and the failure has more
    // than links to take back.
    remote->set("lDropShipEnabled", Value(true));
    link("PRODUCT", 10, 1);
    link("PRODUCT", 11, 1);
    row("CATEGORYCACHEMAP", {"fkCacheFeed", "fkCacheCategory", "fkCategory"},
        {Value(int64_t(4)), Value(int64_t(40)), Value(int64_t(1))});
    // Taken before the run, because product 10 is stamped when its link is copied and the stamp
    // must go back with the link.
    const bk::Value before = stored("select lastSave from product where pk = 10");
    // The second product's new link is refused, after the first one's went in.
    store().exec("create trigger refuse_link before insert on CatLink when new.fkParent = 11 "
                 "begin select raise(abort, 'link table locked'); end");
    services.messages.clear();
    auto* f = open();
    ASSERT_NE(f, nullptr);
    choose(f, 1, 3, true);
    press(f->ctrOKCancel->cmdOK);
    // Fatal, since the second message is read by index on the next line.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[1].startsWith(QStringLiteral("Merge failed: "))) << services.messages[1].toStdString();
    EXPECT_EQ(linksOf("PRODUCT", 10), "1") << "the first copy went back too";
    EXPECT_EQ(linksOf("PRODUCT", 11), "1");
    // The mapping still names the source: had any part of the failed run been kept, it could read
    // 3 here.
    EXPECT_EQ(number("select fkCategory from CATEGORYCACHEMAP"), 1);
    EXPECT_EQ(stored("select lastSave from product where pk = 10").toString(), before.toString());
    store().exec("drop trigger refuse_link");
    // Nothing of the failed run is left pending to be written by the next one.
    choose(f, 1, 3, true);
    // The same dialog is used again, so this also shows that a failed run leaves it fit for
    // another. A leftover pending link would surface as a doubled 3.
    press(f->ctrOKCancel->cmdOK);
    EXPECT_EQ(linksOf("PRODUCT", 10), "1,3");
    EXPECT_EQ(linksOf("PRODUCT", 11), "1,3");
    EXPECT_EQ(number("select fkCategory from CATEGORYCACHEMAP"), 3);
    bk::MemberKit::release(f);
}

// Needs no catalogue or dialog, as sourcePath() is called without a form.
TEST(MergeSourcePath, TheRedirectStartsAtTheStoredPath)
{
    // A bare path is returned unchanged, a full address loses its scheme, host and query, and an
    // address with no path at all gives "/" rather than an empty string.
    const struct {
        const char* url;
        const char* path;
    } cases[] = {{"/boots/", "/boots/"},
                 {"https://shop.example.test/boots/winter/?sort=new", "/boots/winter/"},
                 {"http://shop.example.test", "/"}};
    for (const auto& c : cases)
        EXPECT_EQ(bkwMergeCategoryForm::sourcePath(QString::fromLatin1(c.url)), QString::fromLatin1(c.path)) << c.url;
}

} // namespace
