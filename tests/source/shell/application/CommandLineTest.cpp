/*
 * Runs the command line parser and the questions asked of its result against tables of lines and
 * expected answers. parseCommandLine turns a line into an ordered list of names and values;
 * switchValue, isUnattendedRun and asksForHelp work on that list, while suppressesSplash takes the
 * raw line.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

using bk::CommandSwitch;

namespace {

// The rows are compared by position, so the order of the switches and their exact number count as
// well.
struct ParseCase {
    const char* line;
    std::vector<std::pair<const char*, const char*>> rows;
};

const ParseCase kParseCases[] = {
    {"", {}},
    {"/SyncAll /Home=Store2", {{"SyncAll", ""}, {"Home", "Store2"}}},
    // The last switch keeps the rest of the line, blanks included.
    {"/runScript=daily job.scp", {{"runScript", "daily job.scp"}}},
    {"/runScript=daily job.scp /NoSplash", {{"runScript", "daily"}, {"NoSplash", ""}}},
    // A "/" inside a value opens a switch of its own; with no blank after
    // it the first switch has no text at all.
    {"/runScript=jobs/daily.scp", {{"", ""}, {"daily.scp", ""}}},
    // Words outside a switch are ignored; quotes are ordinary characters.
    {"wexmora /Home=\"My Shop\" /NoSplash", {{"Home", "\"My"}, {"NoSplash", ""}}},
    {"run /Home=\"My Shop\" extra", {{"Home", "\"My Shop\" extra"}}},
    {"/Home=a=b", {{"Home", "a=b"}}},
    {"/?", {{"?", ""}}},
};

} // namespace

TEST(CommandLine, ParsingEdgeCases)
{
    for (const auto& c : kParseCases) {
        SCOPED_TRACE(c.line);
        const auto got = bk::parseCommandLine(QString::fromLatin1(c.line));
        // Stops the test on a different count, because the loop below indexes both lists by
        // got.size().
        ASSERT_EQ(got.size(), c.rows.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, QString::fromLatin1(c.rows[i].first));
            EXPECT_EQ(got[i].value, QString::fromLatin1(c.rows[i].second));
        }
    }
}

TEST(CommandLine, SwitchValuesMatchWholeNamesWithoutCase)
{
    const auto s = bk::parseCommandLine(QStringLiteral("/SyncAll /Home=Store2 /home=Other"));
    // A switch without a value answers true, one with a value answers its text, and an absent one
    // answers false.
    EXPECT_EQ(bk::switchValue(s, QStringLiteral("syncall")), QVariant(true));
    EXPECT_EQ(bk::switchValue(s, QStringLiteral("home")), QVariant(QStringLiteral("Store2"))); // the first counts
    // Neither the start of a name nor a name with a trailing blank is a match.
    EXPECT_EQ(bk::switchValue(s, QStringLiteral("Sync")), QVariant(false));
    EXPECT_EQ(bk::switchValue(s, QStringLiteral("SyncAll ")), QVariant(false));
}

TEST(CommandLine, WhichLinesShowNoSplash)
{
    // Not every switch hides the splash: /Home alone still shows it.
    const std::pair<const char*, bool> cases[] = {
        {"", false},          {"/NOSPLASH", true},    {"/SyncAll", true}, {"/maintDaily", true},
        {"/Home=Store2", false}, {"/?", true},         {"/HELP", true},    {"/RunScript=x.scp", true},
    };
    for (const auto& [line, none] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(bk::suppressesSplash(QString::fromLatin1(line)), none);
    }
}

TEST(CommandLine, UnattendedRunsAndHelp)
{
    // /runScript counts only with a script named; without a value the run is an attended one.
    const std::pair<const char*, bool> cases[] = {
        {"/syncAll", true},      {"/SYNCNOQTY", true},    {"/syncOrdersOnly", true}, {"/syncQtyOnly", true},
        {"/maintDaily", true},   {"/maintProduct", true}, {"/runScript=x.scp", true}, {"/runScript", false},
        {"/Home=Store2", false}, {"/?", false},
    };
    for (const auto& [line, unattended] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(bk::isUnattendedRun(bk::parseCommandLine(QString::fromLatin1(line))), unattended);
    }
    // The value given to /Help plays no part, but the name must match whole, so /Helper does not
    // ask for help.
    EXPECT_TRUE(bk::asksForHelp(bk::parseCommandLine(QStringLiteral("/SyncAll /Help=yes"))));
    EXPECT_FALSE(bk::asksForHelp(bk::parseCommandLine(QStringLiteral("/Helper"))));
}
