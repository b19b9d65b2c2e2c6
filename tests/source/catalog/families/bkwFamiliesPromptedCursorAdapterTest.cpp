// The family prompt history.

#include "../base/NativeCatalog.h"
#include "bkwFamiliesPromptedCursorAdapter.h"

namespace {
using Prompts = catalogtest::Owned<bkwFamiliesPromptedCursorAdapter>;
struct Prompted : catalogtest::CatalogBase {
    // The limit is set per adapter, while the counts are kept in the table and are shared by
    // adapters made later.
    Prompts prompts(int limit)
    {
        auto p = make<bkwFamiliesPromptedCursorAdapter>();
        p->setProperty("nMaxPrompts", limit);
        return p;
    }
    int64_t storedCount(const std::string& name)
    {
        return stored("select count from familiesPrompted where upper(name) = upper('" + name + "')").toInt();
    }
};
} // namespace

TEST_F(Prompted, AskedUpToTheLimit)
{
    auto p = prompts(3);
    std::vector<bool> answers;
    // With a limit of 3 the first three asks answer false and raise the count to 1, 2 and 3. The
    // fourth finds the limit reached, answers true and adds nothing, so the stored count stays 3.
    for (const char* name : {"Blue Tee", "BLUE TEE", "blue tee  ", "Blue Tee"}) answers.push_back(p->isPrompted(QString::fromLatin1(name)));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(stored("select count(*) from familiesPrompted").toInt(), 1) << "letter case shares one row";
    EXPECT_EQ(storedCount("Blue Tee"), 3);
    EXPECT_EQ(bk::rtrim(stored("select name from familiesPrompted").toString()), "Blue Tee") << "as first given";

    auto again = prompts(3);
    EXPECT_TRUE(again->isPrompted(QStringLiteral("Blue Tee"))) << "counts survive";
    // The emptied history is saved before the table is counted; after that the name starts again
    // from its first ask.
    again->clearHistory();
    ASSERT_TRUE(again->save(true));
    EXPECT_EQ(stored("select count(*) from familiesPrompted").toInt(), 0);
    EXPECT_FALSE(again->isPrompted(QStringLiteral("Blue Tee")));
}

TEST_F(Prompted, LimitZeroAndLongNames)
{
    // A limit of 0 behaves like 1 here: the first ask still answers false and is counted, the
    // second answers true.
    auto p = prompts(0);
    EXPECT_FALSE(p->isPrompted(QStringLiteral("Cap")));
    EXPECT_TRUE(p->isPrompted(QStringLiteral("Cap")));
    EXPECT_EQ(storedCount("Cap"), 1);
    // Names of 230 and 231 letters are both cut to the same 200, so they share one row with a
    // count of 2.
    const QString longName(230, QLatin1Char('n'));
    auto q = prompts(3);
    EXPECT_FALSE(q->isPrompted(longName));
    EXPECT_FALSE(q->isPrompted(longName + QStringLiteral("x"))) << "the same first 200 characters";
    EXPECT_EQ(stored("select count from familiesPrompted where length(name) = 200").toInt(), 2);
}
