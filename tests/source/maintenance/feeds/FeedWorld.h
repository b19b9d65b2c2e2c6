/*
 * Sets up what a feed job needs to run inside a test and collects what the run leaves behind.
 * FeedWorld is a template over its catalogue fixture, so the same rows serve whichever base it is
 * given. A test adds rows, calls settings() and then run(), which works on a fresh job and copies
 * the outcome into the fixture before the job is released. The services are installed from SetUp
 * to TearDown; their lists keep growing from run to run, whereas the progress list starts anew
 * with each.
 */
#pragma once

// The feed jobs over a small catalogue on either back end: the services
// with a temporary global path that record the system log and messages,
// the feed settings written before each run, and helpers that add rows.

#include "AppServices.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkwMaintGoogleFeed.h"
#include "bkwMaintMicrosoftFeed.h"
#include "registerClasses.h"
#include "registerMaintenanceClasses.h"
#include "registerWebApiClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace feedtest {

// Stands in for the application's services and keeps texts in lists instead of showing or storing
// them. Nothing here empties the lists, so a test that runs several jobs clears them itself
// between runs.
class FeedServices : public bk::AppServices {
public:
    void sysLogMessage(const QString& text) override { sysLog << text; }
    // Answers 1 at once, so a job that posts a message never waits for a user. The type goes in
    // front of the text: type 16 with "No file" is kept as "16: No file".
    int postMessage(const QString& text, bool, int type, int, bool) override
    {
        messages << QString::number(type) + QStringLiteral(": ") + text;
        return 1;
    }
    void logMessage(const QString& message, const QString&) override { appLog << message; }
    // Trace output is dropped, so a test cannot check it.
    void trace(const QString&, const QString&, bool, bool) override {}
    QStringList sysLog, messages, appLog;
};

using Setting = std::pair<const char*, QVariant>;

