/*
 * Tests an options manager that copies listed properties of a parent object to and from two XML
 * files, one for the user and one global. The fixture's start configures the manager in the
 * callback of init; init then reads the files, or writes them from the defaults when they are
 * missing. Later calls to load and save take a scope or cover both. The tests compare three places
 * that may differ: the parent, the manager's holder of stored values, and the bytes on disk.
 * Damaged files, scrambled files and wrong arguments follow the plain round trips.
 */
#include "bkOptionsMgr.h"

#include "OptionsTestSupport.h"
#include "bkCast.h"
#include "errorNumber.h"

#include <QDate>
#include <QDateTime>

namespace {

// A parent with one property of each type letter; its defaults come from
// setPropertyDefaults, as the application object's do.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cCompanyName MEMBER cCompanyName)
    Q_PROPERTY(bool lConfirmDeletes MEMBER lConfirmDeletes)
    Q_PROPERTY(QDateTime tTraceStarted MEMBER tTraceStarted)
    Q_PROPERTY(QDate dLastSync MEMBER dLastSync)
    Q_PROPERTY(double nMarkup MEMBER nMarkup)
    Q_PROPERTY(int iPageSize MEMBER iPageSize)
    Q_PROPERTY(QString mNotes MEMBER mNotes)
    Q_PROPERTY(QString _filter_sku MEMBER filterSku)

public:
    // Leaves both date properties, mNotes and filterSku alone. That is why the reader test can
    // tell a property that was left as it was from one that got a default.
    Q_INVOKABLE void setPropertyDefaults()
    {
        cCompanyName = QStringLiteral("Default Co");
        lConfirmDeletes = true;
        nMarkup = 1.5;
        iPageSize = 20;
        ++defaultsSet;
    }
    // Counts the calls a load makes on the parent once it has set new values.
    Q_INVOKABLE void refresh() { ++refreshed; }

    QString cCompanyName;
    bool lConfirmDeletes = false;
    QDateTime tTraceStarted;
    QDate dLastSync;
    double nMarkup = 0;
    int iPageSize = 0;
    QString mNotes;
    QString filterSku;
    int defaultsSet = 0;
    int refreshed = 0;
};

// Notes the scope for each call of the hook after a load, so that tests can check the order and
// see that a first run makes no call.
class RecordingMgr : public bkOptionsMgr {
public:
    using bkOptionsMgr::bkOptionsMgr;
    QStringList afterLoads;

protected:
    void afterLoadOptions(const QString& mode) override { afterLoads << mode; }
};

// Names every property of Settings. The type letter is dropped in the file, and _filter_sku is
// stored as sku.
const QString kAll = QStringLiteral("cCompanyName,lConfirmDeletes,tTraceStarted,dLastSync,nMarkup,iPageSize,mNotes,_filter_sku");

class OptionsMgrTest : public opts::OptionsTest {
protected:
    QString userFile() const { return path(QStringLiteral("Shop.xml")); }
    QString globalFile() const { return path(QStringLiteral("global/ShopGlobal.xml")); }

    // A manager over the two files of the fixture; the user list as given,
    // the global one holding the markup.
    bool start(RecordingMgr& mgr, Settings& parent, const QString& userList, bool nodeCentric = true,
               bool encrypt = false, const QString& globalList = QStringLiteral("nMarkup"))
    {
        // The callback runs before the files are looked at, so the lists, file names and form set
        // here apply to the very first read or write.
        return mgr.init(&parent, [&](bkOptionsMgr& m) {
            m.setProperty("cOptionsListUser", userList);
            m.setProperty("cOptionsListGlobal", globalList);
            m.setProperty("cPrefsFileUser", userFile());
            m.setProperty("cPrefsFileGlobal", globalFile());
            m.setProperty("cXMLHeader", QStringLiteral("<Shop/>"));
            m.setProperty("lUseNodeCentricXML", nodeCentric);
            m.setProperty("lEncrypt", encrypt);
            // The same key text is passed to bkCast where a test scrambles a file by itself; the
            // two must agree for the manager to read it.
            m.setProperty("cEncryptKey", QStringLiteral("Shop"));
        });
    }
};

