/*
 * Checks the helpers of bkutility: reading and writing INI files, picking keyword values out of a
 * text, counting substrings, two-digit years, data sessions, temporary names and releasing
 * globals. The INI tests write a known file, act on it and compare either the value or the whole
 * file byte by byte. Most other tests run a table of inputs through one method. The session and
 * global tests touch state shared by the whole program, so they have to leave it as they found it.
 */
#include "bkutility.h"

#include "DataSession.h"
#include "Globals.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Replaces test.ini in the given folder. The file is closed when f goes out of scope, so the text
// is on disk before the caller uses the path.
QString writeIni(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("test.ini"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
}

// Returns the raw bytes, so line ends and encoding can be compared. A file that cannot be opened
// gives an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Server occurs in both sections with different values, which shows whether a search stops at the
// end of its section. The blanks around db01 and inside the quotes are intentional.
const QByteArray kIni = "; settings\r\n"
                        "[Main]\r\n"
                        "Server = db01 \r\n"
                        "Quoted=\"  padded  \"\r\n"
                        "Empty=\r\n"
                        "Semi=a;b\r\n"
                        "\r\n"
                        "[Other]\r\n"
                        "Server=db02\r\n";

// One lookup; def is what the caller passes as default, and an invalid QVariant stands for none.
struct ReadCase {
    const char* section;
    const char* entry;
    QVariant def;
    const char* expected;
};

} // namespace

TEST(bkutilityIni, ReadsLikeTheProfileFunctions)
{
    QTemporaryDir dir;
    const QString ini = writeIni(dir, kIni);
    // The default is returned only when the entry is missing, and it is trimmed at the end: "dflt
    // " gives "dflt". An entry with nothing after the equals sign gives empty text even if a
    // default was passed.
    const ReadCase cases[] = {
        {"Main", "Server", QVariant(), "db01"},               // blanks around the value dropped
        {"MAIN", "server", QVariant(), "db01"},               // names without regard to case
        {"Other", "Server", QVariant(), "db02"},
        {"Main", "Quoted", QVariant(), "  padded  "},         // one pair of quotes removed
        {"Main", "Empty", QStringLiteral("dflt"), ""},        // present but empty is not missing
        {"Main", "Semi", QVariant(), "a;b"},                  // no comments after a value
        {"Main", "Missing", QStringLiteral("dflt  "), "dflt"},
        {"Nope", "Server", QStringLiteral("d"), "d"},
        {"Main", "Missing", 42, ""},                          // a default that is not text
    };
    bkutility u;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.entry);
        EXPECT_EQ(u.readINI(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.entry), c.def),
                  QString::fromUtf8(c.expected));
    }
    // A file that does not exist is treated like a missing entry and gives the default.
    EXPECT_EQ(u.readINI(dir.filePath(QStringLiteral("none.ini")), QStringLiteral("Main"), QStringLiteral("Server"),
                        QStringLiteral("x")),
              QStringLiteral("x"));
}

TEST(bkutilityIni, LongValuesAreCutAt2047)
{
    QTemporaryDir dir;
    // The value has 3000 characters, and reading it gives the first 2047 without any error.
    const QString ini = writeIni(dir, "[S]\r\nK=" + QByteArray(3000, 'v') + "\r\n");
    EXPECT_EQ(bkutility().readINI(ini, QStringLiteral("S"), QStringLiteral("K")).size(), 2047);
}

