/*
 * Runs the reader against real files in a scratch folder and checks which export it picks and what
 * rows it makes of it. The fixture publishes a profile object as the global oBackOfficeApp, and
 * the reader takes its folder and extension from there. Each test fills the folder with place()
 * before it makes a reader, because the file is already chosen once init() returns. query() then
 * gives the row count, or -1 with the reason in cErrorText().
 */
#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "ascendProduct.h"
#include "bkObjectFactory.h"
#include "registerBackofficeClasses.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

namespace {

const QString kExport = QStringLiteral(WEXMORA_FIXTURES_DIR "/ascend/items-export.csv");

// The reader with the file dialog counted: it must never be asked for.
class CountedAscendProduct : public ascendProduct {
public:
    int asked = 0;

protected:
    // Answers with a file that exists, so a reader that did ask would go on to read it and the
    // count would show the call.
    QString chooseFile(const QString&, const QString&) override
    {
        ++asked;
        return kExport;
    }
};

class AscendProduct : public ::testing::Test {
protected:
    void SetUp() override
    {
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::backoffice::registerClasses();
        // The closing slash matters: place() joins folder and file name directly, and the tests
        // expect the path back with it.
        folder = QDir::currentPath() + QStringLiteral("/ascend/");
        QDir().mkpath(folder);
        profile.setProperty("cImportPath", folder);
        profile.setProperty("cImportExt", QStringLiteral("CSV"));
        m_profile = std::make_unique<bk::GlobalScope>("oBackOfficeApp", bk::QObjectAdapter::wrap(&profile));
    }
    void place(const QStringList& names)
    {
        // Removing the whole folder keeps a file of an earlier case from winning the choice; it
        // must then be made again before the copies. All copies have the same content, so only
        // their names differ.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& name : names) QFile::copy(kExport, folder + name);
    }
    // Text loses its trailing blanks before it is compared; other values are turned into text as
    // they are.
    static std::string text(ascendProduct& r, const char* field)
    {
        const bk::Value v = r.getValue(QString::fromLatin1(field));
        return v.isText() ? bk::rtrim(v.text()) : v.toString();
    }

    QString folder;
    QObject profile;

private:
    // Declared after profile so that it is destroyed first: the scope wraps a pointer to that
    // object.
    std::unique_ptr<bk::GlobalScope> m_profile;
};

TEST_F(AscendProduct, TheLastExportNameSortedAsUpperCaseIsChosenAtCreation)
{
    struct Case { const char* title; QStringList files; const char* ext; const char* chosen; };
    // In upper case A2.CSV sorts before B1.CSV, so B1.csv is last; by plain character codes the
    // small a would come after B and a2.csv would win. Without a match the name is empty, yet
    // init() still succeeds.
    const Case cases[] = {
        {"the latest date", {"Items20261201.csv", "Items20261215.csv", "Items20261130.csv"}, "CSV", "Items20261215.csv"},
        {"letter case does not sort lower case last", {"a2.csv", "B1.csv"}, "CSV", "B1.csv"},
        {"TXT ignores CSV files", {"z.csv", "a.txt", "b.TXT"}, "TXT", "b.TXT"},
        {"no matching file", {"a.csv"}, "TXT", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        place(c.files);
        profile.setProperty("cImportExt", QString::fromLatin1(c.ext));
        ascendProduct reader;
        ASSERT_TRUE(reader.init());
        EXPECT_EQ(reader.cImportFile(), QString::fromLatin1(c.chosen));
        EXPECT_EQ(reader.cImportPath(), folder);
    }
}

TEST_F(AscendProduct, RowsKeepTheBackOfficeNameAndASingleOptionStandsFirstUnderItsColumnsName)
{
    place({QStringLiteral("Items20261220.csv")});
    ascendProduct reader;
    ASSERT_TRUE(reader.init());
    ASSERT_EQ(reader.query(), 4) << reader.cErrorText().toStdString();
    struct Row { const char* key; const char* name; const char* label1; const char* text1; const char* label2; const char* text2; };
    const Row rows[] = {
        {"1001", "Tee Shirt", "Color", "Red", "Size", "Large"},
        {"1002", "Ball Cap", "Size", "XL", "", ""}, // the second option moved first
        {"1003", "Coffee Mug", "Color", "Blue", "", ""},
        {"1004", "", "", "", "", ""},               // no options; an empty name stays empty
    };
    reader.goTop();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        ASSERT_FALSE(reader.eof());
        EXPECT_EQ(text(reader, "posPK"), r.key);
        EXPECT_EQ(text(reader, "name"), r.name);
        EXPECT_EQ(text(reader, "backOfficeName"), r.name);
        EXPECT_EQ(text(reader, "attribute1Label"), r.label1);
        EXPECT_EQ(text(reader, "attributeText1"), r.text1);
        EXPECT_EQ(text(reader, "attribute2Label"), r.label2);
        EXPECT_EQ(text(reader, "attributeText2"), r.text2);
        reader.skip();
    }
    // The loop has left the reader behind its last row; seek() finds the key from there and moves
    // to its row, as the name read next shows.
    EXPECT_TRUE(reader.seek(bk::Value("1003"), QStringLiteral("posPK")));
    EXPECT_EQ(text(reader, "name"), "Coffee Mug");
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Items20261220.csv"))); // read again until a later one comes
}

TEST_F(AscendProduct, WithoutAnExportTheReadFailsWithItsReasonAndOpensNoDialog)
{
    // The folder is not empty, but its one file has the wrong extension, so nothing matches *.TXT.
    // init() still succeeds and the failure comes from query(), as -1 and not as 0 rows.
    place({QStringLiteral("items.csv")});
    profile.setProperty("cImportExt", QStringLiteral("TXT"));
    CountedAscendProduct reader;
    ASSERT_TRUE(reader.init());
    EXPECT_EQ(reader.query(), -1);
    EXPECT_EQ(reader.asked, 0);
    EXPECT_EQ(reader.cErrorText(), QStringLiteral("No Ascend export (*.TXT) in ") + folder + QStringLiteral("."));
}

} // namespace