TEST_F(OptionsMgrTest, FirstRunWritesDefaultsWithoutAfterLoad)
{
    Settings parent;
    RecordingMgr mgr;
    ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName,lConfirmDeletes")));
    // Exactly one call: more would mean that the defaults are set again for each scope.
    EXPECT_EQ(parent.defaultsSet, 1);
    // A first run writes but has nothing to load, so the hook must stay silent.
    EXPECT_TRUE(mgr.afterLoads.isEmpty()) << mgr.afterLoads.join(',').toStdString();
    const QByteArray user = read(userFile());
    EXPECT_TRUE(user.contains("<companyname>Default Co</companyname>")) << user.constData();
    // A logical is written as Y.
    EXPECT_TRUE(user.contains("<confirmdeletes>Y</confirmdeletes>"));
    EXPECT_TRUE(read(globalFile()).contains("<markup>1.5</markup>"));
    // Nothing but the user file may be listed: a temporary file left by the writer would show. The
    // global file lies in a folder of its own.
    EXPECT_EQ(entries(path(QString())), QStringList{QStringLiteral("Shop.xml")});
}

// Writes with one form and reads with a manager set to the other, for both forms. Values are all
// changed from the defaults first, so a property that was not read back would be seen.
TEST_F(OptionsMgrTest, BothFormsRoundTripEveryType)
{
    for (const bool nodeCentric : {true, false}) {
        SCOPED_TRACE(nodeCentric ? "elements" : "attributes");
        // Without this the second round would load the first one's files in place of starting
        // afresh.
        QFile::remove(userFile());
        QFile::remove(globalFile());
        {
            Settings parent;
            RecordingMgr mgr;
            ASSERT_TRUE(start(mgr, parent, kAll, nodeCentric));
            // Carries blanks at both ends, an ampersand and a letter outside ASCII, each of which
            // gets a treatment of its own on the way to the file and back.
            parent.cCompanyName = QStringLiteral("  Smith & Søn  ");
            parent.lConfirmDeletes = false;
            parent.tTraceStarted = QDateTime(QDate(2025, 3, 7), QTime(14, 15, 9));
            parent.dLastSync = QDate(2024, 12, 31);
            // The markup is in the user list and in the global list as well. Both files get 2.25,
            // so it does not matter which is read last.
            parent.nMarkup = 2.25;
            parent.iPageSize = 50;
            parent.mNotes = QStringLiteral(" long text ");
            parent.filterSku = QStringLiteral("AB*");
            ASSERT_TRUE(mgr.save());
        }
        const QByteArray text = read(userFile());
        // Month, day, year and a 12-hour clock: 14:15:09 on 7 March 2025 becomes 03/07/2025
        // 02:15:09 PM, independent of the locale.
        EXPECT_TRUE(text.contains("03/07/2025 02:15:09 PM")) << text.constData();
        EXPECT_TRUE(text.contains("12/31/2024"));
        // The ampersand is stored as &amp;. The ø becomes a named entity whose own ampersand is
        // escaped again, so the XML parser hands back &oslash; as text and the reader has to turn
        // that into the letter.
        EXPECT_TRUE(text.contains("Smith &amp; S&amp;oslash;n")) << text.constData();
        EXPECT_EQ(text.contains("<companyname>"), nodeCentric);
        EXPECT_EQ(text.contains("companyname=\""), !nodeCentric);
        EXPECT_TRUE(text.contains(nodeCentric ? "<sku>AB*</sku>" : "sku=\"AB*\""));

        Settings again;
        RecordingMgr mgr;
        // The reader goes by the file, not by the manager's form.
        ASSERT_TRUE(start(mgr, again, kAll, !nodeCentric));
        // The blanks at both ends are gone, those inside stay.
        EXPECT_EQ(again.cCompanyName, QStringLiteral("Smith & Søn"));
        EXPECT_FALSE(again.lConfirmDeletes);
        EXPECT_EQ(again.tTraceStarted, QDateTime(QDate(2025, 3, 7), QTime(14, 15, 9)));
        EXPECT_EQ(again.dLastSync, QDate(2024, 12, 31));
        EXPECT_DOUBLE_EQ(again.nMarkup, 2.25);
        EXPECT_EQ(again.iPageSize, 50);
        EXPECT_EQ(again.mNotes, QString()) << "long text is written but never read";
        EXPECT_EQ(again.filterSku, QStringLiteral("AB*"));
        // One call for each scope, the user's first. Where both files hold a property, the global
        // value therefore comes last.
        EXPECT_EQ(mgr.afterLoads, (QStringList{QStringLiteral("User"), QStringLiteral("Global")}));
        // At least one refresh for each of the two scopes.
        EXPECT_GE(again.refreshed, 2);
    }
}

