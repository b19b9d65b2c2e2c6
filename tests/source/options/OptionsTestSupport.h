/*
 * Surrounds the options dialog with recording collaborators that write to one call list, so a test
 * can check in which order things are saved, loaded, started and reopened. OptionsTest publishes
 * them under global names or on the application object, and registers factory makers for those
 * made by class name. A test sets values on the application object, calls open() to store them and
 * show the dialog, and then goes through visit() and control(). The list and the installed
 * services outlast a single test, so SetUp and TearDown have to put them in order.
 */
#pragma once

// The options dialog's tests: a catalogue on the native back end, an
// application object whose XML settings a real options manager keeps in a
// temporary folder, stand-in profiles, feed settings, data manager and
// system groups that record what the dialog asks of them, and an
// application whose messages are recorded.

#include "AppServices.h"
#include "ControlKit.h"
#include "Globals.h"
#include "NativeCatalog.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkOptionsMgr.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkwOptions.h"
#include "bkwSystemOptions.h"
#include "registerClasses.h"
#include "registerOptionsClasses.h"
#include "registerUiClasses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

namespace optionstest {

// Every call the dialog makes on the stores, in order.
inline QStringList& calls()
{
    // A static inside an inline function is one object for the whole program, so each source file
    // that includes this header sees the same list.
    static QStringList c;
    return c;
}

class RecordingServices : public bk::AppServices {
public:
    // An empty text is not recorded. Wait notices go to statuses, so a test can check messages
    // without progress texts in between.
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        if (!text.isEmpty()) (waitNotice ? statuses : messages) << text;
        return 1;
    }
    // Answers at once and with the same value for every box, so no test stops at a question.
    int messageBox(const QString& text, const QString&, int, int) override
    {
        messages << text;
        return 1;
    }
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList messages, statuses, traces;
};

// A settings store that records its saves and loads under its name.
class RecordingStore : public QObject {
    Q_OBJECT
public:
    // The name becomes the prefix of each entry: a store named json records json.save and
    // json.load.
    explicit RecordingStore(QString name, QObject* parent = nullptr) : QObject(parent), m_store(std::move(name)) {}
    Q_INVOKABLE bool save()
    {
        calls() << m_store + QStringLiteral(".save");
        return true;
    }
    Q_INVOKABLE bool load()
    {
        calls() << m_store + QStringLiteral(".load");
        return true;
    }

private:
    QString m_store;
};

// A profile of a web store or back office: its options manager records,
// its settings are dynamic properties.
class StandInProfile : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* oOptionsMgr READ oOptionsMgr)
public:
    bool init(const QVariantList& = {}) { return true; }
    Q_INVOKABLE void start() { calls() << m_key + QStringLiteral(".start"); }
    QObject* oOptionsMgr() { return m_store; }
    // Has to be called before the options manager is read, which is null until then. A second call
    // deletes the old store, so a pointer taken from oOptionsMgr() earlier is no longer valid.
    void setKey(const QString& key)
    {
        m_key = key;
        delete m_store;
        m_store = new RecordingStore(key, this);
    }
    QString key() const { return m_key; }

private:
    QString m_key;
    RecordingStore* m_store = nullptr;
};

// The merchant-feed settings with every property the page binds.
class StandInFeeds : public RecordingStore {
    Q_OBJECT
public:
    StandInFeeds() : RecordingStore(QStringLiteral("feeds"))
    {
        // Builds the names from the feed, such as lGoogleFeedEnabled, nMicrosoftPort and
        // cGoogleUsername. A dynamic property that was never set reads as an invalid variant, so
        // each one gets a value of its proper type here.
        for (const char* feed : {"Google", "Microsoft"}) {
            const QString f = QString::fromLatin1(feed);
            setProperty(("l" + f + "FeedEnabled").toLatin1(), false);
            setProperty(("n" + f + "Port").toLatin1(), 19321);
            for (const char* p : {"ServerAddress", "Username", "Password", "FeedTitle", "FeedFilename", "StorefrontURL"})
                setProperty(("c" + f + QString::fromLatin1(p)).toLatin1(), QString());
        }
        setProperty("lGoogleItemGroupIDAllProducts", false);
        setProperty("lGoogleIncFamImagesWithMember", false);
        setProperty("cFacebookSheetID", QString());
        setProperty("lFacebookFeedEnabled", false);
    }
    bool init(const QVariantList& = {}) { return true; }
};

