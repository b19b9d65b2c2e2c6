// The check-box list over a product's subcategory links: ticks from the
// links once per edit, kept across refreshes, and written only after the
// list had the focus.

#include "host/HostTestSupport.h"

#include "EditorKit.h"
#include "bkwCheckListBox.h"

using namespace editorstest;
using bk::Value;

namespace {

// Reads the link table back from the store, so the checks compare what a save really wrote and not
// what the control holds in memory.
class CheckList : public HostTest {
protected:
    // Pairs of subcategory key and trimmed name, ordered by key so that the order of writing does
    // not matter. Only fkParent is filtered, not the parent's type.
    std::vector<std::pair<int64_t, QString>> links(int64_t product)
    {
        std::vector<std::pair<int64_t, QString>> out;
        const bk::CursorPtr rows = store().select("select fkSubcategory, categoryName from SubcatLink where fkParent = " +
                                                  std::to_string(product) + " order by fkSubcategory");
        // Record numbers count from 1, columns from 0.
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
            out.emplace_back(rows->value(r, 0).toInt(), bk::editors::trimmedText(rows->value(r, 1)));
        return out;
    }
};

} // namespace

TEST_F(CheckList, TicksSurviveRefreshesAndAreWrittenOnlyAfterFocus)
{
    product(1);
    row("SubcatLink", {"pk", "parent", "fkParent", "fkSubcategory", "categoryName"},
        {Value(int64_t(1)), Value("PRODUCT"), Value(int64_t(1)), Value(int64_t(10)), Value("Shoes:Boots")});
    auto h = host(1, QStringLiteral("product"), {QStringLiteral("bkwSubcatLinkCursorAdapter")});
    QObject* adapter = h->getCursorAdapter(QStringLiteral("bksubcatlink"));
    ASSERT_TRUE(adapter);
    adapter->setProperty("cParent", QStringLiteral("PRODUCT"));
    adapter->setProperty("nParentPK", qlonglong(1));
    bk::editors::queryTable(adapter);

    auto* list = new bkwCheckListBox(h->bkPage2);
    // The row source separates levels with a bar, the stored name with a colon: ticking
    // "Shoes|Sandals", 11 must come back as the link 11, "Shoes:Sandals".
    list->setProperty("aRowSource", QVariantList{QVariantList{QStringLiteral("Shoes|Boots"), 10},
                                                 QVariantList{QStringLiteral("Shoes|Sandals"), 11}});
    list->setProperty("cBoundAlias", QStringLiteral("bksubcatlink"));
    list->setProperty("cFK", QStringLiteral("fkSubcategory"));
    list->setProperty("cFKTag", QStringLiteral("fkSubcat"));
    ASSERT_TRUE(list->init());
    list->refresh();
    // Key 10 has a link and key 11 has none, hence 1 and 0.
    EXPECT_EQ(list->property("aRowSelected").toList(), (QVariantList{1, 0}));
    // Both ticks are flipped while the only link is still 10, so a refresh that read the links
    // again would bring back 1, 0.
    list->toggleRow(0);
    list->toggleRow(1);
    list->refresh(); // a page switch within the same edit
    EXPECT_EQ(list->property("aRowSelected").toList(), (QVariantList{0, 1}));

    ASSERT_TRUE(h->save());
    EXPECT_EQ(links(1), (std::vector<std::pair<int64_t, QString>>{{10, QStringLiteral("Shoes:Boots")}})) << "never focused: nothing written";

    // Set by hand in place of a real focus change. The ticks made before the first save are still
    // pending, and now 10 goes and 11 is added.
    list->setProperty("lGotFocus", true);
    ASSERT_TRUE(h->save());
    EXPECT_EQ(links(1), (std::vector<std::pair<int64_t, QString>>{{11, QStringLiteral("Shoes:Sandals")}}));
    // The save clears the flag, so the next one writes links only after a new focus.
    EXPECT_FALSE(list->property("lGotFocus").toBool());
}