// One user file with the values the parent must hold after the start. Fields for options that the
// file lacks carry the default: "Default Co", true and 1.5.
struct ReadCase {
    const char* name;
    const char* file;
    const char* company;  // expected cCompanyName
    bool confirm;         // expected lConfirmDeletes
    double markup;        // expected nMarkup (read from the user file here)
    // Looked at just for files that contain a tracestarted element; for the others the test
    // expects the parent's earlier value.
    bool emptyTime;       // tTraceStarted empty afterwards
};
// Text that is present but of no use does not bring back the default: "abc" gives a markup of 0
// and not 1.5, and "yes" gives false although the default is true. An attribute on the root makes
// the reader ignore the elements: markup="3" is read, while the company name beside it stays
// "Default Co".
const ReadCase kReadCases[] = {
    {"elements", "<Shop><companyname>Acme</companyname><confirmdeletes>Y</confirmdeletes></Shop>", "Acme", true, 1.5, true},
    {"mixed-case element is not found", "<Shop><ConfirmDeletes>N</ConfirmDeletes></Shop>", "Default Co", true, 1.5, true},
    {"lower-case y is false", "<Shop><confirmdeletes>y</confirmdeletes></Shop>", "Default Co", false, 1.5, true},
    {"yes is false", "<Shop><confirmdeletes>yes</confirmdeletes></Shop>", "Default Co", false, 1.5, true},
    {"1 is false", "<Shop><confirmdeletes>1</confirmdeletes></Shop>", "Default Co", false, 1.5, true},
    {"T is true", "<Shop><confirmdeletes>T</confirmdeletes></Shop>", "Default Co", true, 1.5, true},
    {"YT is true", "<Shop confirmdeletes=\"YT\"/>", "Default Co", true, 1.5, true},
    {"an attribute hides every element", "<Shop markup=\"3\"><companyname>Acme</companyname></Shop>", "Default Co", true, 3, true},
    {"number at the start", "<Shop><markup>12.5abc</markup></Shop>", "Default Co", true, 12.5, true},
    {"no number is 0", "<Shop><markup>abc</markup></Shop>", "Default Co", true, 0, true},
    {"date-time read", "<Shop><tracestarted>03/07/2025 02:15:09 PM</tracestarted></Shop>", "Default Co", true, 1.5, false},
    {"no date-time is empty", "<Shop><tracestarted>soon</tracestarted></Shop>", "Default Co", true, 1.5, true},
    {"empty text is an empty value", "<Shop><companyname/></Shop>", "", true, 1.5, true},
};

TEST_F(OptionsMgrTest, ReaderRules)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        write(userFile(), c.file);
        Settings parent;
        // Set before the start, as a mark to recognise if the reader leaves the property alone.
        parent.tTraceStarted = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
        RecordingMgr mgr;
        // The markup is in the user list and the global list is empty, so no second file can
        // change the value under test.
        ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName,lConfirmDeletes,nMarkup,tTraceStarted"), true,
                          false, QString()));
        EXPECT_EQ(parent.cCompanyName, QString::fromUtf8(c.company));
        EXPECT_EQ(parent.lConfirmDeletes, c.confirm);
        EXPECT_DOUBLE_EQ(parent.nMarkup, c.markup);
        // A date-time element the file lacks leaves the property as it was
        // (the parent's own value, not a default).
        if (std::string_view(c.file).find("tracestarted") == std::string_view::npos)
            EXPECT_EQ(parent.tTraceStarted, QDateTime(QDate(2020, 1, 1), QTime(8, 0)));
        else
            EXPECT_EQ(!parent.tTraceStarted.isValid(), c.emptyTime);
    }
}

TEST_F(OptionsMgrTest, ScrambledFilesAreDetectedAndRead)
{
    // Written by another workstation with the scramble on; this manager
    // has it off and still reads it.
    const std::string xml = "<Shop><companyname>Hidden Co</companyname></Shop>";
    // Scrambled with the text "Shop", which start also sets as the manager's key.
    write(userFile(), QByteArray::fromStdString(bkCast().encrypt(xml, "Shop")));
    Settings parent;
    RecordingMgr mgr;
    ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName"), true, false, QString()));
    EXPECT_EQ(parent.cCompanyName, QStringLiteral("Hidden Co"));

    // Written scrambled and read back by a manager of its own.
    mgr.setProperty("lEncrypt", true);
    parent.cCompanyName = QStringLiteral("Scrambled Co");
    ASSERT_TRUE(mgr.save());
    const QByteArray text = read(userFile());
    // Plain XML is recognised by having both signs. If a scrambled file held both, the reader
    // would take it for plain and fail to parse it.
    EXPECT_FALSE(text.contains('<') && text.contains('>'));
    EXPECT_FALSE(text.contains("Scrambled"));
    Settings again;
    RecordingMgr reader;
    // Started with the scramble off, so the reader has to detect the form from the file's content.
    ASSERT_TRUE(start(reader, again, QStringLiteral("cCompanyName"), true, false, QString()));
    EXPECT_EQ(again.cCompanyName, QStringLiteral("Scrambled Co"));
}