// A group of one system, standing in for the groups not built here.
class StandInBackOfficeGroup : public bkwBackOfficeOptions {
    Q_OBJECT
public:
    // Records the class name the factory was asked for, since this one class serves several
    // systems; an entry reads bkwBackOfficeARSOptions.clearOptions.
    void clearOptions() override { calls() << objectNameAtMake + QStringLiteral(".clearOptions"); }
    bool save() override
    {
        calls() << objectNameAtMake + QStringLiteral(".save");
        return true;
    }
    // Filled in by the factory's maker right after construction; until then the entries would have
    // no name in front.
    QString objectNameAtMake;
};

// Registered under a single class name, so its entry can be a fixed text.
class StandInWebGroup : public bkwWebOptions {
    Q_OBJECT
public:
    bool save() override
    {
        calls() << QStringLiteral("webGroup.save");
        return true;
    }
};

// The data manager: reopens the catalogue it was made for, and a file
// named to it only when that file exists.
class StandInData : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lDatabaseOpened MEMBER lDatabaseOpened)
    Q_PROPERTY(QString cDatabase MEMBER cDatabase)
    Q_PROPERTY(QString cErrorText MEMBER cErrorText)
public:
    Q_INVOKABLE bool closeDatabase(const QVariant& = {})
    {
        calls() << QStringLiteral("data.close");
        lDatabaseOpened = false;
        return true;
    }
    // Returns nothing: the outcome is read from lDatabaseOpened and cErrorText. An empty cDatabase
    // counts as opened, while the name of a file that does not exist leaves the database closed
    // with an error text. A later success clears that text.
    Q_INVOKABLE void openDatabase(bool = false)
    {
        calls() << QStringLiteral("data.open");
        lDatabaseOpened = cDatabase.isEmpty() || QFile::exists(cDatabase);
        cErrorText = lDatabaseOpened ? QString() : QStringLiteral("The catalogue could not be opened.");
    }
    // Starts as opened, as if the application had already opened its catalogue.
    bool lDatabaseOpened = true;
    QString cDatabase;
    QString cErrorText;
};

// Puts its refresh into the shared list, so its place among the saves and the reopening can be
// checked.
class MainWindow : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void refresh() { calls() << QStringLiteral("main.refresh"); }
};

// Both features start switched on; a test can turn either off through the member.
class RemoteConfig : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lDropShipEnabled MEMBER lDropShipEnabled)
    Q_PROPERTY(bool lMerchantCenterFeedsEnabled MEMBER lMerchantCenterFeedsEnabled)
public:
    bool lDropShipEnabled = true;
    bool lMerchantCenterFeedsEnabled = true;
};

// The application's XML store records its reads; its saves show in the files.
class RecordingOptionsMgr : public bkOptionsMgr {
    Q_OBJECT
protected:
    // The mode is added to the entry, so loads of different modes can be told apart.
    void afterLoadOptions(const QString& mode) override { calls() << QStringLiteral("app.load") + mode; }
};