TEST(bkutilityIni, WritesInPlaceAtTheEndOfTheSectionOrNew)
{
    QTemporaryDir dir;
    const QString ini = writeIni(dir, kIni);
    bkutility u;
    // The entry is found without regard to case and keeps the spelling of the file. The line is
    // written anew, so the blanks around the equals sign disappear: "Server = db01 " becomes
    // "Server=db09".
    EXPECT_TRUE(u.writeINI(ini, QStringLiteral("main"), QStringLiteral("SERVER"), QStringLiteral("db09")));
    // A new entry goes behind the last entry of its section, in front of the blank line that
    // separates it from [Other].
    EXPECT_TRUE(u.writeINI(ini, QStringLiteral("Main"), QStringLiteral("Added"), QStringLiteral("1")));
    EXPECT_TRUE(u.writeINI(ini, QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v")));
    // An invalid QVariant as value deletes the entry, line included, whereas empty text would be a
    // value.
    EXPECT_TRUE(u.writeINI(ini, QStringLiteral("Main"), QStringLiteral("Semi"), QVariant()));
    EXPECT_EQ(readAll(ini), QByteArray("; settings\r\n"
                                       "[Main]\r\n"
                                       "Server=db09\r\n"
                                       "Quoted=\"  padded  \"\r\n"
                                       "Empty=\r\n"
                                       "Added=1\r\n"
                                       "\r\n"
                                       "[Other]\r\n"
                                       "Server=db02\r\n"
                                       "[New]\r\n"
                                       "K=v\r\n"));
    // The entry of the same name in the other section must not have been changed by the write to
    // [main].
    EXPECT_EQ(u.readINI(ini, QStringLiteral("Other"), QStringLiteral("Server")), QStringLiteral("db02"));

    const QString fresh = dir.filePath(QStringLiteral("sub/fresh.ini"));
    EXPECT_FALSE(u.writeINI(fresh, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")))
        << "a missing folder is not created";
    const QString made = dir.filePath(QStringLiteral("made.ini"));
    // A missing file is created, unlike a missing folder. The accented letter is stored as the
    // single byte E9, not as two bytes of UTF-8, and reading must reverse this.
    EXPECT_TRUE(u.writeINI(made, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("caf\u00e9")));
    EXPECT_EQ(readAll(made), QByteArray("[S]\r\nK=caf\xe9\r\n"));
    EXPECT_EQ(u.readINI(made, QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("caf\u00e9"));
    // Without a section name nothing can be written, and the call returns false.
    EXPECT_FALSE(u.writeINI(made, QString(), QStringLiteral("K"), QStringLiteral("v")));
}

namespace {

// The expected value also fixes the type that parseParm has to return.
struct ParmCase {
    const char* keyword;
    const char* text;
    QVariant expected;
};

} // namespace

TEST(bkutilityParseParm, KeywordsAndConstants)
{
    // Quotes and square brackets only delimit a value and are not returned. RAW has no delimiters,
    // and its value runs to the end of the text.
    const char* text = "NAME: 'X', AGE: 42, City: [Old Town], OK: .t., RATE: 1.5, NOTE: \"a b\", RAW: plain words";
    // The keyword may carry a colon or blanks at its end. One that is not found gives the boolean
    // false; "town" is such a case because it occurs only inside a value. The start of a keyword
    // is not checked, so "age" finds 7 in "PAGE: 7", and callers must avoid keywords that end like
    // others.
    const ParmCase cases[] = {
        {"age", text, qlonglong(42)},
        {"name", text, QStringLiteral("X")},
        {"city", text, QStringLiteral("Old Town")},
        {"city:", text, QStringLiteral("Old Town")},
        {"CITY ", text, QStringLiteral("Old Town")},
        {"City: ", text, QStringLiteral("Old Town")},
        {"ok", text, true},
        {"rate", text, 1.5},
        {"note", text, QStringLiteral("a b")},
        {"raw", text, QStringLiteral("plain words")},
        {"town", text, false},
        {"cmd", "CMD: quit(), X: 1", QStringLiteral("quit()")}, // never evaluated
        {"page", "AGE: 7", false},
        {"age", "PAGE: 7", qlonglong(7)},                         // the end of a longer keyword matches
    };
    bkutility u;
    for (const ParmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keyword << " in " << c.text);
        const QVariant got = u.parseParm(QString::fromUtf8(c.keyword), QString::fromUtf8(c.text));
        // Types are compared separately because QVariant treats numbers of different types as
        // equal, so an int 42 would pass for a qlonglong 42.
        EXPECT_EQ(got.typeId(), c.expected.typeId());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(bkutilityStrings, CountsFromTheEndWithoutOverlap)
{
    bkutility u;
    // Found characters are used up: "aaaa" holds "aa" twice, where counting overlaps would give 3.
    // An empty search text counts as 0.
    EXPECT_EQ(u.countStrInStr(QStringLiteral("aa"), QStringLiteral("aaaa")), 2);
    EXPECT_EQ(u.countStrInStr(QStringLiteral("aa"), QStringLiteral("aaa")), 1);
    EXPECT_EQ(u.countStrInStr(QStringLiteral("x"), QStringLiteral("axbxc")), 2);
    EXPECT_EQ(u.countStrInStr(QString(), QStringLiteral("abc")), 0);
    EXPECT_EQ(u.countStrInStr(QStringLiteral("abcd"), QStringLiteral("abc")), 0);
}

TEST(bkutilityDates, TwoDigitYearsAroundThePivot)
{
    struct DateCase {
        const char* text;
        int pivot;
        QDate expected;
    };
    // A two-digit year above the pivot belongs to the 1900s, any other to the 2000s. With pivot
    // 90, 95 gives 1995 and 05 gives 2005, while 90 itself gives 2090. Four digits are taken as
    // they are, and text that is no date gives an invalid QDate.
    const DateCase cases[] = {
        {"12/31/95", 90, QDate(1995, 12, 31)},
        {"12/31/05", 90, QDate(2005, 12, 31)},
        {"12/31/90", 90, QDate(2090, 12, 31)},
        {"12/31/1995", 90, QDate(1995, 12, 31)},
        {"12-31-95", 90, QDate(1995, 12, 31)},
        {"1/2/50", 40, QDate(1950, 1, 2)},
        {"not a date", 90, QDate()},
    };
    bkutility u;
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(u.ctod2k(QString::fromUtf8(c.text), c.pivot), c.expected);
    }
}

TEST(bkutilitySessions, SessionOfAnObjectOrTheMainOne)
{
    bkutility u;
    bk::DataSession session;
    QObject withSession, withText, none;
    withSession.setProperty("DataSessionID", session.id());
    // The id must be a number. Text is not converted, so "7" falls back to session 1, as do an
    // object without the property and a null pointer.
    withText.setProperty("DataSessionID", QStringLiteral("7"));
    EXPECT_EQ(u.getDataSessionID(&withSession), session.id());
    EXPECT_EQ(u.getDataSessionID(&withText), 1);
    EXPECT_EQ(u.getDataSessionID(&none), 1);
    EXPECT_EQ(u.getDataSessionID(nullptr), 1);

    // Kept so that the last line can put it back; otherwise the current session would still be the
    // local one after that is destroyed.
    bk::DataSession* before = bk::DataSession::currentOrNull();
    u.setObjectDataSession(&withSession);
    EXPECT_EQ(&bk::DataSession::current(), &session);
    // An object without a session leaves the current one in place; there is no fall back to
    // session 1 here.
    u.setObjectDataSession(&none);
    EXPECT_EQ(&bk::DataSession::current(), &session);
    bk::DataSession::setCurrent(before);
}

TEST(bkutilityNames, TmpFileNames)
{
    bkutility u;
    const QString a = u.tmpFile();
    const QString b = u.tmpFile();
    // The bare name has 8 characters; with a dot and a three-letter extension it has 12.
    EXPECT_EQ(a.size(), 8);
    EXPECT_NE(a, b);
    EXPECT_EQ(u.tmpFile(QStringLiteral("TMP")).size(), 12);
    // Of a longer extension the last three characters are kept, so "jpeg" ends as ".peg".
    EXPECT_TRUE(u.tmpFile(QStringLiteral("jpeg")).endsWith(QStringLiteral(".peg")));
    const QString inTemp = u.tmpFile(QStringLiteral("txt"), true);
    EXPECT_TRUE(inTemp.startsWith(QDir::tempPath() + QLatin1Char('/')));
    EXPECT_TRUE(inTemp.endsWith(QStringLiteral(".txt")));
    // Only a name is produced. The file does not exist until the caller creates it.
    EXPECT_FALSE(QFile::exists(inTemp));
}

TEST(bkutilityNames, ReleaseAllLike)
{
    bk::GlobalScope a("wxTempA", bk::Value(1));
    bk::GlobalScope b("wxTempB", bk::Value(2));
    bk::GlobalScope keep("wxKeep", bk::Value(3));
    // Names are matched by their beginning: wxTempA and wxTempB go, while wxKeep shares only "wx"
    // and stays. The scopes end after this call, when two of their names are already gone.
    bkutility().releaseAllLike(QStringLiteral("wxTemp"));
    EXPECT_FALSE(bk::Globals::exists("wxTempA"));
    EXPECT_FALSE(bk::Globals::exists("wxTempB"));
    EXPECT_TRUE(bk::Globals::exists("wxKeep"));
}