// The text is a byte array, since scrambled content need not be valid UTF-8.
struct BrokenCase {
    const char* name;
    QByteArray text;
};

// Three company names keep the sources apart: "Stored Co" is what the file held, "Edited Co" is
// the parent's unsaved change, and "Default Co" would show that defaults had crept in.
TEST_F(OptionsMgrTest, UnreadableFileKeepsTheValuesInUseAndSaysSo)
{
    // The third text has no '>' and so counts as scrambled; descrambling it yields no XML. The
    // last one descrambles properly, to words without markup.
    const BrokenCase cases[] = {
        {"cut off", "<Shop><companyname>Acme</companyname><confirmdel"},
        {"empty", ""},
        {"'<' without '>' is descrambled", "<Shop"},
        {"descrambles to no XML", QByteArray::fromStdString(bkCast().encrypt("no markup here", "Shop"))},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        write(userFile(), "<Shop><companyname>Stored Co</companyname><confirmdeletes>N</confirmdeletes></Shop>");
        Settings parent;
        RecordingMgr mgr;
        ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName,lConfirmDeletes"), true, false, QString()));
        ASSERT_EQ(parent.cCompanyName, QStringLiteral("Stored Co"));
        parent.cCompanyName = QStringLiteral("Edited Co");
        services.traces.clear();

        write(userFile(), c.text);
        EXPECT_FALSE(mgr.load(QStringLiteral("user")));
        EXPECT_EQ(parent.cCompanyName, QStringLiteral("Edited Co"));
        // The good file said N and the default is true, so false proves that the defaults were not
        // set.
        EXPECT_FALSE(parent.lConfirmDeletes);
        // The holder keeps the last values read from the file, apart from the parent's edits; a
        // failed load must touch neither.
        EXPECT_EQ(mgr.oPrefsUser()->property("cCompanyName").toString(), QStringLiteral("Stored Co"));
        EXPECT_TRUE(mgr.cErrorText().contains(QStringLiteral("cannot be read"))) << mgr.cErrorText().toStdString();
        // The same text has to go to the trace, for a caller that ignores the result of load.
        EXPECT_TRUE(services.traces.contains(mgr.cErrorText()));
        EXPECT_EQ(read(userFile()), c.text) << "the file is not rewritten by a load";
    }
}

// A global file that cannot be read at start leaves the defaults in use:
// saving them would reset every workstation of the installation.
TEST_F(OptionsMgrTest, UnreadableFileIsNotSavedOver)
{
    const BrokenCase cases[] = {
        {"cut off", "<Shop><markup>2.75</markup><mark"},
        {"random bytes", "\x8f\x01\xfe random"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        write(globalFile(), c.text);
        Settings parent;
        RecordingMgr mgr;
        // A start with an unreadable global file succeeds, so the application can run on defaults.
        ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName")));
        ASSERT_EQ(parent.nMarkup, 1.5);
        // A save of both scopes reports failure when one file is blocked. Saved by itself, the
        // user scope goes through.
        EXPECT_FALSE(mgr.save());
        EXPECT_TRUE(mgr.cErrorText().contains(QDir::toNativeSeparators(globalFile()))) << mgr.cErrorText().toStdString();
        EXPECT_EQ(read(globalFile()), c.text);
        EXPECT_FALSE(mgr.save(QStringLiteral("Global")));
        EXPECT_TRUE(mgr.save(QStringLiteral("User")));

        // Read again once mended, it is saved as usual.
        write(globalFile(), "<Shop><markup>2.75</markup></Shop>");
        // Reading the mended file lifts the block and brings 2.75 into use, which the following
        // save must keep.
        ASSERT_TRUE(mgr.load(QStringLiteral("Global")));
        EXPECT_TRUE(mgr.save());
        EXPECT_TRUE(read(globalFile()).contains("<markup>2.75</markup>"));

        // Removed on purpose, it is written anew.
        write(globalFile(), c.text);
        EXPECT_FALSE(mgr.load(QStringLiteral("Global")));
        // With the file gone there is nothing to protect, so the save writes 2.75, the value of
        // the last good load, and not the default of 1.5.
        QFile::remove(globalFile());
        EXPECT_TRUE(mgr.save());
        EXPECT_TRUE(read(globalFile()).contains("<markup>2.75</markup>")) << "the values in use";
    }
}

// Unlike at the start, a file missing at a later load is not written anew. The load reports
// success, marks a first run and leaves the parent alone.
TEST_F(OptionsMgrTest, MissingFileAtLaterLoadSetsFirstRunAndKeepsValues)
{
    Settings parent;
    RecordingMgr mgr;
    ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName")));
    QFile::remove(userFile());
    EXPECT_TRUE(mgr.load(QStringLiteral("USER")));
    EXPECT_TRUE(mgr.lFirstRun());
    EXPECT_EQ(parent.cCompanyName, QStringLiteral("Default Co"));
    EXPECT_FALSE(QFile::exists(userFile()));
}

// A scope without options has no holder, so oPrefsUser gives null and callers must check for that.
// Saving such a scope counts as done, yet writes nothing.
TEST_F(OptionsMgrTest, EmptyListMeansNoHolderAndNoFile)
{
    Settings parent;
    RecordingMgr mgr;
    ASSERT_TRUE(start(mgr, parent, QString()));
    EXPECT_EQ(mgr.oPrefsUser(), nullptr);
    ASSERT_TRUE(mgr.save(QStringLiteral("User")));
    EXPECT_FALSE(QFile::exists(userFile()));
    EXPECT_TRUE(QFile::exists(globalFile()));
}

TEST_F(OptionsMgrTest, InitRefusesWithoutParentOrFile)
{
    bkOptionsMgr orphan;
    // Without a parent init refuses at once, so the empty callback does not matter.
    EXPECT_FALSE(orphan.init(nullptr, {}));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.at(0).endsWith(QStringLiteral("\nReference to parent must be passed.")));

    Settings parent;
    bkOptionsMgr noFile;
    // Settings has no application name from which file names could be made, and the callback gives
    // none, so init has to refuse.
    EXPECT_FALSE(noFile.init(&parent, [](bkOptionsMgr& m) {
        m.setProperty("cOptionsListUser", QStringLiteral("cCompanyName"));
        m.setProperty("cXMLHeader", QStringLiteral("<Shop/>"));
    }));
    // The list still holds the message of the first refusal, hence two.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages.at(1).endsWith(QStringLiteral("\nNo prefs file specified.")));
}

