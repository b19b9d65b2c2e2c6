// The product import dialog over the real back-office engine: the QuickBooks
// desktop simulator with the pull company, a catalogue on the native back
// end, web images from a fake web server, and the run lock held by another
// program. What the user is told, in order, and what the catalogue holds.

#include "../../sync/pos/ProductPullTestSupport.h"

#include "ControlKit.h"
#include "FakeServer.h"
#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkProgress.h"
#include "bkTextBox.h"
#include "bkwImportProducts.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"
#include "registerUiClasses.h"

#include <QImage>
#include <QLabel>
#include <QMetaMethod>
#include <QProcess>
#include <QScopeGuard>
#include <QRadioButton>

namespace {

using bk::Value;
using Dialog = std::unique_ptr<bkwImportProducts, bkwDialogRelease>;

class ImportProductsOverTheEngine : public pulltest::ProductPull {
protected:
    void SetUp() override
    {
        ProductPull::SetUp();
        if (HasFatalFailure()) return;
        bk::data::registerClasses();
        bk::ui::registerClasses();
        bk::exchange::registerClasses();
        bk::ui::setPauseScale(0);
        services.setAppHome(folder());
        // Yes to the dialog's question before the import.
        services.answerYes = true;
        images = folder() + QStringLiteral("images/");
        QDir().mkpath(images);
        app.setProperty("cSourceImagesFolder", images);
        // The item is named by its SKU, with the accounts an item takes.
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"cPOSIncomeAccount", "Sales"},
                 {"cPOSAssetAccount", "Inventory Asset"},
                 {"cPOSCOGSAccount", "Cost of Goods Sold"},
                 {"cPOSName", "salesDesc"}})
            app.setProperty(name, QString::fromLatin1(value));
        product({{"sku", Value("KEYED")}, {"name", Value("By key")}, {"basePrice", Value(1.0)}});
        product({{"sku", Value("BY-SKU")}, {"name", Value("By SKU")}, {"basePrice", Value(1.0)}});
        keyed = value("select pk from product where rtrim(sku) = 'KEYED'").toInt();
        bySku = value("select pk from product where rtrim(sku) = 'BY-SKU'").toInt();
    }
    void TearDown() override
    {
        if (holder.state() != QProcess::NotRunning) {
            holder.write("end\n");
            holder.closeWriteChannel();
            holder.waitForFinished(30000);
        }
        bk::ui::setPauseScale(1);
        ProductPull::TearDown();
    }
    QString csv(const QString& text)
    {
        const QString path = folder() + QStringLiteral("products.csv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        return path;
    }
    QString fixture() const
    {
        return QStringLiteral("pk,sku,name,basePrice\n"
                              "%1,OTHER,Renamed by key,2.50\n"
                              ",by-sku,,3.50\n"
                              ",,,\n"
                              ",FRESH,A new one,4.00\n")
            .arg(keyed);
    }
    Dialog make()
    {
        Dialog d(qobject_cast<bkwImportProducts*>(bkObjectFactory::instance().make(QStringLiteral("bkwImportProducts"))));
        EXPECT_TRUE(d);
        return d;
    }
    // The dialog made, filled and confirmed; what it looks like each time it
    // is shown again, until the user cancels; whether it ended.
    struct Confirmed {
        int shownAgain = 0;
        QString fileShownAgain;
        bool ended = false;
    };
    Confirmed confirm(const QString& file, const std::function<void(bkwImportProducts&)>& choose = {})
    {
        Confirmed out;
        auto* d = qobject_cast<bkwImportProducts*>(bkObjectFactory::instance().make(QStringLiteral("bkwImportProducts")));
        EXPECT_TRUE(d);
        if (!d) return out;
        QPointer<bkwImportProducts> alive(d);
        bk::test::WhenShown<bkwImportProducts> act([&](bkwImportProducts* shown) {
            if (act.times > 1) {
                ++out.shownAgain;
                out.fileShownAgain = shown->cImportFile();
                return bk::test::press(shown->ctrOKCancel->cmdCancel);
            }
            shown->oImportFile->txtGetFile->setValue(file);
            if (choose) choose(*shown);
            bk::test::press(shown->ctrOKCancel->cmdOK);
        });
        d->show(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        out.ended = alive.isNull();
        if (alive) bk::MemberKit::release(alive.data());
        return out;
    }
    static QString summary(int added, int updated, int errors)
    {
        return QStringLiteral("%1 products added.\r\n%2 products updated.\r\n%3 errors occurred.").arg(added).arg(updated).arg(errors);
    }

    // A web server of one image, "green.jpg"; its address, empty when it
    // did not start.
    QString serveImages()
    {
        const QString site = folder() + QStringLiteral("site/");
        QDir().mkpath(site);
        QImage green(16, 12, QImage::Format_RGB32);
        green.fill(Qt::green);
        EXPECT_TRUE(green.save(site + QStringLiteral("green.jpg"), "JPG"));
        if (!web.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site})) {
            ADD_FAILURE() << web.why().toStdString();
            return {};
        }
        return QStringLiteral("http://127.0.0.1:%1/site/").arg(web.port(0));
    }
    // Two new products, the second with an image the server does not have.
    static QString oneImageMissing(const QString& base)
    {
        return QStringLiteral("sku,name,webImage1\nFRESH,Fresh,%1green.jpg\nOTHER,Other,%1missing.jpg\n").arg(base);
    }

    FakeServer web;
    QString images;
    int64_t keyed = 0, bySku = 0;
    // A field of the product of that key.
    Value of(int64_t pk, const std::string& name)
    {
        return value("select \"" + name + "\" from product where pk = ?1", {Value(pk)});
    }
    QProcess holder;
};

