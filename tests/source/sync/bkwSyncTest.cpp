/*
 * Drives the bkwSync engine through its public calls and judges it by what it leaves behind: log
 * rows, signals, plug-in calls, the viewed log and the main window's close box. Most tests make an
 * engine idle, set its flags as properties, start it and then call sync or a single step; those
 * that need no flags take one already started. Expected texts are compared in full, so a changed
 * word, plural or line break in a message fails here. EnginePtr releases each engine at the end of
 * its scope, which lets a loop start the next one in the same folder.
 */
#include "SyncTestSupport.h"

#include "FreeTable.h"
#include "QObjectAdapter.h"
#include "bkwSync.h"
#include "bkwSyncEngine.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

using namespace synctest;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Keeps the step names alone. The prefix is 12 characters long and the tail 6, so a row for the
// category step comes out as "category sync". A matching row needs at least 6 characters after the
// prefix, as chopped may not cut more than there is.
QStringList stepLines(const QStringList& rows)
{
    QStringList out;
    for (const QString& r : rows)
        if (r.startsWith(QLatin1String("----- Begin "))) out << r.mid(12).chopped(6);
    return out;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper, not the test
// that called it. The file is flushed and closed when f goes out of scope, so the bytes are on
// disk for the next log row.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// TEST_F takes the suite's name from the class, so this empty one lists the tests under Engine.
class Engine : public SyncTest {};

} // namespace

