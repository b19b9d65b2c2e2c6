/*
 * Checks the support snapshot of the Help menu from the chosen entry to the contents of the zip
 * file. The fixture points the desktop at a folder of the test and lays out an installation of
 * logs, settings, a key and a catalogue held open by a live connection. The tests answer the name
 * prompt and the database question, then read the archive back with libzip and the copied
 * catalogue with SQLite. The live connection must stay open until the snapshot is taken, because
 * closing it would move the logged rows into the main file.
 */
#include "MenuWorld.h"

#include "MenuDialogs.h"
#include "SecretBox.h"
#include "SqliteBackend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <zip.h>

using menutest::MenuWorld;

namespace {

// The ASSERT leaves only this helper: the caller goes on after a failed open, although the test is
// marked as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The entry names of an archive and the bytes of one of them.
QStringList entryNames(const QString& path)
{
    QStringList names;
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    // An archive that cannot be opened gives an empty list, so checks for wanted entries fail on
    // it. The names are sorted to make messages readable whatever the order in the archive.
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, i, 0));
    zip_close(z);
    names.sort();
    return names;
}

QByteArray entryBytes(const QString& path, const QString& name)
{
    int error = 0;
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!z) return {};
    QByteArray out;
    zip_stat_t st;
    // The size comes from the archive's directory and fixes the buffer before reading. A missing
    // entry gives empty bytes.
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) == 0)
        if (zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0)) {
            out.resize(qsizetype(st.size));
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    zip_close(z);
    return out;
}

// One statement's first answer as text.
QString ask(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    QString out;
    // An invalid statement or one without a row gives an empty string, which matches neither "ok"
    // nor a count. The text is copied before the finalize, as SQLite's pointer dies with the
    // statement.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// Every wanted entry is there (a leading "-" marks one that must not be);
// nothing of the subfolders left out, no key file, nothing outside the two
// prefixes. The application's own option files come along as well.
void expectEntries(const QStringList& names, const QStringList& wanted)
{
    const QString all = names.join(QStringLiteral(", "));
    for (const QString& w : wanted) {
        if (w.startsWith('-'))
            EXPECT_FALSE(names.contains(w.mid(1))) << w.toStdString() << " in " << all.toStdString();
        else
            EXPECT_TRUE(names.contains(w)) << w.toStdString() << " not in " << all.toStdString();
    }
    // Runs over everything in the archive, not just the wanted names, so a stray file fails the
    // test even if no case lists it.
    for (const QString& n : names) {
        EXPECT_TRUE(n.startsWith("AppData/") || n.startsWith("GlobalPath/")) << n.toStdString();
        EXPECT_FALSE(n.endsWith(".key")) << n.toStdString();
        EXPECT_FALSE(n.contains("cache/") || n.contains("scripts/")) << n.toStdString();
    }
}

class Snapshot : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        desktop = root.path() + QStringLiteral("/Desktop");
        // The XDG user directories file tells where the desktop is. With it the snapshot lands
        // below the test's own root instead of the real desktop.
        writeFile(userRoot() + QStringLiteral("/user-dirs.dirs"),
                  "XDG_DESKTOP_DIR=\"" + desktop.toUtf8() + "\"\n");
    }
    void TearDown() override
    {
        // The input box hook outlives a test, and its function may refer to locals of that test,
        // so it is cleared here.
        bk::shell::setInputBox({});
        if (live) sqlite3_close(live);
        MenuWorld::TearDown();
    }
    // The installation as support sees it: files in the home and its logs,
    // in the global folder with its key, and a catalogue in WAL mode whose
    // last rows are still only in the log of the connection that wrote them.
    // The setting names the catalogue without the file's extension, as the
    // program keeps it; the file is the one the back end opens.
    void install()
    {
        const QString home = app->getAppHome();
        const QString logs = app->property("cXMLPath").toString();
        const QString global = app->cGlobalPath();
        writeFile(home + QStringLiteral("formSettings.db"), "settings");
        writeFile(home + QStringLiteral("cache/picture.png"), "not wanted");
        writeFile(logs + QStringLiteral("Wexmora.log.txt"), "log");
        writeFile(logs + QStringLiteral("archive/old.log"), "older log");
        writeFile(global + QStringLiteral("WexmoraOptions.xml"), "<options sealed=\"...\"/>");
        writeFile(global + QStringLiteral("scripts/nightly.js"), "not wanted");
        writeFile(bk::SecretBox::defaultKeyFile(), "0123456789abcdef0123456789abcdef");
        writeFile(global + QStringLiteral("data/notes.txt"), "notes");
        // Guards the premise of the test: the setting has no extension, so the snapshot has to
        // work out the real file name itself.
        ASSERT_FALSE(app->cDatabase().endsWith(QLatin1String(bk::SqliteBackend::kExtension)));
        const QString database = catalogue();
        QDir().mkpath(QFileInfo(database).absolutePath());
        ASSERT_EQ(sqlite3_open(database.toUtf8().constData(), &live), SQLITE_OK);
        // Without automatic checkpoints the rows stay in the "-wal" file for as long as this
        // connection is open. A plain copy of the main file would then miss them.
        sqlite3_exec(live, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE product(pk INTEGER PRIMARY KEY, sku TEXT);",
                     nullptr, nullptr, nullptr);
        // Each insert commits on its own, giving SKU0 to SKU199, the 200 rows counted later in the
        // copy.
        for (int i = 0; i < 200; ++i)
            sqlite3_exec(live, QStringLiteral("INSERT INTO product(sku) VALUES('SKU%1')").arg(i).toUtf8().constData(),
                         nullptr, nullptr, nullptr);
    }
    QString catalogue() const
    {
        return QString::fromStdString(bk::SqliteBackend::containerFile(app->cDatabase().toStdString()));
    }
    QStringList desktopZips() const
    {
        // A desktop folder that does not exist gives an empty list, which the cancelled cases rely
        // on.
        return QDir(desktop).entryList({QStringLiteral("*.zip")}, QDir::Files);
    }

    QString desktop;
    sqlite3* live = nullptr;
};

} // namespace