// The application object: files, root and key follow from its name.
class App : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cAppName MEMBER cAppName)
    Q_PROPERTY(QString cCompanyName MEMBER cCompanyName)

public:
    Q_INVOKABLE QString getAppHome() const { return home; }
    // The blank is deliberate: file names and key keep it, but an XML element name cannot contain
    // one, so the root becomes MyShop.
    QString cAppName = QStringLiteral("My Shop");
    QString cCompanyName = QStringLiteral("Mine");
    QString home;
};

TEST_F(OptionsMgrTest, FilesFollowTheApplicationName)
{
    App app;
    // The home folder must be known before init, which builds the user file's path from it.
    app.home = path(QString());
    bkOptionsMgr mgr;
    ASSERT_TRUE(mgr.init(&app, [](bkOptionsMgr& m) { m.setProperty("cOptionsListUser", QStringLiteral("cCompanyName")); }));
    EXPECT_EQ(mgr.cPrefsFileUser(), path(QStringLiteral("My Shop.xml")));
    // The global file gets just a name, without the home folder in front.
    EXPECT_EQ(mgr.cPrefsFileGlobal(), QStringLiteral("My ShopGlobal.xml"));
    EXPECT_EQ(mgr.cXMLHeader(), QStringLiteral("<MyShop/>"));
    EXPECT_EQ(mgr.property("cEncryptKey").toString(), QStringLiteral("My Shop"));
    EXPECT_TRUE(read(mgr.cPrefsFileUser()).contains("<MyShop>"));
}

TEST_F(OptionsMgrTest, FaultsAreRunTimeErrors)
{
    Settings parent;
    RecordingMgr mgr;
    ASSERT_TRUE(start(mgr, parent, QStringLiteral("cCompanyName")));
    // A scope other than the user's or the global one is the caller's mistake and raises an error
    // instead of returning false.
    EXPECT_EQ(bk::test::errorNumber([&] { mgr.load(QStringLiteral("Shared")); }), bk::err::InvalidArgument);

    // A save that cannot be written leaves the earlier file whole.
    const QByteArray before = read(userFile());
    // The folder is never made, so the write has to fail.
    mgr.setProperty("cPrefsFileUser", path(QStringLiteral("missing/Shop.xml")));
    EXPECT_EQ(bk::test::errorNumber([&] { mgr.save(QStringLiteral("User")); }), bk::err::FileAccessDenied);
    EXPECT_EQ(read(userFile()), before);
}

} // namespace

#include "bkOptionsMgrTest.moc"