TEST_F(ImportProductsOverTheEngine, RowsUpdateByKeyAndSkuAddANewOneAndSkipABlankOne)
{
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooksPOS"));
    const Confirmed run = confirm(csv(fixture()));
    EXPECT_TRUE(run.ended) << "closed after the run";
    EXPECT_EQ(run.shownAgain, 0);
    EXPECT_EQ(services.posts, QStringList{summary(1, 2, 0)});
    EXPECT_EQ(of(keyed, "name"), Value("Renamed by key"));
    EXPECT_EQ(of(keyed, "sku"), Value("OTHER"));
    EXPECT_DOUBLE_EQ(of(bySku, "basePrice").toDouble(), 3.5);
    // "Ignore empty text field values" is on: the empty name left the old one.
    EXPECT_EQ(of(bySku, "name"), Value("By SKU"));
    EXPECT_EQ(field("FRESH", "name"), Value("A new one"));
    EXPECT_EQ(field("FRESH", "posPK"), Value("")) << "no push for Point of Sale";
    EXPECT_EQ(count(), 3);
    EXPECT_TRUE(messages(1).contains(QStringLiteral("Skipped blank import record.")));
    EXPECT_TRUE(app.viewed.isEmpty()) << "no errors: no log";
    EXPECT_EQ(company->requests(), std::vector<std::string>{}) << "nothing asked of the back office";
    EXPECT_TRUE(window.closable) << "the engine is gone";
}

TEST_F(ImportProductsOverTheEngine, AnUnreachableWebImageIsOneErrorAndTheLogIsShown)
{
    const QString base = serveImages();
    ASSERT_FALSE(base.isEmpty());
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooksPOS"));
    const Confirmed run = confirm(csv(oneImageMissing(base)), [](bkwImportProducts& d) { d.chkImportImages->click(); });
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(app.viewed, QList<int>{1}) << "the log of this run";
    EXPECT_EQ(services.posts, QStringList{summary(2, 0, 1)});
    EXPECT_TRUE(messages(1).contains(QStringLiteral("Download failed for web image: ") + base + QStringLiteral("missing.jpg")));
    EXPECT_EQ(value("select count(*) from photo where fk = ?1", {field("FRESH", "pk")}).toInt(), 1);
}