TEST_F(Snapshot, NamedWithForbiddenCharactersLandsOnTheDesktopWithoutTheKey)
{
    open();
    install();
    app->answer = 6; // the database too
    bk::shell::setInputBox([](const QString&, const QString&, const QString&) {
        // The expected file name shows the rule: the colon, slash, asterisk and question mark drop
        // out and the blank becomes a hyphen, so "Store: a/b*c?" ends as "Store-abc".
        return std::optional<QString>(QStringLiteral("Store: a/b*c?"));
    });
    ASSERT_TRUE(choose(popup("Help"), "Snapshot logs for Support"));
    EXPECT_EQ(boxTexts(), (QStringList{"Include database?", "Snapshot successfully created on your desktop."}));
    const QStringList zips = desktopZips();
    ASSERT_EQ(zips.size(), 1);
    EXPECT_EQ(zips.front(), QStringLiteral("WexmoraSnap-Store-abc.zip"));
    const QString zip = QDir(desktop).filePath(zips.front());
    const QString db = QFileInfo(catalogue()).fileName();
    expectEntries(entryNames(zip), {"AppData/Logs/Wexmora.log.txt", "AppData/Logs/archive/old.log",
                                    "AppData/formSettings.db", "GlobalPath/WexmoraOptions.xml",
                                    "GlobalPath/data/" + db, "GlobalPath/data/notes.txt", "-GlobalPath/data/" + db + "-wal",
                                    "-GlobalPath/data/" + db + "-shm"});

    // The copy holds every committed row, also those the live file alone
    // does not have yet, and is sound.
    QTemporaryDir out;
    // The copy is opened alone in a fresh folder, with no log beside it. Rows that had not been
    // merged into it would be missing from the count.
    const QString copy = out.filePath(db);
    writeFile(copy, entryBytes(zip, "GlobalPath/data/" + db));
    sqlite3* check = nullptr;
    ASSERT_EQ(sqlite3_open(copy.toUtf8().constData(), &check), SQLITE_OK);
    EXPECT_EQ(ask(check, "PRAGMA integrity_check"), QStringLiteral("ok"));
    EXPECT_EQ(ask(check, "SELECT count(*) FROM product"), QStringLiteral("200"));
    sqlite3_close(check);
}

TEST_F(Snapshot, WithoutTheDatabaseAndCancelled)
{
    open();
    install();
    // The name is asked first: without one, or with blanks only, the database question never
    // appears and the answer 6 goes unused. An empty entries list means that no zip may be
    // written. With the answer 7 the notes beside the catalogue stay out as well.
    const struct {
        std::optional<QString> name;
        int answer;
        QStringList boxes;
        QStringList entries;
    } cases[] = {
        {std::nullopt, 6, {"Snapshot cancelled."}, {}},
        {QStringLiteral("  "), 6, {"Snapshot cancelled."}, {}},
        {QStringLiteral("plain"), 7,
         {"Include database?", "Snapshot successfully created on your desktop."},
         {"AppData/Logs/Wexmora.log.txt", "AppData/Logs/archive/old.log", "AppData/formSettings.db",
          "GlobalPath/WexmoraOptions.xml", "-GlobalPath/data/notes.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.value_or("<cancel>").toStdString());
        app->boxes.clear();
        app->answer = c.answer;
        // Removes the zip of the case before, so the count below is that of this case alone.
        QDir(desktop).removeRecursively();
        bk::shell::setInputBox([&c](const QString& prompt, const QString&, const QString& offered) {
            EXPECT_EQ(prompt, QStringLiteral("Please supply a name for this snapshot:"));
            EXPECT_FALSE(offered.isEmpty());
            return c.name;
        });
        ASSERT_TRUE(choose(popup("Help"), "Snapshot logs for Support"));
        EXPECT_EQ(boxTexts(), c.boxes);
        const QStringList zips = desktopZips();
        ASSERT_EQ(zips.size(), c.entries.isEmpty() ? 0 : 1);
        if (!zips.isEmpty()) expectEntries(entryNames(QDir(desktop).filePath(zips.front())), c.entries);
    }
}
