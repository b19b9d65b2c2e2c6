#include "DataSession.h"

#include "Cursor.h"

#include <gtest/gtest.h>

#include <set>

using namespace bk;

// Whoever keeps what it found in a session trusts it while the generation
// stays: every change of the work areas moves it on, and no two sessions
// ever share one.
TEST(DataSession, EveryChangeOfTheWorkAreasMovesTheGenerationOn)
{
    DataSession s;
    std::set<uint64_t> seen{s.generation()};
    const auto moved = [&](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(seen.insert(s.generation()).second);
    };
    auto a = Cursor::create("n I", "a");
    s.open(a);
    moved("open");
    s.select("a");
    s.find("a");
    EXPECT_EQ(s.generation(), *seen.rbegin()) << "selecting and finding change nothing";
    s.openReplacing(Cursor::create("n I", "a"));
    moved("replaced under the alias");
    EXPECT_FALSE(s.close("nosuch"));
    EXPECT_EQ(s.generation(), *seen.rbegin()) << "closing an alias not open changes nothing";
    s.close("a");
    moved("close");
    s.open(Cursor::create("n I", "b"));
    s.closeAll();
    EXPECT_TRUE(seen.insert(s.generation()).second) << "close all";

    DataSession other;
    EXPECT_TRUE(seen.insert(other.generation()).second) << "another session";
}

TEST(DataSession, ByIdFindsOnlyLiveSessions)
{
    DataSession kept;
    int gone = 0;
    {
        DataSession brief;
        gone = brief.id();
        EXPECT_EQ(DataSession::byId(gone), &brief);
        EXPECT_EQ(DataSession::byId(gone), &brief) << "asked again";
        EXPECT_EQ(DataSession::byId(kept.id()), &kept);
        EXPECT_EQ(DataSession::byId(gone), &brief);
    }
    EXPECT_EQ(DataSession::byId(gone), nullptr) << "found just before it ended";
    EXPECT_EQ(DataSession::byId(kept.id()), &kept);
    EXPECT_EQ(DataSession::byId(-5), nullptr);
}