// The engine as the dialog runs it, noting which of its events are bound
// when it shows its log (within the run) and when it is released.
class WatchedEngine : public bkwSyncPOS {
public:
    void showLog() override
    {
        boundAtLog() = bound();
        bkwSyncPOS::showLog();
    }
    void releaseObject() override
    {
        boundAtRelease() = bound();
        bkwSyncPOS::releaseObject();
    }
    static QList<bool>& boundAtLog()
    {
        static QList<bool> b;
        return b;
    }
    static QList<bool>& boundAtRelease()
    {
        static QList<bool> b;
        return b;
    }

private:
    QList<bool> bound() const
    {
        return {isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::postMessage)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressCaption)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressReset)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressTotal)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressUpdate)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressHide)),
                isSignalConnected(QMetaMethod::fromSignal(&bkwSyncEngine::progressStatus))};
    }
};

// Draws the window once it has taken the caption, as the user sees it then.
class DrawnAtCaption : public QObject {
public:
    DrawnAtCaption(QString caption, QString file) : m_caption(std::move(caption)), m_file(std::move(file)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowTitleChange && w && w->windowTitle() == m_caption) {
            // Queued: the caption's label is set after the title.
            QPointer<QWidget> shown(w);
            QMetaObject::invokeMethod(
                this, [this, shown] { if (shown) EXPECT_TRUE(shown->grab().save(m_file)); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_caption, m_file;
};

// What the user sees, in order: the progress window's own caption and
// statuses, then the engine's through its bound events, then the log of a
// run with errors before the summary. The window offers no Cancel, and a
// cancel reaching it anyway does not stop the import.
TEST_F(ImportProductsOverTheEngine, TheProgressWindowFollowsTheRunWithoutCancelAndTheLogComesBeforeTheSummary)
{
    WatchedEngine::boundAtLog().clear();
    WatchedEngine::boundAtRelease().clear();
    bk::shell::registerSyncEngine<WatchedEngine>(QString::fromLatin1(bkwSyncEngine::kSyncPOS));
    const QString base = serveImages();
    ASSERT_FALSE(base.isEmpty());
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooksPOS"));
    QDir().mkpath(QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots"));
    DrawnAtCaption drawn(QStringLiteral("Importing products..."),
                         QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/importProducts-progress.png"));
    int windows = 0;
    bool cancelShown = false;
    bk::test::WhenShown<bkProgress> progress([&](bkProgress* w) {
        ++windows;
        cancelShown = cancelShown || w->ctrOKCancel->cmdCancel->isVisible();
        w->installEventFilter(&drawn);
        w->cancel();
    });
    const Confirmed run = confirm(csv(oneImageMissing(base)), [](bkwImportProducts& d) { d.chkImportImages->click(); });
    EXPECT_TRUE(run.ended);
    ASSERT_GE(windows, 1);
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(services.questions.contains(QStringLiteral("Cancel this process?"))) << "the cancel reached the window";
    EXPECT_EQ(services.posts.last(), summary(2, 0, 1)) << "the import ran to its end";

    const QStringList seen = synctest::shown();
    const QStringList dialogSteps{
        QStringLiteral("Progress caption: Import Products"), QStringLiteral("Progress status: Connecting to QuickBooksPOS..."),
        QStringLiteral("Progress status: "), QStringLiteral("Progress status: Querying Products..."),
        QStringLiteral("Progress status: Reading products.csv...")};
    const qsizetype first = seen.indexOf(dialogSteps.first());
    ASSERT_GE(first, 0) << seen.join('\n').toStdString();
    EXPECT_EQ(seen.mid(first, dialogSteps.size()), dialogSteps);
    EXPECT_GT(seen.indexOf(QStringLiteral("Progress caption: Importing products...")), first + dialogSteps.size() - 1)
        << "the engine's own captions reach the window";
    EXPECT_EQ(seen.indexOf(QStringLiteral("sync log")), seen.size() - 2) << seen.join('\n').toStdString();
    EXPECT_EQ(seen.last(), QStringLiteral("message: ") + summary(2, 0, 1));
    const QList<bool> all(7, true), none(7, false);
    EXPECT_EQ(WatchedEngine::boundAtLog(), all);
    EXPECT_EQ(WatchedEngine::boundAtRelease(), none);
}

// The engine's updates carry its running count of rows; the window moves
// one step for each, so its percentage, as drawn, climbs to 100% and no
// further.
TEST_F(ImportProductsOverTheEngine, TheProgressWindowCountsOneStepPerRow)
{
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooksPOS"));
    struct Drawn : QObject {
        QStringList texts;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* label = qobject_cast<QLabel*>(watched);
            if (label && event->type() == QEvent::Paint && (texts.isEmpty() || texts.last() != label->text()))
                texts << label->text();
            return false;
        }
    } percent;
    // Each reading of the window's clock a second on: the steps come slower
    // than the window's frames, so every one is drawn.
    qint64 ticks = 0;
    bkProgress::setClock([&ticks] { return QDateTime::fromSecsSinceEpoch(1'800'000'000 + ++ticks, Qt::UTC); });
    const auto clockBack = qScopeGuard([] { bkProgress::setClock({}); });
    bk::test::WhenShown<bkProgress> progress([&](bkProgress* w) { w->lblPercent->installEventFilter(&percent); });
    const Confirmed run = confirm(csv(fixture()));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(services.posts, QStringList{summary(1, 2, 0)});
    const QStringList steps{QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%")};
    const qsizetype first = percent.texts.indexOf(steps.first());
    ASSERT_GE(first, 0) << percent.texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(percent.texts.mid(first, steps.size()), steps) << percent.texts.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImportProductsOverTheEngine, WithAddProductsToQuickBooksTheNewProductTakesItsListID)
{
    const Confirmed run = confirm(csv(fixture()));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(services.posts, QStringList{summary(1, 2, 0)});
    EXPECT_EQ(field("FRESH", "posPK"), Value(listID("ItemInventory", "FRESH")));
    EXPECT_NE(field("FRESH", "posPK"), Value(""));
    EXPECT_EQ(of(bySku, "posPK"), Value("")) << "only new products go to QuickBooks";
}

TEST_F(ImportProductsOverTheEngine, FailuresBeforeTheRunAreShownAndTheDialogCloses)
{
    const struct {
        const char* name;
        bool refuseConnection;
        bool push;
        QString file;
        QString message; // the last one
    } cases[] = {
        // The connection comes first: a bad file is not even read.
        {"QuickBooks refuses", true, true, QStringLiteral("colour,flavour\nred,mint\n"),
         QStringLiteral("QuickBooks is busy.\r\n\r\nImport cancelled.")},
        {"no product column", false, false, QStringLiteral("colour,flavour\nred,mint\n"),
         QStringLiteral("No valid columns in header. Import failed.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        services.posts.clear();
        if (c.refuseConnection) company->failBeginSession("QuickBooks is busy.");
        const Confirmed run = confirm(csv(c.file), [&c](bkwImportProducts& d) {
            if (!c.push) d.chkAddProductsToQB->click();
        });
        company->failBeginSession({});
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.shownAgain, 0);
        ASSERT_FALSE(services.posts.isEmpty());
        EXPECT_TRUE(services.posts.last().endsWith(c.message)) << services.posts.join('|').toStdString();
        EXPECT_FALSE(services.posts.join('|').contains(QStringLiteral("products added."))) << "no run";
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(window.closable);
    }
}

TEST_F(ImportProductsOverTheEngine, WhileAnotherProgramSyncsTheDialogComesBackWithItsEntries)
{
    holder.start(QStringLiteral(WEXMORA_SYNC_ENGINE_PROGRAM), {folder(), QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForStarted(30000));
    while (!holder.canReadLine())
        if (!holder.waitForReadyRead(30000)) break;
    ASSERT_EQ(holder.readLine().trimmed(), QByteArray("started")) << holder.readAllStandardError().toStdString();

    const QString file = csv(fixture());
    const Confirmed run = confirm(file);
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.shownAgain, 1);
    EXPECT_EQ(run.fileShownAgain, file);
    EXPECT_EQ(services.posts, QStringList{QStringLiteral("Sync running on another workstation.")});
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(window.closable);
    // Remembered all the same.
    QFile settings(folder() + QStringLiteral("ProductImport.XML"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(settings.readAll()).contains(QStringLiteral("<importfile>") + file + QStringLiteral("</importfile>")));
}

} // namespace