// The catalogue fixture (native or server) with what the feed jobs read.
template <class Catalog>
class FeedWorld : public Catalog {
protected:
    // Order matters: the base fixture comes first because it makes the objects that the last lines
    // write to, and the services get their paths before they are installed.
    void SetUp() override
    {
        Catalog::SetUp();
        // A skip or fatal failure in the base only ends the base's own SetUp, so it has to be
        // asked for here before its objects are used.
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("global/scripts"));
        // The trailing slash survives filePath(), so the path can be joined with a file name
        // directly.
        services.setGlobalPath(root(QStringLiteral("global/")));
        services.setAppHome(root(QStringLiteral("home/")));
        services.setCompanyName(QStringLiteral("Parks Outdoors"));
        bk::AppServices::install(&services);
        bk::core::registerClasses();
        bk::webapi::registerClasses();
        bk::maintenance::registerClasses();
        this->oApp->set("cXMLPath", bk::Value(root(QStringLiteral("logs/")).toStdString()));
        this->oApp->set("cMatchProductsBy", bk::Value("SKU"));
        this->oWebApp->set("cStoreFrontURL", bk::Value("https://shop.example"));
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, and GoogleTest makes a new
        // fixture for each test, so it must be taken back before this one goes. TearDown also runs
        // after a skipped SetUp, when nothing of this fixture was installed yet.
        bk::AppServices::install(nullptr);
        Catalog::TearDown();
    }

    QString root(const QString& name) const { return QDir(m_root.path()).filePath(name); }
    QString scripts(const QString& name) const { return root(QStringLiteral("global/scripts/") + name); }

    // The feed settings file as an earlier save left it: the defaults, an
    // upload server that refuses at once, then the given values.
    void settings(const std::vector<Setting>& values)
    {
        // The values go through the options object and its own save, so the file has the form the
        // object itself writes.
        QObject* o = bkObjectFactory::instance().make(QStringLiteral("wxOptionsMerchantCenterFeeds"));
        // A fatal assertion leaves only this function; the calling test goes on.
        ASSERT_NE(o, nullptr);
        for (const char* server : {"cGoogleServerAddress", "cMicrosoftServerAddress"})
            bk::QObjectAdapter::writeProperty(o, server, QStringLiteral("127.0.0.1"));
        for (const char* port : {"nGooglePort", "nMicrosoftPort"}) bk::QObjectAdapter::writeProperty(o, port, 1);
        // Written last, so a test can replace the server and port set above. Of two entries with
        // the same name the later one stays.
        for (const auto& [name, value] : values) bk::QObjectAdapter::writeProperty(o, name, value);
        // The check tells that a save method taking a QString was found and called, not that the
        // file was written.
        EXPECT_TRUE(QMetaObject::invokeMethod(o, "save", Q_ARG(QString, QString())));
        bk::MemberKit::release(o);
    }

    // One run of a fresh job, as the callers make it; the job's log and
    // outcome stay for the test.
    template <class Job = bkwMaintGoogleFeed>
    QDateTime run(const QString& knownHosts = {})
    {
        // The job type is a template argument, so the same steps serve any job that has these
        // members; the Google job is the default.
        auto* job = new Job();
        EXPECT_TRUE(job->init());
        // Set by name, so it also compiles for a job that does not declare the property; Qt then
        // keeps it as a dynamic one.
        job->setProperty("cKnownHostsFile", knownHosts);
        progress.clear();
        // Connected after init(), so progress reported during init() is not in the list. The texts
        // written here are what tests compare: a total of 7 is kept as "total 7".
        QObject::connect(job, &bkwMaint::progressReset, [this] { progress << "reset"; });
        QObject::connect(job, &bkwMaint::progressTotal, [this](qint64 n) { progress << "total " + QString::number(n); });
        QObject::connect(job, &bkwMaint::progressStatus, [this](const QString& t) { progress << t; });
        QObject::connect(job, &bkwMaint::progressUpdate, [this] { progress << "update"; });
        QObject::connect(job, &bkwMaint::progressHide, [this] { progress << "hide"; });
        const QDateTime done = job->doMaintenance(true, true);
        // Outcome and log path must be copied before the release below, after which the job may no
        // longer be touched.
        completion = job->property("cCompletionMessage").toString();
        logFile = job->cLogFile();
        bk::MemberKit::release(job);
        return done;
    }
    // Reads the log of the last run without the prefix of each line. A file that cannot be opened
    // gives an empty list, the same as an empty log.
    QStringList jobLog() const
    {
        QFile f(logFile);
        QStringList lines;
        if (!f.open(QIODevice::ReadOnly)) return lines;
        // Only the part up to the first "] " is cut: "[x] a] b" gives "a] b". A line without that
        // mark becomes an empty text but still counts as a line.
        for (const QString& l : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.section(QStringLiteral("] "), 1);
        return lines;
    }

    using Cols = std::vector<std::string>;
    using Vals = std::vector<bk::Value>;
    // The defaults first, each unless the caller gives that column.
    static void withDefaults(Cols& cols, Vals& values, const Cols& names, const Vals& defaults)
    {
        // Goes from the last default to the first, because each one is put at the front: names a,
        // b, c with b given by the caller end up as a, c, b. Names and defaults must have the same
        // length. The search minds letter case, so a caller has to spell a column as the default
        // does, or it would be in the list twice.
        for (std::size_t i = names.size(); i-- > 0;) {
            if (std::find(cols.begin(), cols.end(), names[i]) != cols.end()) continue;
            cols.insert(cols.begin(), names[i]);
            values.insert(values.begin(), defaults[i]);
        }
    }
    // Inserts one row and returns its key. Columns and values pair up by position.
    qint64 add(const std::string& table, Cols cols, Vals values)
    {
        // The server keeps the declared names in lower case, and the
        // insert quotes them.
        for (std::string& c : cols) std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
        this->insertRow(table, cols, values);
        // The highest key is that of the new row only as long as keys rise with every insert, so
        // rows should not be given keys of their own.
        return this->stored("select max(pk) from " + table).toInt();
    }
    // A product the feed selects unless the extra values say otherwise.
    qint64 product(const std::string& sku, Cols cols = {}, Vals values = {})
    {
        withDefaults(cols, values,
                     {"sku", "posPK", "name", "active", "googleInclude", "productNumber"},
                     {bk::Value(sku), bk::Value("BO-" + sku), bk::Value(sku), bk::Value(true), bk::Value(true),
                      bk::Value(int64_t(100 + m_next++))});
        // The counter above moves on even when the caller gives a product number. Products and
        // families share it: a product added first gets 100, a family added next 901.
        return add("product", cols, values);
    }
    qint64 family(const std::string& name, Cols cols = {}, Vals values = {})
    {
        withDefaults(cols, values, {"sku", "name", "active", "googleInclude", "productNumber"},
                     {bk::Value("F-" + name), bk::Value(name), bk::Value(true), bk::Value(true),
                      bk::Value(int64_t(900 + m_next++))});
        return add("family", cols, values);
    }
    // A member is a product row that points to its family, so it also gets the product defaults.
    // The variant goes into attributeID, and 0 makes a member without one.
    qint64 member(qint64 family, const std::string& sku, Cols cols = {}, Vals values = {}, int64_t variant = 7)
    {
        withDefaults(cols, values, {"fkFamily", "attributeID"}, {bk::Value(int64_t(family)), bk::Value(variant)});
        return product(sku, cols, values);
    }
    qint64 category(const std::string& name, qint64 parent, const std::string& google, const std::string& type,
                    bool restricted = false)
    {
        // The Bing category follows from the Google one: "Weapons" gives "Bing Weapons", and an
        // empty one stays empty, so a category lacks both or neither. Parent 0 stands for a
        // top-level category.
        return add("category2", {"name", "fkParent", "googleCategory", "googleType", "isRestricted", "bingCategory"},
                   {bk::Value(name), bk::Value(int64_t(parent)), bk::Value(google), bk::Value(type),
                    bk::Value(restricted), bk::Value(google.empty() ? std::string() : "Bing " + google)});
    }
    // The parent text says which table the key belongs to, since product and family keys can be
    // equal. Links are stored in the order of the calls, which matters where a product has
    // several.
    void link(const std::string& parent, qint64 pk, qint64 category)
    {
        add("catlink", {"parent", "fkParent", "fkCategory"},
            {bk::Value(parent), bk::Value(int64_t(pk)), bk::Value(int64_t(category))});
    }
    void photo(const std::string& parent, qint64 pk, const std::string& zoom, int ordinal, bool thumbnail)
    {
        add("photo", {"parent", "fk", "URLzoom", "ordinal", "useAsThumbnail"},
            {bk::Value(parent), bk::Value(int64_t(pk)), bk::Value(zoom), bk::Value(int64_t(ordinal)),
             bk::Value(thumbnail)});
    }

    // Every edge case of the selection and the rules, each on rows of its
    // own: what the feed keeps, what it drops and why.
    void edgeCaseCatalogue()
    {
        using V = bk::Value;
        const bk::Date release = bk::Date::fromYmd(2027, 1, 15);
        const qint64 apparel = category("Apparel", 0, "Apparel & Accessories", "Apparel");
        // Shirts has no Google category but its parent has one, so a product linked here needs the
        // step up to the parent. Misc below has none and no parent either.
        const qint64 shirts = category("Shirts", apparel, "", "Shirts");
        const qint64 weapons = category("Weapons", 0, "Weapons", "Restricted", true);
        const qint64 misc = category("Misc", 0, "", "Misc");
        const qint64 gear = category("Gear", 0, "Sporting Goods", "Gear");
        add("textTemplate", {"name", "text", "active"}, {V("Care"), V("<p>Air dry &amp; fold.</p>"), V(true)});

        // The fully filled row. Its sale price equals the base price, it is in stock although it
        // has a release date, and its description names the Care template, whose text holds markup
        // and an entity. The third photo repeats the first address in capitals with a query added.
        const qint64 tent = product(
            "TENT-1",
            {"name", "basePrice", "salePrice", "upc", "weight", "shippingCost", "googleStock", "preorderReleaseDate",
             "googleGender", "googleAgeGroup", "mpn", "oem", "url", "description", "warranty", "googleCategory"},
            {V("Tent!! Deluxe!"), V(bk::Currency::fromDouble(1234.5)), V(bk::Currency::fromDouble(1234.5)),
             V("012345678905"), V(2.5), V(bk::Currency::fromDouble(4.95)), V("in stock"), V(release), V("None"),
             V("adult"), V("TD-1"), V("Parks"), V("/tent-deluxe/"), V("Sleeps four. @templateCare@"), V("Two years."),
             V("Camping")});
        photo("PRODUCT", tent, "https://img.example/tent-1.jpg", 1, true);
        photo("PRODUCT", tent, "https://img.example/tent-2.jpg", 2, false);
        photo("PRODUCT", tent, "HTTPS://IMG.EXAMPLE/TENT-1.JPG?v=2", 3, false);

        // Zero price, zero weight and shipping excluded, so that a real zero can be told from a
        // missing value. The UPC has 12 digits and begins with 4, for which gtinOf() gives
        // nothing. It is a preorder without a release date, and its only photo is no thumbnail.
        const qint64 free = product("FREE-1",
                                    {"basePrice", "salePrice", "excludeFromShippingEnabled", "weight", "upc", "googleStock"},
                                    {V(bk::Currency::fromDouble(0)), V(bk::Currency::fromDouble(0)), V(true), V(0.0),
                                     V("412345678905"), V("preorder")});
        link("PRODUCT", free, shirts);
        photo("PRODUCT", free, "https://img.example/free-2.jpg", 2, false);

        // The counterpart of the row above: a preorder with its date. The 11-digit UPC gives no
        // GTIN, and "NONE" in capitals stands against the tent's "None".
        const qint64 pre = product("PRE-1",
                                   {"basePrice", "googleStock", "preorderReleaseDate", "googleGender", "googleAgeGroup",
                                    "upc", "googleShipping", "googleCategory"},
                                   {V(bk::Currency::fromDouble(19.99)), V("preorder"), V(release), V("male"), V("NONE"),
                                    V("12345678901"), V(bk::Currency::fromDouble(2.25)), V("Camping > Stoves")});
        // The restricted category is linked second here and first for REST-1, so both orders
        // occur, each on a product with a Google category of its own.
        link("PRODUCT", pre, gear);
        link("PRODUCT", pre, weapons);

        const qint64 restricted = product("REST-1", {"googleCategory", "basePrice"}, {V("Camping"), V(bk::Currency::fromDouble(5))});
        link("PRODUCT", restricted, weapons);
        link("PRODUCT", restricted, gear);
        const qint64 uncategorised = product("NOCAT-1", {"upc", "basePrice"}, {V("036000291452"), V(bk::Currency::fromDouble(5))});
        link("PRODUCT", uncategorised, misc);

        // Each of these four rows misses one condition: active, included, a product number other
        // than 0, a SKU. They all have a Google category, so a missing category cannot be what
        // keeps them out.
        product("OFF-1", {"active", "googleCategory"}, {V(false), V("Camping")});
        product("NOGOOGLE-1", {"googleInclude", "googleCategory"}, {V(false), V("Camping")});
        product("UNSYNCED-1", {"productNumber", "googleCategory"}, {V(int64_t(0)), V("Camping")});
        product("", {"googleCategory"}, {V("Camping")});

        // The two attribute names tell what the members' texts mean: the first is the colour, the
        // second the size, so Red and L below become colour Red and size L. The blanks around the
        // url are deliberate.
        const qint64 shirt = family("Shirt",
                                    {"googleAttribute1", "googleAttribute2", "googleCategory", "googleGender", "description",
                                     "url", "weight", "oem"},
                                    {V("Color"), V("Size"), V("Apparel & Accessories > Clothing > Shirts"), V("female"),
                                     V("Soft cotton."), V(" /shirt/ "), V(1.25), V("Parks")});
        photo("FAMILY", shirt, "https://img.example/shirt.jpg", 1, true);
        photo("FAMILY", shirt, "https://img.example/shirt-back.jpg", 2, false);
        // The member's weight of 9.0 and the family's 1.25 differ, so the output shows which one
        // was taken under useFamilyShippingMetrics.
        member(shirt, "SHIRT-L-RED",
               {"attributeText1", "attributeText2", "basePrice", "salePrice", "googleShipping", "useFamilyShippingMetrics",
                "weight", "upc", "googleStock"},
               {V("Red"), V("L"), V(bk::Currency::fromDouble(19.99)), V(bk::Currency::fromDouble(15)),
                V(bk::Currency::fromDouble(3.5)), V(true), V(9.0), V("0123456789012"), V("in stock")});
        // Uses its own weight and names a picture by file name only, the case in which
        // memberImage() builds the address from the SKU.
        member(shirt, "SHIRT-M-BLUE",
               {"attributeText1", "attributeText2", "basePrice", "photoImageSource", "weight"},
               {V("Blue"), V("M"), V(bk::Currency::fromDouble(19.99)), V("blue.jpg"), V(0.8)});
        member(shirt, "SHIRT-S-GREEN", {"attributeText1", "attributeText2"}, {V("Green"), V("S")}, 0);
        // The member itself is active and included; only its family is switched off.
        const qint64 hidden = family("Hidden", {"active", "googleCategory"}, {V(false), V("Camping")});
        member(hidden, "HIDDEN-1");
    }

    FeedServices services;
    // The job's progress events of the last run, in order.
    QStringList progress;
    QString completion;
    QString logFile;

private:
    // Removed with its contents when the fixture is destroyed, so files a test wants to look at
    // must be read before that.
    QTemporaryDir m_root;
    int m_next = 0;
};

} // namespace feedtest