// Each step opens with its line only when its flag is on and no cancel came;
// the web-only steps only on the web engine; coupons and redirects by the
// profile's flags; the family members after the families unless one pass.
TEST_F(Engine, RunOrderOfFullAndOrderRunsReadBackFromTheNewestLog)
{
    // cType is the engine's own property and opens the closing summary; type is the argument given
    // to sync. Flags named in no list keep their defaults, so the expected lines pin those down
    // too: the one pass web run sets no run flag and still gets its customer step.
    struct Case {
        const char* name;
        QString cType;
        QString type;
        std::vector<const char*> off;  // run flags switched off
        std::vector<const char*> on;   // run flags switched on
        std::vector<const char*> web;  // profile flags on
        QStringList lines;
    };
    // The back office case switches on product statuses, coupons and redirects and expects no line
    // for them, as they are web-only. In the order run "INVOICES" is accepted in capitals, and the
    // quantity flag adds nothing. The unknown type "products" opens no step at all, yet still ends
    // with its summary and a valid time.
    const Case cases[] = {
        {"full web run",
         QStringLiteral("Web"),
         {},
         {"lSyncCustomers"},
         {"lSyncQuantities", "lSyncProdStatuses"},
         {"lSyncCoupons", "lSyncRedirects"},
         {"product quantity sync", "family product quantity sync", "category sync", "subcategory sync",
          "sales rep sync", "OEM sync", "product status sync", "product sync", "family sync", "family product sync",
          "coupon sync", "redirect sync"}},
        {"back office run, one pass, no subcategories",
         QStringLiteral("Back Office"),
         {},
         {"lSyncSubCategories", "lSyncFamilies"},
         {"lSyncProdStatuses"},
         {"lSyncFamiliesOnePass", "lSyncCoupons", "lSyncRedirects"},
         {"category sync", "sales rep sync", "customer sync", "OEM sync", "product sync"}},
        {"one pass web run", QStringLiteral("Web"), {}, {}, {}, {"lSyncFamiliesOnePass"},
         {"category sync", "subcategory sync", "sales rep sync", "customer sync", "OEM sync", "product sync",
          "family sync"}},
        {"order run", QStringLiteral("Web"), QStringLiteral("INVOICES"), {}, {"lSyncQuantities"}, {}, {"invoice sync"}},
        {"unknown run type", QStringLiteral("Web"), QStringLiteral("products"), {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The assignment deletes the previous profile object and the flags set on it, so a new
        // scope binds oWebApp to the fresh one for this pass. It is declared before the engine and
        // therefore outlives it.
        webApp = std::make_unique<QObject>();
        bk::GlobalScope profile("oWebApp", bk::QObjectAdapter::wrap(webApp.get()));
        for (const char* f : c.web) webApp->setProperty(f, true);
        EnginePtr e(makeIdle());
        ASSERT_TRUE(e);
        e->setProperty("cType", c.cType);
        for (const char* f : c.off) e->setProperty(f, false);
        for (const char* f : c.on) e->setProperty(f, true);
        ASSERT_TRUE(e->start());
        EXPECT_TRUE(e->sync(c.type).isValid());
        // Generation 1 is the newest log. The earlier passes logged in the same folder, so the
        // exact comparison also shows that each start opened a log of its own.
        const QStringList rows = messages(1);
        EXPECT_EQ(stepLines(rows), c.lines);
        // Even a run without steps has its opening row and its summary; last() may not be called
        // on an empty list.
        ASSERT_GE(rows.size(), 2);
        EXPECT_TRUE(rows.last().startsWith(c.cType + QStringLiteral(" sync complete."))) << rows.last().toStdString();
    }
}

TEST_F(Engine, NewLogRowNamesCompanyRunVersionWorkstationAndUser)
{
    // Set before start, because start writes the row that quotes them.
    qputenv("COMPUTERNAME", "WS-7");
    qputenv("USERNAME", "clerk");
    services.setVersion(QStringLiteral("0.90.0001"));
    EnginePtr e(makeIdle());
    e->setProperty("cType", QStringLiteral("back office"));
    ASSERT_TRUE(e->start());
    // The type was given as "back office" and is logged as "Back Office". The blank before the
    // closing bracket belongs to the expected text.
    EXPECT_EQ(messages(1), QStringList{QStringLiteral(
                               "Acme Arms Back Office sync begins. (v. 0.90.0001; workstation: WS-7; user: clerk )")});
    EXPECT_EQ(column(1, "method"), QStringList{QString()});
    EXPECT_EQ(column(1, "type"), QStringList{QStringLiteral("info")});
    // The variables belong to the process, so they are removed for the tests that follow.
    qunsetenv("COMPUTERNAME");
    qunsetenv("USERNAME");
}

// Each row carries the last request and response of the XML folder, the
// qualified name of its origin, and the message cut to the brief column.
TEST_F(Engine, LogRowsCopyTheLastExchangeAndCutTheBriefColumns)
{
    EnginePtr e(makeStarted());
    ASSERT_TRUE(e);
    auto* sync = qobject_cast<bkwSync*>(e.get());
    writeFile(app.cXMLPath + QStringLiteral("request.xml"), "<req>1</req>");
    writeFile(app.cXMLPath + QStringLiteral("response.xml"), "<resp>ok</resp>");
    // Both texts are longer than their columns: of 260 characters the brief message keeps 200, and
    // of the 60 in the origin's name the method keeps 50. The message column still holds all 260.
    const QString longText = QString(260, QLatin1Char('x'));
    const QString longOrigin = QStringLiteral("PROCEDURE ") + QString(60, QLatin1Char('m')) + QStringLiteral(" file");
    sync->logWarning(QStringLiteral("careful"), QStringLiteral("PROCEDURE bkwSyncWeb.syncProducts bkwSyncWeb.cpp"));
    // Removed between two rows, which shows that the files are read anew for each: the warning
    // carries the response, while the two later rows have an empty one and still repeat the
    // request.
    QFile::remove(app.cXMLPath + QStringLiteral("response.xml"));
    sync->logError(longText, longOrigin);
    sync->logMessage(QStringLiteral("no type"), QStringLiteral("PROCEDURE a.b c"));
    // mid(1) skips the row written by start. The last row was logged without a type and is stored
    // as an error.
    EXPECT_EQ(column(1, "type").mid(1), (QStringList{"warning", "error", "error"}));
    EXPECT_EQ(column(1, "method").mid(1), (QStringList{"bkwSyncWeb.syncProducts", QString(50, 'm'), "a.b"}));
    EXPECT_EQ(column(1, "briefmsg").mid(1), (QStringList{"careful", QString(200, 'x'), "no type"}));
    EXPECT_EQ(column(1, "message")[2], longText);
    EXPECT_EQ(column(1, "request").mid(1), (QStringList{"<req>1</req>", "<req>1</req>", "<req>1</req>"}));
    EXPECT_EQ(column(1, "response").mid(1), (QStringList{"<resp>ok</resp>", "", ""}));
    EXPECT_EQ(e->nWarnings(), 1);
    // Only logError counts: a row whose type defaults to error does not.
    EXPECT_EQ(e->nErrors(), 1);
}

TEST_F(Engine, SummaryCountsWithPluralsBannerAndOrderLines)
{
    struct Case {
        const char* name;
        QString cType;
        QString type;
        bool cancel;
        QString message;
        std::vector<std::pair<const char*, int>> counts;
        QString summary;
    };
    // Quantities have no singular, so nQtyUpd 1 gives "1 quantities updated." where nProductsAdd 1
    // gives "1 product added." A full run prints its warnings and errors even at zero. An order
    // run prints "0 orders added." but leaves out the error and warning blocks when their counts
    // are zero.
    const Case cases[] = {
        {"one product added, one quantity", "Web", "", false, "", {{"nQtyUpd", 1}, {"nProductsAdd", 1}, {"nProductsUpd", 2}, {"nErrors", 1}},
         "Web sync complete.  \r\n\r\n1 quantities updated.  \r\n1 product added.  \r\n2 products updated.  \r\n"
         "0 warnings occurred during sync.\r\n1 error occurred during sync."},
        {"order run without errors and warnings", "Back Office", "invoices", false, "", {{"nInvoiceAdd", 1}, {"nInvoiceUpd", 3}},
         "Back Office sync complete.  \r\n\r\n1 order added.\r\n3 orders updated."},
        {"order run with errors, warnings and a message", "Web", "Invoices", false, "2 drop-ship orders added.",
         {{"nInvoiceErrors", 2}, {"nInvoiceWarnings", 1}, {"nInvoiceUpd", 1}},
         "Web sync complete.  \r\n\r\n2 drop-ship orders added.\r\n0 orders added.\r\n1 order updated.\r\n\r\n"
         ">>>>>  2 error(s) occurred. Review invoice notes for specific errors.  <<<<<\r\n\r\n"
         "-----  1 warning(s) occurred. Review invoice notes for specifics.  -----"},
        {"cancelled full run", "Web", "", true, "", {{"nWarnings", 1}},
         "*****  SYNC CANCELLED PREMATURELY  *****\r\n\r\nWeb sync complete.  \r\n\r\n0 quantities updated.  \r\n"
         "0 products added.  \r\n0 products updated.  \r\n1 warning occurred during sync.\r\n0 errors occurred during sync."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The engine is not started, so the summary comes from its properties alone, without a
        // log.
        EnginePtr e(makeIdle());
        auto* sync = qobject_cast<bkwSync*>(e.get());
        sync->setProperty("cType", c.cType);
        sync->setProperty("cMessage", c.message);
        // setProperty answers true only for a declared property, so a misspelt counter stops the
        // test instead of quietly becoming a dynamic property.
        for (const auto& [name, n] : c.counts) ASSERT_TRUE(sync->setProperty(name, n)) << name;
        if (c.cancel) sync->cancelSync();
        EXPECT_EQ(sync->summary(c.type), c.summary);
    }
}

// The summary is logged and posted for ten minutes on top, also after a
// cancel that came before the first step; a cancelled run answers no time.
TEST_F(Engine, RunCancelledBeforeItsFirstStepLogsAndPostsTheBanner)
{
    EnginePtr e(makeStarted());
    ASSERT_TRUE(e);
    struct Posted {
        QString text;
        bool wait;
        int type, timeout;
        bool onTop;
    };
    std::vector<Posted> posted;
    int hidden = 0;
    // The lambda runs inside sync, at the moment of the signal, so the results can be checked as
    // soon as sync returns.
    QObject::connect(e.get(), &bkwSyncEngine::postMessage, [&](const QString& t, bool w, int ty, int ms, bool top) {
        posted.push_back({t, w, ty, ms, top});
    });
    QObject::connect(e.get(), &bkwSyncEngine::progressHide, [&] { ++hidden; });
    // Asked for after start and before sync, so sync must honour a cancel that is already there
    // and not clear it on entry.
    e->cancelSync();
    EXPECT_FALSE(e->sync().isValid());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_TRUE(posted[0].text.startsWith(QStringLiteral("*****  SYNC CANCELLED PREMATURELY  *****\r\n\r\n")));
    EXPECT_FALSE(posted[0].wait);
    EXPECT_EQ(posted[0].type, 0);
    EXPECT_EQ(posted[0].timeout, 600000);
    EXPECT_TRUE(posted[0].onTop);
    EXPECT_EQ(hidden, 1);
    const QStringList rows = messages(1);
    // The opening row and the summary, with no step line between them.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], posted[0].text);
    // The plug-in point of afterSync ran with the engine and the type.
    ASSERT_EQ(services.plugins.size(), 1);
    // The identity is made of words parted by blanks, and the second is the qualified name.
    EXPECT_EQ(services.plugins[0].section(' ', 1, 1), QStringLiteral("bkwSync.afterSync"));
    EXPECT_EQ(services.pluginCallers[0], e.get());
    // sync was called without a type, which reaches the plug-in as an empty string.
    EXPECT_EQ(services.pluginValues[0], QVariantList{QString()});
}

// The caption carries the direction; the product step clears the display
// before its line, the others after; one-pass family members open once
// and raise nothing.
TEST_F(Engine, StepsOpenWithTheirLineAndCaptionInTheirOrder)
{
    EnginePtr e(makeStarted());
    auto* sync = qobject_cast<bkwSync*>(e.get());
    sync->setProperty("cSyncDirection", QStringLiteral("to BigCommerce"));
    QStringList events;
    // The number of log rows at the reset tells whether the step's line was written before or
    // after it. Start leaves 1 row. The category step writes its line and then resets, at 2. The
    // product step resets while there are still 2 and then writes the third, and the family run
    // likewise resets at 3.
    QObject::connect(sync, &bkwSyncEngine::progressReset, [&] { events << QStringLiteral("reset@%1").arg(messages(1).size()); });
    QObject::connect(sync, &bkwSyncEngine::progressCaption, [&](const QString& c) { events << c; });
    sync->syncCategories();
    sync->syncProducts(false, true);
    sync->syncProducts(true);
    // Set on an engine that is already started, so the flag has to be read when the step runs.
    webApp->setProperty("lSyncFamiliesOnePass", true);
    sync->syncFamilyProducts();
    // The repeated call adds neither a second line nor an event; lFamProdLogStarted, checked
    // below, marks the line as written.
    sync->syncFamilyProducts();
    EXPECT_EQ(events, (QStringList{"reset@2", "Syncing categories to BigCommerce...", "reset@2",
                                   "Importing products to BigCommerce...", "reset@3", "Syncing families to BigCommerce..."}));
    EXPECT_EQ(stepLines(messages(1)), (QStringList{"category sync", "product sync", "family sync", "family product sync"}));
    EXPECT_TRUE(sync->property("lFamProdLogStarted").toBool());
}

TEST_F(Engine, TranslateErrorFindsTheFriendlyTextByPrefix)
{
    EnginePtr e(makeIdle());
    auto* sync = qobject_cast<bkwSync*>(e.get());
    const QString duplicate = QStringLiteral(
        "Another product in the store already has this name. Product names must be unique in the store.");
    // The two product name cases differ in their first letter and in how far the text goes on, yet
    // share one answer, so neither counts. The category text is matched with its &amp; still
    // escaped. A text without a match comes back as it is, and an empty one stays empty.
    const struct {
        const char* text;
        QString answer;
    } cases[] = {
        {"", ""},
        {"The category name &amp; URL must be unique",
         "Another category under the same parent already has this name or web address."},
        {"the product name is a dup", duplicate},
        {"The product name is a duplicate", duplicate},
        {"Something nobody has seen", "Something nobody has seen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sync->translateError(QString::fromUtf8(c.text)), c.answer);
    }
}

// Only a run with errors shows its log, and never in quiet mode; the log is
// closed first, so the newest generation can be opened exclusively again.
TEST_F(Engine, ShowLogViewsTheNewestGenerationAfterErrors)
{
    const struct {
        int errors;
        bool quiet;
        QList<int> viewed;
    } cases[] = {{1, false, {1}}, {0, false, {}}, {2, true, {}}};
    for (const auto& c : cases) {
        // Puts both values into one number: 10 for one error, 0 for none, 21 for two errors in
        // quiet mode.
        SCOPED_TRACE(c.errors * 10 + c.quiet);
        app.viewed.clear();
        services.quiet = c.quiet;
        EnginePtr e(makeStarted());
        auto* sync = qobject_cast<bkwSync*>(e.get());
        // Logged before sync begins, so the error count must survive into the run for the log to
        // be shown at its end.
        for (int i = 0; i < c.errors; ++i) sync->logError(QStringLiteral("failed"), QStringLiteral("PROCEDURE t.t t"));
        sync->sync();
        // As std::vector: Qt's own comparison of two empty lists hands
        // memcmp a null pointer, which the undefined-behaviour checker stops.
        EXPECT_EQ(std::vector<int>(app.viewed.begin(), app.viewed.end()),
                  std::vector<int>(c.viewed.begin(), c.viewed.end()));
        // The engine is still alive here, so an exclusive open succeeds only if it has let go of
        // the log by itself.
        if (!c.viewed.isEmpty()) EXPECT_NO_THROW(bk::FreeTable::open(generation(1).toStdString(), true));
    }
}

// start makes the catalogue tables by factory key, the category tables by
// the profile's local category key.
TEST_F(Engine, StartMakesTheCatalogueTablesByKey)
{
    // The default case has to come first, because the category key set by the second stays on the
    // shared profile object. The second case lists the members whose class changes: the category
    // key moves the categories, subcategories and subcategory links, and the linked fields flag
    // moves the custom fields.
    const struct {
        const char* localCategory;
        bool linkedFields;
        std::vector<std::pair<const char*, const char*>> members;
    } cases[] = {
        {nullptr, false,
         {{"oCategories", "bkwCategory2CursorAdapter"}, {"oSubCategories", "bkwSubcategory2CursorAdapter"},
          {"oCatLink", "bkwCatLinkCursorAdapter"}, {"oSubCatLink", "bkwCatLinkCursorAdapter"},
          {"oCustomFields", "bkwCustomFieldCursorAdapter"}, {"oProducts", "bkwProductCursorAdapter"},
          {"oFamilyProducts", "bkwFamilyProductCursorAdapter"}, {"oInvoices", "bkwInvoiceCursorAdapter"},
          {"oInvoiceDetails", "bkwInvoiceDetailCursorAdapter"}, {"oOEM", "bkwOEMCursorAdapter"},
          {"oCoupons", "bkwCouponCursorAdapter"}, {"oRedirects", "bkwRedirectCursorAdapter"}}},
        {"category", true,
         {{"oCategories", "bkwCategoryCursorAdapter"}, {"oSubCategories", "bkwSubcategoryCursorAdapter"},
          {"oSubCatLink", "bkwSubcatLinkCursorAdapter"}, {"oCustomFields", "bkwCFLinkCursorAdapter"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.localCategory ? c.localCategory : "default");
        if (c.localCategory) webApp->setProperty("cClassLocalCategory", QString::fromLatin1(c.localCategory));
        app.lUseLinkedCustomFields = c.linkedFields;
        EnginePtr e(makeStarted());
        ASSERT_TRUE(e);
        for (const auto& [member, cls] : c.members) {
            // A missing property, or one that holds no object, gives null here and stops at the
            // assertion with the member's name.
            QObject* o = e->property(member).value<QObject*>();
            ASSERT_TRUE(o) << member;
            // className names the object's own class and not a base, so a table of a related class
            // does not pass.
            EXPECT_STREQ(o->metaObject()->className(), cls) << member;
        }
    }
}

// An engine that is only asked whether a sync runs never takes the close
// box; the box comes back with the last started engine, not the first.
TEST_F(Engine, CloseBoxFollowsTheStartedEngines)
{
    EnginePtr probe(makeIdle());
    EXPECT_FALSE(probe->isRunning());
    EXPECT_TRUE(window.closable);
    EnginePtr first(makeStarted());
    ASSERT_TRUE(first);
    EXPECT_FALSE(window.closable);
    EnginePtr second(makeIdle());
    // With lNoLog set before its start, the second engine starts while the first is still there.
    second->setProperty("lNoLog", true);
    ASSERT_TRUE(second->start());
    EXPECT_FALSE(window.closable);
    // Two engines were started, so releasing the first leaves one and the box stays off. It comes
    // back when the second goes, and the probe, which was not started, changes nothing when it is
    // released.
    first.reset();
    EXPECT_FALSE(window.closable);
    second.reset();
    EXPECT_TRUE(window.closable);
    probe.reset();
    EXPECT_TRUE(window.closable);
}