// The application object's settings that the dialog and its pages bind.
inline const std::vector<std::pair<const char*, QVariant>>& appDefaults()
{
    // The application object is a plain QObject and has just the properties it is given. Each
    // value therefore also fixes the type a bound control meets: bool, int or string.
    static const std::vector<std::pair<const char*, QVariant>> d{
        {"cCompanyName", QString()}, {"cHomeState", QString()}, {"cWebApp", QStringLiteral("BigCommerce")},
        {"cPOSSystem", QString()}, {"cPOSsku", QString()}, {"cSalesTaxSKU", QStringLiteral("WebTax")},
        {"cDatabase", QString()}, {"cResizedImagesFolder", QString()}, {"cSourceImagesFolder", QString()},
        {"cTicketEmail", QString()}, {"cMatchProductsBy", QStringLiteral("Sku")}, {"cFamilyPriceType", QStringLiteral("LOWEST")},
        {"cDoNotEscape", QString()}, {"cPOSDataPath", QString()}, {"cQBFileName", QString()},
        {"lMaximizeAtStartup", false}, {"lUseSSL", false}, {"lShowConfigInTitleBar", false}, {"lTraceEnabled", false},
        {"lTraceVerbose", false}, {"lShowSyncAll", false}, {"lBenchmarkLog", false}, {"lAudit", false},
        {"lAddProductsInactive", false}, {"lAutoLinkFamilies", false}, {"lSyncTaxAsLineItem", false},
        {"lUseStateSpecificSalesTaxSKU", false}, {"lSyncCategoriesFromPOS", true}, {"lSyncOEMsFromPOS", true},
        {"lAutoMaintainFamilyPrice", false}, {"lPromptForFamilies", true}, {"lAddSingleValueOptions", false},
        {"lAutoPurge", false}, {"lUnFeatureOutOfStock", false}, {"lResizeImages", false}, {"lMaintainAspectRatio", false},
        {"lForceImageResize", false}, {"lStandardizeImageRatios", false}, {"lAllowThumbnailSelect", false},
        {"lSyncCustomers", false}, {"lAutoProperCaseProductName", true},
        {"nMessageTimeout", 0}, {"nBenchmarkVerbosity", 0}, {"nFamilyPrompts", 3}, {"nAutoPurgeDays", 90},
        {"nMaxPhotoWidth", 400}, {"nMaxPhotoHeight", 400}, {"nMaxZoomWidth", 1280}, {"nMaxZoomHeight", 1280},
        {"nMaxCatPhotoWidth", 400}, {"nMaxCatPhotoHeight", 400}, {"nMaxLogoWidth", 250}, {"nMaxLogoHeight", 250},
    };
    return d;
}

