/*
 * Checks path building, name cleaning, wildcard copying and special folder lookup, with the copies
 * done on real files in a temporary folder. Calls that must fail run in a lambda passed to
 * errorNumber, and the number it returns is compared with the expected code. The copy test is one
 * sequence: later checks depend on the files left by earlier copies.
 */
#include "bkFileSystem.h"

#include "errorNumber.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include "fileBytes.h"

#include <QTemporaryDir>

using bk::test::errorNumber;
using bk::test::readFile;
using bk::test::writeFile;


TEST(bkFileSystemNames, BuildPathAndFixFileName)
{
    bkFileSystem fs;
    EXPECT_EQ(fs.buildPath(QStringLiteral("/a/b"), QStringLiteral("c.txt")), QStringLiteral("/a/b/c.txt"));
    EXPECT_EQ(fs.buildPath(QStringLiteral("/a/b/"), QStringLiteral("/c.txt")), QStringLiteral("/a/b/c.txt"));
    EXPECT_EQ(fs.buildPath(QStringLiteral("/"), QStringLiteral("c")), QStringLiteral("/c"));
    // Forbidden characters are dropped, not replaced, and the slash is one of them. A whole path
    // passed here would lose its separators, as a/b:c?.txt turns into abc.txt.
    EXPECT_EQ(fs.fixFileName(QStringLiteral("a/b:c?.txt")), QStringLiteral("abc.txt"));
    EXPECT_EQ(fs.fixFileName(QStringLiteral("\\/:*?\"<>|x")), QStringLiteral("x"));
    EXPECT_EQ(fs.fixFileName(QStringLiteral("plain name.txt")), QStringLiteral("plain name.txt"));
}

TEST(bkFileSystemCopy, FilesWildcardsAndOverwrite)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    writeFile(dir.filePath(QStringLiteral("a.csv")), "a");
    writeFile(dir.filePath(QStringLiteral("b.csv")), "b");
    writeFile(dir.filePath(QStringLiteral("c.txt")), "c");
    bkFileSystem fs;

    // The target is an existing folder written without a trailing slash; the matches go into it
    // under their own names and c.txt stays behind.
    fs.copyFile(dir.filePath(QStringLiteral("*.csv")), dir.filePath(QStringLiteral("out")));
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              (QStringList{QStringLiteral("a.csv"), QStringLiteral("b.csv")}));

    const QString target = dir.filePath(QStringLiteral("out/a.csv"));
    writeFile(dir.filePath(QStringLiteral("a.csv")), "changed");
    // The source now differs from the copy, so the content shows whether a refused overwrite left
    // the target alone.
    EXPECT_EQ(errorNumber([&] { fs.copyFile(dir.filePath(QStringLiteral("a.csv")), target, false); }),
              bkFileSystem::kFileAlreadyExists);
    EXPECT_EQ(readFile(target), "a");
    fs.copyFile(dir.filePath(QStringLiteral("a.csv")), target, true);
    EXPECT_EQ(readFile(target), "changed");

    EXPECT_EQ(errorNumber([&] { fs.copyFile(dir.filePath(QStringLiteral("*.pdf")), dir.path()); }), 1);
    // The pattern matches files here, so the error comes from the target folder, which does not
    // exist and is not created.
    EXPECT_EQ(errorNumber([&] { fs.copyFile(dir.filePath(QStringLiteral("*.csv")), dir.filePath(QStringLiteral("nope/"))); }), 1);
}

TEST(bkFileSystemFolders, SpecialFolders)
{
    bkFileSystem fs;
    EXPECT_EQ(fs.getSpecialFolder(2), QDir::tempPath());
    EXPECT_FALSE(fs.getSpecialFolder(4).isEmpty());
    EXPECT_EQ(errorNumber([&] { fs.getSpecialFolder(3); }), 11);
}
