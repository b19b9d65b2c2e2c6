/*
 * Packs small files from a temporary folder and reads the archive back with libzip, so names and
 * contents are checked without the class that wrote them. The calls follow a fixed order: newZip
 * names the target, appendFile and appendFolder collect entries, and writeZipAndClose writes them
 * and returns 1 or 0. Source files are still needed at the write, not just when they are added. A
 * last test gets the class by its key from the object factory.
 */
#include "ObjectKitTestSupport.h"

#include "ReferenceTable.h"
#include "bkZipArchive.h"

#include <QTemporaryDir>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// Entry name -> content of every file in the archive.
std::map<std::string, std::string> readZip(const fs::path& p)
{
    std::map<std::string, std::string> out;
    int err = 0;
    zip_t* z = zip_open(p.c_str(), ZIP_RDONLY, &err);
    // An archive that cannot be opened gives an empty map, so the comparison in the test fails and
    // shows it.
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, i, 0, &st);
        // zip_fread fills a buffer of fixed size, so the string gets the entry's uncompressed size
        // beforehand.
        std::string body(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        zip_fread(f, body.data(), st.size);
        zip_fclose(f);
        out[st.name] = body;
    }
    zip_close(z);
    return out;
}

class ZipArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(dir.path().toStdString());
        writeFile(root / "home" / "a.txt", "A");
        writeFile(root / "home" / "logs" / "one.log", "1");
        writeFile(root / "home" / "logs" / "old" / "two.log", "2");
        writeFile(root / "home" / "sub" / "deep.txt", "no");
    }
    // The folder is deleted with the fixture, and gtest builds a new fixture for each test, so no
    // files pass from one test to the next.
    QTemporaryDir dir;
    fs::path root;
};

TEST_F(ZipArchive, FoldersGoInUnderTheirPrefixFlatOrWithSubfolders)
{
    bkZipArchive zip;
    const fs::path target = root / "out.zip";
    ASSERT_TRUE(zip.newZip(QString::fromStdString(target.string())));
    // The result counts files. Without subfolders that is a.txt alone, and sub/deep.txt must stay
    // out.
    EXPECT_EQ(zip.appendFolder(QString::fromStdString((root / "home").string()), "AppData", false), 1);
    // The prefix may end in a slash or not; entry names get a single slash either way.
    EXPECT_EQ(zip.appendFolder(QString::fromStdString((root / "home" / "logs").string()), "AppData/logs/", true), 2);
    EXPECT_EQ(zip.appendFolder(QString::fromStdString((root / "missing").string()), "X/", true), 0);
    ASSERT_EQ(zip.writeZipAndClose(), 1) << zip.errorText().toStdString();

    const std::map<std::string, std::string> want{
        {"AppData/a.txt", "A"}, {"AppData/logs/one.log", "1"}, {"AppData/logs/old/two.log", "2"}};
    EXPECT_EQ(readZip(target), want);
}

TEST_F(ZipArchive, AFailedWriteKeepsTheOlderArchiveAndSaysWhy)
{
    const fs::path target = root / "out.zip";
    bkZipArchive zip;
    zip.newZip(QString::fromStdString(target.string()));
    zip.appendFile(QString::fromStdString((root / "home" / "a.txt").string()), "a.txt");
    ASSERT_EQ(zip.writeZipAndClose(), 1);

    // A file that vanishes between adding and writing fails the whole write.
    zip.newZip(QString::fromStdString(target.string()));
    writeFile(root / "gone.txt", "x");
    ASSERT_TRUE(zip.appendFile(QString::fromStdString((root / "gone.txt").string()), "gone.txt"));
    fs::remove(root / "gone.txt");
    EXPECT_EQ(zip.writeZipAndClose(), 0);
    EXPECT_FALSE(zip.errorText().isEmpty());
    // The entry from the first write is still there, so the failed one did not replace the target.
    EXPECT_EQ(readZip(target), (std::map<std::string, std::string>{{"a.txt", "A"}}));
    EXPECT_FALSE(fs::exists(root / "out.zip.partial"));

    // A file that is missing when it is added is refused at once, by the return value.
    EXPECT_FALSE(zip.appendFile(QString::fromStdString((root / "nothing.txt").string()), "n.txt"));
    zip.newZip(QString::fromStdString(target.string()));
    EXPECT_EQ(zip.writeZipAndClose(), 0) << "an empty archive is refused, not reported as written";
}

class ZipFromFactory : public kit::KitTest {};

TEST_F(ZipFromFactory, TheComponentKeyGivesTheArchive)
{
    bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
    auto f = std::make_unique<bkObjectFactory>();
    f->init();
    std::unique_ptr<QObject> o(f->make(QStringLiteral("chilkatZip"), {}, {}, {}));
    EXPECT_NE(qobject_cast<bkZipArchive*>(o.get()), nullptr);
}

} // namespace