class OptionsTest : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        catalogtest::CatalogBase::SetUp();
        calls().clear();
        // Takes the waiting out of the interface's pauses; TearDown sets the scale back to 1.
        bk::ui::setPauseScale(0);
        bk::core::registerClasses();
        bk::ui::registerClasses();
        bk::options::registerClasses();
        // Comes after the real classes, because a later registration under the same name takes the
        // place of the earlier one.
        registerStandIns();
        bk::AppServices::install(&services);
        for (const auto& [name, value] : appDefaults()) app.setProperty(name, value);
        // The catalogue's tables find their database through the application.
        app.setProperty("cDatabase", QString::fromStdString(path));
        const QString folder = QString::fromStdString(dir.file("settings"));
        QDir().mkpath(folder);
        // The lists decide which file a setting belongs to: cDatabase goes with user.xml and
        // cCompanyName with global.xml. A setting named in neither, such as cHomeState, has just
        // the value set on the application object. The folder is captured by value.
        appOptions.init(&app, [folder](bkOptionsMgr& m) {
            m.setProperty("cOptionsListUser", QStringLiteral("cDatabase,lTraceEnabled,lTraceVerbose,cTicketEmail"));
            m.setProperty("cPrefsFileUser", folder + QStringLiteral("/user.xml"));
            m.setProperty("cOptionsListGlobal",
                          QStringLiteral("cCompanyName,cWebApp,cPOSSystem,lAutoLinkFamilies,lSyncCategoriesFromPOS,nMessageTimeout"));
            m.setProperty("cPrefsFileGlobal", folder + QStringLiteral("/global.xml"));
            m.setProperty("cXMLHeader", QStringLiteral("<Wexmora/>"));
        });
        app.setProperty("oOptionsMgr", bk::QObjectAdapter::fromObject(&appOptions));
        app.setProperty("oOptionsJSON", bk::QObjectAdapter::fromObject(&appJSON));
        app.setProperty("oAppMainForm", bk::QObjectAdapter::fromObject(&mainWindow));
        setProfile("oWebApp", QStringLiteral("webBigCommerce"));
        setProfile("oBackOfficeApp", QStringLiteral("backOfficeQuickBooks"));
        m_globals.push_back(std::make_unique<bk::GlobalScope>("oApp", bk::QObjectAdapter::wrap(&app)));
        m_globals.push_back(std::make_unique<bk::GlobalScope>("oData", bk::QObjectAdapter::wrap(&data)));
        m_globals.push_back(std::make_unique<bk::GlobalScope>("oRemoteConfig", bk::QObjectAdapter::wrap(&remote)));
        m_globals.push_back(std::make_unique<bk::GlobalScope>("oConfigDropShip", bk::QObjectAdapter::wrap(&dropShip)));
        dropShip.setProperty("oOptionsMgr", bk::QObjectAdapter::fromObject(&dropShipStore));
        for (const auto& [name, value] : std::vector<std::pair<const char*, QVariant>>{
                 {"lCreateAsActive", false}, {"cTextTemplatePosition", QStringLiteral("BOTTOM")}, {"nThresholdPercentage", 50},
                 {"lSpecsAsWarranty", false}, {"cCreateSpecsAs", QStringLiteral("Table")},
                 {"cAvailabilityDescription", QString()}, {"cAvailabilityDescFirearms", QString()}})
            dropShip.setProperty(name, value);
        // Cleared a second time, so that anything recorded while the fixture was being built does
        // not show up in a test's list.
        calls().clear();
    }
    void TearDown() override
    {
        // The dialog goes first, while the globals and services it may use are still there. The
        // guarded pointer is null if the dialog is already gone, and deleting null does nothing.
        delete dialog.data();
        // Objects marked with deleteLater are destroyed now; no event loop runs here that would do
        // it, and after this point the globals disappear.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        while (!m_globals.empty()) m_globals.pop_back();
        // The profiles can be freed now that no global names them. The globals were popped from
        // the back, so a name that was set twice is unwound in the reverse order.
        profiles.clear();
        bk::AppServices::install(nullptr);
        bk::ui::setPauseScale(1);
        catalogtest::CatalogBase::TearDown();
    }

    // A started profile under the public name, as the application keeps one.
    void setProfile(const char* global, const QString& key)
    {
        // May be called again during a test to switch systems: the new global is laid over the old
        // one, and the earlier profile stays alive because its own scope still exists.
        auto* p = new StandInProfile();
        p->setKey(key);
        // The fixture owns the profile from here; the global wraps the bare pointer.
        profiles.emplace_back(p);
        m_globals.push_back(std::make_unique<bk::GlobalScope>(global, bk::QObjectAdapter::wrap(p)));
    }
    // Looks the name up at the time of the call, so it answers the object behind the name now,
    // which need not be the one SetUp made.
    static QObject* profile(const char* global) { return bk::QObjectAdapter::globalObject(global); }

    // The settings set so far are the stored ones: the dialog reloads them.
    bkwOptions& open()
    {
        appOptions.save();
        QObject* made = bkObjectFactory::instance().make(QStringLiteral("bkwOptions"));
        // Kept in a guarded pointer, so the fixture notices when the dialog is deleted during a
        // test.
        dialog = qobject_cast<bkwOptions*>(made);
        EXPECT_TRUE(dialog) << "the dialog was not made";
        // The qualified call runs the plain show of QWidget, whatever the dialog's own classes
        // declare under that name.
        dialog->QWidget::show();
        // Lets the work queued by showing the window finish before the test looks at it.
        QCoreApplication::processEvents();
        return *dialog;
    }
    // Activates the page of the caption and answers it.
    bkPage* visit(const QString& caption)
    {
        bkPage* page = dialog->pageOf(caption);
        EXPECT_TRUE(page) << caption.toStdString();
        // A caption that is not found has already been recorded as a failure; the null lets the
        // caller stop there.
        if (!page) return nullptr;
        dialog->pageFrame()->setCurrentWidget(page);
        // Events triggered by the change of page are handled before the page is handed back.
        QCoreApplication::processEvents();
        return page;
    }
    // Searches the whole tree below the dialog by object name. With a type given, a control of
    // that name but of another type is not found; the answer is then null and the test is marked
    // as failed.
    template <typename T = QWidget>
    T* control(const QString& name) const
    {
        T* found = dialog->findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // The window drawn offscreen into the screenshots folder.
    static void screenshot(QWidget* w, const QString& name)
    {
        // The folder macro has to be a string literal, because it is joined with the text after it
        // at compile time.
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        QCoreApplication::processEvents();
        // An image of the same name is overwritten, so each screenshot needs a name of its own.
        EXPECT_TRUE(w->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    RecordingServices services;
    QObject app;
    RecordingOptionsMgr appOptions;
    RecordingStore appJSON{QStringLiteral("json")};
    MainWindow mainWindow;
    StandInData data;
    RemoteConfig remote;
    QObject dropShip;
    RecordingStore dropShipStore{QStringLiteral("dropShip")};
    std::vector<std::unique_ptr<StandInProfile>> profiles;
    // Empty until open() is called, and visit() and control() go through it, so open() has to come
    // first.
    QPointer<bkwOptions> dialog;

private:
    static void registerStandIns()
    {
        // The profiles by the classes the shipped lookup names for their keys.
        const std::pair<const char*, const char*> profileClasses[] = {
            {"bkwWebBigCommerce", "webBigCommerce"},   {"wxWebShopify", "webShopify"},
            {"wxWebB2BWave", "webB2BWave"},            {"bkwBackOfficeQuickBooks", "backOfficeQuickBooks"},
            {"bkwBackOfficeQuickBooksPOS", "backOfficeQuickBooksPOS"}, {"bkwBackOfficeKeystroke", "backOfficeKeystroke"},
            {"bkwBackOfficeAxis", "backOfficeAXiS"},   {"bkwBackOfficeARS", "backOfficeARS"},
            {"wxBackOfficeCelerant", "backOfficeCelerant"}, {"wxBackOfficeQBO", "backOfficeQBO"},
            {"bkwBackOfficeAscend", "backOfficeAscend"},
        };
        for (const auto& [cls, key] : profileClasses) {
            const QString k = QString::fromLatin1(key);
            // The key is captured by value, because the maker runs long after the loop has ended.
            // Each call makes a new profile without a parent.
            bkObjectFactory::registerClass(QString::fromLatin1(cls), [k](const QVariantList&) -> QObject* {
                auto* p = new StandInProfile();
                p->setKey(k);
                return p;
            });
        }
        bkObjectFactory::registerClass(QStringLiteral("wxOptionsMerchantCenterFeeds"),
                                       [](const QVariantList&) -> QObject* { return new StandInFeeds(); });
        for (const char* system : {"ARS", "QuickBooks", "QuickBooksPOS", "Keystroke", "Axis"}) {
            // ARS becomes bkwBackOfficeARSOptions. The name serves both as the registered class
            // and as the prefix of the group's entries.
            const QString cls = QStringLiteral("bkwBackOffice") + QString::fromLatin1(system) + QStringLiteral("Options");
            bkObjectFactory::registerClass(cls, [cls](const QVariantList&) -> QObject* {
                auto* g = new StandInBackOfficeGroup();
                g->objectNameAtMake = cls;
                return g;
            });
        }
        // Under the class the lookup names: these tests watch the order of the saves.
        bkObjectFactory::registerClass(QStringLiteral("bkwWebOptBigCommerce"),
                                       [](const QVariantList&) -> QObject* { return new StandInWebGroup(); });
    }

    // Emptied by hand in TearDown, because a vector does not promise to destroy its elements last
    // to first. It is declared after the objects it wraps, so it would also be destroyed before
    // them.
    std::vector<std::unique_ptr<bk::GlobalScope>> m_globals;
};

} // namespace optionstest
