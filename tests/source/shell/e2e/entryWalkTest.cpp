// The program's windows walked over an installation as a shop has it: a
// catalogue with a category tree three levels deep, products, families,
// brands, collections, custom fields, templates and orders; a BigCommerce
// profile on the fake store; QuickBooks desktop on the simulator. Every
// button of the main window, every entry of every pad, every button and page
// of each form they open and every dialog those open is used once; each
// window is grabbed under the name of the entry that opened it, and the list
// of entries is written beside the pictures.

#include "BigCommerceFake.h"
#include "WebDavFake.h"
#include "EntryWalk.h"
#include "ShellTestSupport.h"

#include "CatalogSchema.h"
#include "FreeTable.h"
#include "MenuEntry.h"
#include "MenuTasks.h"
#include "QbDesktopSim.h"
#include "QbSimCompany.h"
#include "SchemaManager.h"
#include "SqliteBackend.h"
#include "bkErrorMgr.h"
#include "bkForm.h"
#include "bkMaintForm.h"
#include "bkPageFrame.h"
#include "bkHostCallButton.h"
#include "bkFormMgr.h"
#include "bkWexmoraForm.h"
#include "bkwMainFormControls.h"
#include "bkwObjectFactory.h"

#include <QPushButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

namespace {

// The entries that refuse on an installation like this one, each with the
// words its refusal says and why it refuses.
struct Refusal {
    const char* entry;
    const char* says;
    const char* why;
};
const Refusal kRefusals[] = {
    {"Drop Ship > Map Categories", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    {"Drop Ship > AcuSport Product Cache", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    {"Drop Ship > Sports South Product Cache", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    // With drop shipping on, the back office's engine maps the supplier
    // catalogue's categories as it starts.
    {"Button Sync (cmdSyncPOS)", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    {"Button Sync (cmdSyncPOSInvoices)", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    {"Button Sync All (cmdSyncAll)", "(cacheCategory)", "the supplier catalogue lives on its administrator's server"},
    {"Dashboard > QuickBooks > Sync Invoices to QuickBooks", "(cacheCategory)",
     "the supplier catalogue lives on its administrator's server"},
};

// The push buttons of dialogs the walk does not press, each with why: they
// would leave the program, or start a run on the catalogue that the
// installation of the walk cannot undo.
struct KeptShut {
    const char* button;
    const char* why;
};
const KeptShut kKeptShut[] = {
    // Its OK starts the purge (after a second question, which the walk
    // answers Yes): the chosen products go from the store and the catalogue.
    {"Tools > Purge Products... > bkwPurgeProducts > OK", "removes products from the store and the catalogue for good"},
};

const KeptShut* keptShutOf(const QString& step)
{
    for (const KeptShut& k : kKeptShut)
        if (step == QString::fromLatin1(k.button)) return &k;
    return nullptr;
}

// A button that only sends its dialog away: the answerer does that itself.
bool sendsAway(const QString& caption)
{
    for (const char* word : {"Cancel", "Close", "Exit", "No", "Quit"})
        if (caption.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A button that ends its dialog with its answer: pressed after the others.
bool ends(const QString& caption)
{
    for (const char* word : {"OK", "Yes", "Done", "Save", "Select", "Apply"})
        if (caption.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A button's caption as it reads, its access-key mark taken out.
QString plain(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption.simplified();
}

const Refusal* refusalOf(const QString& step)
{
    for (const Refusal& r : kRefusals)
        if (step.startsWith(QString::fromLatin1(r.entry))) return &r;
    return nullptr;
}

// One thing the walk did, the windows it opened and what went wrong.
struct Step {
    QString path;
    QStringList pictures;
    QStringList boxes;
    QStringList faults;
};

class EntryWalk : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The program's own factory, which binds the store's and the back
        // office's keys to their profiles.
        programFactory = std::make_unique<bkwObjectFactory>();
        ASSERT_TRUE(programFactory->init());
        factoryScope.emplace("oFactory", bk::QObjectAdapter::wrap(programFactory.get()));
        opener.emplace(root.path());
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        ASSERT_TRUE(share.start()) << share.why().toStdString();
        for (const char* name : {"WEXMORA_BIGCOMMERCE_API_HOST", "WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE"})
            deployment[name] = qgetenv(name);
        qputenv("WEXMORA_BIGCOMMERCE_API_HOST", store.base().toUtf8());
        qputenv("WEXMORA_BIGCOMMERCE_WEBDAV_CA_FILE", share.ca().toUtf8());
        seedStore();
        // QuickBooks desktop is the simulator, over a company with items.
        company = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        ASSERT_TRUE(company->loadFixture(WEXMORA_FIXTURES_DIR "/qbdesktop/cycle.xml"));
        bkObjectFactory::registerClass(QStringLiteral("QBXML"), [this](const QVariantList&) -> QObject* {
            return new QbDesktopSim(company);
        });

        makeApp();
        app->setProperty("cWebApp", QStringLiteral("BigCommerce"));
        app->setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
        app->setProperty("cQBFileName", QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw"));
        app->setProperty("lShowSyncAll", true);
        // The shop's name, as Tools > Options has it: the top of every category tree.
        app->setProperty("cCompanyName", QStringLiteral("Trailhead Outfitters"));
        // The items were pulled from the back office once already.
        app->setProperty("tLastPOSSync", QDateTime::currentDateTime().addDays(-1));
        app->setProperty("lUseLinkedCustomFields", true);
        // No update is looked for on a machine of the test's.
        app->setProperty("cUpdateSite", QStringLiteral("http://127.0.0.1:1/"));
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(app.data()));
        QDir().mkpath(QFileInfo(app->cDatabase()).absolutePath());
        fillCatalogue();
        if (HasFatalFailure()) return;

        startProfile(QStringLiteral("backOfficeQuickBooks"), "oBackOfficeApp", backOfficeScope);
        startProfile(QStringLiteral("webBigCommerce"), "oWebApp", webScope);
        ASSERT_NE(web, nullptr);
        ASSERT_NE(backOffice, nullptr);
        web->setProperty("cStoreHash", QStringLiteral("fakestore"));
        web->setProperty("cClientID", QStringLiteral("fake-client"));
        web->setProperty("cAccessToken", QStringLiteral("fake-token"));
        web->setProperty("cWebDavURL", share.base() + QStringLiteral("dav"));
        web->setProperty("cUserWebDav", QStringLiteral("dav-user"));
        web->setProperty("cPassword", share.password());
        web->setProperty("cAdminURL", store.base() + QStringLiteral("manage"));
        web->setProperty("cStoreFrontURL", store.base());
        web->setProperty("lShowLandingPageForm", true);
        web->setProperty("lSyncRedirects", true);
        // Every pad the remote configuration can switch on.
        for (const char* on : {"lFacetEnabled", "lCollectionEnabled", "lDropShipEnabled", "lMerchantCenterFeedsEnabled",
                               "lFeedACUEnabled", "lFeedSSEnabled"})
            remote.setProperty(on, true);
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));

        errors = qobject_cast<bkErrorMgr*>(programFactory->make(QStringLiteral("ErrorMgr")));
        ASSERT_NE(errors, nullptr);
        errors->setVerbose(true);
        errorScope.emplace("oErrorMgr", bk::QObjectAdapter::wrap(errors.data()));
        forms = qobject_cast<bkFormMgr*>(programFactory->make(QStringLiteral("FormMgr")));
        ASSERT_NE(forms, nullptr);
        formsScope.emplace("oForms", bk::QObjectAdapter::wrap(forms.data()));

        auto* f = new bkWexmoraForm();
        app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(f));
        f->init({bk::QObjectAdapter::fromObject(app.data())});
        form = f;
        form->show();
        QCoreApplication::processEvents();

        folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots/");
        QDir().mkpath(folder);
        answerer.emplace();
        answerer->shown = [this](QWidget* dialog) {
            QCoreApplication::processEvents();
            const QString kind = QString::fromLatin1(dialog->metaObject()->className());
            picture(currentIndex, dialog, current, kind);
            walkPages(currentIndex, dialog, current, kind);
            pressDialogButtons(QPointer<QWidget>(dialog), current, kind);
        };
    }

    void TearDown() override
    {
        answerer.reset();
        if (forms) forms->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (app) app->setProperty("oAppMainForm", QVariant::fromValue<QObject*>(nullptr));
        delete form.data();
        formsScope.reset();
        errorScope.reset();
        delete forms.data();
        delete errors.data();
        remoteScope.reset();
        webScope.reset();
        backOfficeScope.reset();
        delete web.data();
        delete backOffice.data();
        appScope.reset();
        opener.reset();
        factoryScope.reset();
        programFactory.reset();
        for (const auto& [name, value] : deployment)
            if (value.isNull()) qunsetenv(name.c_str());
            else qputenv(name.c_str(), value);
        ShellTest::TearDown();
    }

    // The store already sells a product the catalogue also has.
    void seedStore()
    {
        store.control("seed/v2/products", nlohmann::json::array({{{"name", "Trail Boot"}, {"sku", "TB-1"}}}));
    }

    void startProfile(const QString& key, const char* global, std::optional<bk::GlobalScope>& scope)
    {
        QObject* profile = programFactory->make(key);
        ASSERT_NE(profile, nullptr) << key.toStdString();
        scope.emplace(global, bk::QObjectAdapter::wrap(profile));
        if (bk::QObjectAdapter::hasMethod(profile, "start")) bk::QObjectAdapter::invoke(profile, "start", {});
        (global == std::string("oWebApp") ? web : backOffice) = profile;
    }

    // Every table where the installation keeps it, with a shop's rows.
    void fillCatalogue()
    {
        bk::SqliteBackend db(app->cDatabase().toStdString() + ".wxdb", bk::SqliteOptions{}, true);
        bk::SchemaManager schema("unused", bk::catalog::CatalogSchema::declaration());
        schema.setCurrent(&db);
        ASSERT_TRUE(schema.update(bk::SchemaManager::kAllTables)) << schema.cErrorText;
        const auto sql = [&](const char* text) { db.exec(text, {}); };
        // A tree three levels deep.
        sql("insert into category2 (pk, name, fullName, fkParent, webFKTree, priority) values "
            "(1, 'Footwear', 'Footwear', 0, 1, 0), (2, 'Boots', 'Footwear:     Boots', 1, 1, 0), "
            "(3, 'Hiking Boots', 'Footwear:     Boots:     Hiking Boots', 2, 1, 0), (4, 'Outdoor', 'Outdoor', 0, 1, 1)");
        sql("insert into OEM (pk, name) values (1, 'Crane'), (2, 'Acme')");
        sql("insert into family (pk, sku, name, active, memberCount) values (3, 'FAMILY0003', 'Trail Caps', 1, 2)");
        sql("insert into product (pk, sku, name, active, price, quantity, fkOEM, fkFamily, categoryCount) values "
            "(10, 'TB-1', 'Trail Boot', 1, 89.5, 4, 1, 0, 1), (11, 'RS-2', 'Rain Shell', 1, 49, 10, 2, 0, 1), "
            "(12, 'CAP-S', 'Trail Cap S', 1, 15, 3, 1, 3, 0), (13, 'CAP-M', 'Trail Cap M', 1, 15, 5, 1, 3, 0)");
        sql("insert into CatLink (parent, fkParent, fkCategory, categoryName) values "
            "('PRODUCT', 10, 3, 'Hiking Boots'), ('PRODUCT', 11, 4, 'Outdoor')");
        sql("insert into collectionType (pk, name) values (3, 'Gold Club')");
        sql("insert into \"GROUP\" (pk, name) values (1, 'Shoes'), (2, 'Boots')");
        sql("insert into product (pk, sku, name, active, fkCollectionType) values (20, 'SUMMER', 'Summer Sale', 1, 3)");
        sql("insert into collProdLink (parent, fkParent, fkCollectionProduct) values ('PRODUCT', 10, 20)");
        sql("insert into cfname (pk, name) values (1, 'Material')");
        sql("insert into cftext (pk, fkCFName, text) values (1, 1, 'Leather'), (2, 1, 'Nylon')");
        sql("insert into CFLINK (parent, fkParent, fkCFText) values ('PRODUCT', 10, 1), ('PRODUCT', 11, 2)");
        sql("insert into CustomField (parent, fkParent, name, text) values ('PRODUCT', 10, 'Sole', 'Rubber')");
        sql("insert into textTemplate (name, text, active, fkOEM) values ('Care', '<p>Keep dry.</p>', 1, 0)");
        sql("insert into landingPage (pk, name, lookup, URL, fkCategory) values (1, 'Boots', 'boots', '/boots', 2)");
        const QDate day = QDate::currentDate().addDays(-2);
        db.exec("insert into INVOICE (pk, invoiceNumber, enterDate, firstName, lastName, email, status, synced, syncError) "
                "values (1, 1001, ?1, 'Ann', 'Archer', 'ann@shop.test', 'Awaiting Fulfillment', 0, 0)",
                {bk::Value(bk::DateTime::fromParts(day.year(), day.month(), day.day(), 9, 30, 0))});
        sql("insert into invoiceDetail (pk, fkInvoice, fkInvoiceDropShip, quantity, sku, name, price, extended) values "
            "(1, 1, 0, 1, 'TB-1', 'Trail Boot', 89.5, 89.5)");
    }

    std::shared_ptr<bk::Cursor> logRows() const { return bk::FreeTable::open(errors->logPath().toStdString())->read(); }

    // The windows a person sees now, the main window and menus aside.
    std::set<QWidget*> shownWindows() const
    {
        std::set<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != form.data() && !qobject_cast<QMenu*>(w) &&
                !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
                out.insert(w);
        return out;
    }

    void picture(std::size_t index, QWidget* window, const QString& path, const QString& what = {})
    {
        QString name = QStringLiteral("walk-") + entrywalk::fileName(path);
        if (!what.isEmpty()) name += QStringLiteral("--") + entrywalk::fileName(what);
        QString file = name + QStringLiteral(".png");
        for (int n = 2; taken.count(file); ++n) file = name + QStringLiteral("-%1.png").arg(n);
        taken.insert(file);
        if (!window->grab().save(folder + file)) {
            steps[index].faults << QStringLiteral("the picture ") + file + QStringLiteral(" could not be written");
            return;
        }
        steps[index].pictures << file;
    }

    // Does what a person does once, then sees what it left: every window it
    // opened is grabbed, and so are the pages of a form. depth says how far
    // the buttons are pressed: a form opened by the main window (2) has each
    // of its buttons clicked in turn, and so has a form one of those opens
    // (1); a window opened below that is only looked at (0).
    void step(const QString& path, const std::function<void()>& act, int depth,
              const std::function<void(std::size_t)>& after = {})
    {
        steps.push_back({path, {}, {}, {}});
        const std::size_t index = steps.size() - 1;
        const QString before = current;
        const std::size_t beforeIndex = currentIndex;
        current = path;
        currentIndex = index;
        const std::set<QWidget*> open = shownWindows();
        const bk::RecNo logged = logRows()->reccount();
        const qsizetype boxed = app->boxes.size();
        watchdog.arm(path);
        act();
        QCoreApplication::processEvents();
        flushDeletes();
        if (after) after(index);
        // The step this one runs under is watched again.
        if (before.isEmpty()) watchdog.disarm();
        else watchdog.arm(before);
        if (!app || app->lExiting()) {
            steps[index].faults << QStringLiteral("the program is on its way out");
            return;
        }
        if (!form || !form->isVisible()) steps[index].faults << QStringLiteral("the main window is gone");
        if (before.isEmpty() && app->isSyncRunning())
            steps[index].faults << QStringLiteral("a sync is still taken for running once the step is over");
        for (qsizetype i = boxed; i < app->boxes.size(); ++i) {
            const QString text = app->boxes[i].text.trimmed();
            steps[index].boxes << text;
            if (text.contains(QLatin1String("Class definition")) || text.contains(QLatin1String("is not found")))
                steps[index].faults << text;
        }
        const auto rows = logRows();
        const Refusal* refusal = refusalOf(path);
        for (bk::RecNo r = logged + 1; r <= rows->reccount(); ++r) {
            const QString message = QString::fromStdString(bk::rtrim(rows->value(r, "message").toString()));
            if (refusal && message.contains(QLatin1String(refusal->says))) {
                steps[index].boxes << QStringLiteral("refuses, as it should: ") + QString::fromLatin1(refusal->why);
                continue;
            }
            steps[index].faults << message;
        }
        std::vector<QPointer<QWidget>> opened;
        for (QWidget* w : shownWindows())
            if (!open.count(w)) opened.emplace_back(w);
        for (const QPointer<QWidget>& w : opened)
            if (w) walkWindow(index, w, path, depth);
        current = before;
        currentIndex = beforeIndex;
    }

    void walkWindow(std::size_t index, QPointer<QWidget> w, const QString& path, int depth)
    {
        const bool formButtons = depth > 0;
        const auto grabInto = [&](const QString& what) {
            QCoreApplication::processEvents();
            if (w) picture(index, w, path, what);
        };
        grabInto(QString());
        walkPages(index, w, path, QString());
        // A form of records shows the pages of one in its edit, as Edit opens it.
        if (auto* records = qobject_cast<bkMaintForm*>(w.data()); records && formButtons && editable(records)) {
            QPointer<bkMaintForm> m(records);
            step(path + QStringLiteral(" > ") + QString::fromLatin1(m->metaObject()->className()) + QStringLiteral(" > (its pages in an edit)"),
                 [m] { if (m) m->edit(); }, 0, [this, m, path](std::size_t edit) {
                     if (!m) return;
                     walkPages(edit, m.data(), path, QStringLiteral("edit"));
                     if (m) m->cancelEdit();
                 });
        }
        if (formButtons) {
            // The buttons of the list first, then those of a record's edit.
            const QString kind = QString::fromLatin1(w->metaObject()->className());
            QPointer<bkMaintForm> records(qobject_cast<bkMaintForm*>(w.data()));
            std::set<QPushButton*> clicked;
            const auto closes = [](const QPushButton* b) {
                const QString n = b->objectName().toLower() + QLatin1Char(' ') + b->text().toLower();
                return n.contains(QLatin1String("close")) || n.contains(QLatin1String("exit"));
            };
            // The list's buttons, an edit's, then those that close the form.
            for (int pass : {0, 1, 2}) {
                const bool editing = pass == 1;
                if (!w) break;
                if (editing && (!records || !editable(records))) continue;
                std::vector<QPointer<QPushButton>> buttons;
                for (QPushButton* b : w->findChildren<QPushButton*>())
                    if (!clicked.count(b) && closes(b) == (pass == 2)) buttons.emplace_back(b);
                // Cancel ends the edit: it comes after the edit's other buttons.
                std::stable_partition(buttons.begin(), buttons.end(), [](const QPointer<QPushButton>& b) {
                    return !(b->objectName().toLower() + b->text().toLower()).contains(QLatin1String("cancel"));
                });
                for (const QPointer<QPushButton>& b : buttons) {
                    if (!w) break;
                    // Each in the form's state it belongs to, as a person gets there.
                    if (records && records->pgfData && (records->pgfData->activePage() == 2) != editing) {
                        if (editing) records->edit();
                        else records->cancelEdit();
                        QCoreApplication::processEvents();
                    }
                    if (!b || !w || clicked.count(b.data()) || !b->isVisible() || !b->isEnabled()) continue;
                    clicked.insert(b.data());
                    const QString caption = plain(b->text());
                    const QString name = caption.isEmpty() ? b->objectName() : caption;
                    step(path + QStringLiteral(" > ") + kind + (editing ? QStringLiteral(" > edit > ") : QStringLiteral(" > ")) +
                             name,
                         [b] { if (b) QTest::mouseClick(b, Qt::LeftButton); }, depth - 1);
                }
            }
        }
        if (w) {
            if (auto* f = qobject_cast<bkForm*>(w.data())) f->release();
            else w->close();
            QCoreApplication::processEvents();
            flushDeletes();
        }
    }

    // What a step deleted goes at once, as when control is back in the
    // program's own loop; inside a dialog's loop it waits until that loop
    // is left, as it does for a person, since the caller of the dialog may
    // still hold the window.
    void flushDeletes()
    {
        if (!pressingDialog) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each push button of a dialog pressed once, as a person trying it out
    // does: those that end it with its answer last, those that only send
    // it away not at all (the answerer does that), none the table keeps
    // shut. One level: a dialog such a press opens is only looked at.
    void pressDialogButtons(QPointer<QWidget> dialog, const QString& path, const QString& kind)
    {
        if (pressingDialog || !dialog) return;
        pressingDialog = true;
        const auto done = qScopeGuard([this] { pressingDialog = false; });
        std::vector<QPointer<QPushButton>> buttons;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) buttons.emplace_back(b);
        std::stable_partition(buttons.begin(), buttons.end(),
                              [](const QPointer<QPushButton>& b) { return !ends(plain(b->text())); });
        for (const QPointer<QPushButton>& b : buttons) {
            if (!dialog || !dialog->isVisible() || !b || !b->isVisible() || !b->isEnabled()) continue;
            const QString caption = plain(b->text());
            if (sendsAway(caption)) continue;
            const QString at = path + QStringLiteral(" > ") + kind + QStringLiteral(" > ") +
                               (caption.isEmpty() ? b->objectName() : caption);
            if (const KeptShut* k = keptShutOf(at)) {
                steps.push_back({at, {}, {QStringLiteral("not pressed: ") + QString::fromLatin1(k->why)}, {}});
                continue;
            }
            step(at, [b] { if (b) QTest::mouseClick(b, Qt::LeftButton); }, 0);
        }
    }

    // Whether a person can open an edit of the form: its Edit button is
    // there to be pressed in the list.
    static bool editable(bkMaintForm* records)
    {
        if (records->pgfData && records->pgfData->activePage() == 2) records->cancelEdit();
        QCoreApplication::processEvents();
        return records->cmdEdit && records->cmdEdit->isVisible() && records->cmdEdit->isEnabled();
    }

    // Every page of every page frame of the window, as a person clicks its
    // tab, a frame on a page walked while its page shows.
    void walkPages(std::size_t index, QPointer<QWidget> w, const QString& path, const QString& mode)
    {
        if (!w) return;
        for (QTabWidget* frame : framesUnder(w, w)) walkFrame(index, w, frame, path, mode);
    }
    // The page frames inside the widget that no other frame inside it holds.
    static std::vector<QPointer<QTabWidget>> framesUnder(QWidget* window, QWidget* inside)
    {
        std::vector<QPointer<QTabWidget>> out;
        for (QTabWidget* f : inside->findChildren<QTabWidget*>()) {
            QWidget* up = f->parentWidget();
            while (up && up != inside && !qobject_cast<QTabWidget*>(up)) up = up->parentWidget();
            if (up == inside) out.emplace_back(f);
        }
        return out;
    }
    void walkFrame(std::size_t index, QPointer<QWidget> w, QPointer<QTabWidget> pages, const QString& path,
                   const QString& mode)
    {
        if (!w || !pages || !pages->isVisible()) return;
        const QString frame = (mode.isEmpty() ? QString() : mode + QLatin1Char(' ')) + pages->objectName();
        for (int i = 0; i < pages->count() && pages && w; ++i) {
            if (!pages->isTabEnabled(i)) continue;
            pages->setCurrentIndex(i);
            QCoreApplication::processEvents();
            if (!w || !pages) return;
            const QString page = frame + QStringLiteral(" ") + pages->tabText(i);
            picture(index, w, path, page);
            if (QWidget* shown = pages ? pages->widget(i) : nullptr)
                for (const QPointer<QTabWidget>& inner : framesUnder(w, shown)) walkFrame(index, w, inner, path, page);
        }
    }

    // The list beside the pictures: each entry with the pictures it left.
    void writeList() const
    {
        QFile list(folder + QStringLiteral("walk-entries.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        for (const Step& s : steps) {
            QString line = s.path + QStringLiteral("\t") +
                           (s.pictures.isEmpty() ? QStringLiteral("(no window)") : s.pictures.join(QStringLiteral(", ")));
            // One line an entry: what it said, its lines run together.
            QStringList said;
            for (const QString& box : s.boxes) said << box.simplified();
            if (!said.isEmpty()) line += QStringLiteral("\tsays: ") + said.join(QStringLiteral(" | "));
            list.write((line + QLatin1Char('\n')).toUtf8());
        }
    }

    std::unique_ptr<bkwObjectFactory> programFactory;
    std::optional<bk::test::RecordingOpener> opener;
    bigcommercetest::FakeStore store;
    webdavtest::Share share;
    // The deployment's variables as they were before the test.
    std::map<std::string, QByteArray> deployment;
    std::shared_ptr<QbSimCompany> company;
    QPointer<QObject> web, backOffice;
    QObject remote;
    QPointer<bkErrorMgr> errors;
    QPointer<bkFormMgr> forms;
    QPointer<bkWexmoraForm> form;
    std::optional<bk::GlobalScope> factoryScope, appScope, webScope, backOfficeScope, remoteScope, errorScope, formsScope;
    std::optional<entrywalk::DialogAnswerer> answerer;
    entrywalk::Watchdog watchdog{60000};
    QString folder, current;
    std::size_t currentIndex = 0;
    bool pressingDialog = false;
    std::set<QString> taken;
    std::vector<Step> steps;
};

} // namespace

TEST_F(EntryWalk, EveryEntryButtonPageAndDialogOpensWithoutAFault)
{
    steps.push_back({QStringLiteral("Main window"), {}, {}, {}});
    picture(0, form, QStringLiteral("main window"));
    // The window's buttons by the mouse, each form they open walked.
    for (bkwMainFormButton* b : form->findChildren<bkwMainFormButton*>()) {
        if (!b->isVisible() || !b->isEnabled()) continue;
        const QString caption = plain(b->text());
        QPointer<bkwMainFormButton> button(b);
        step(QStringLiteral("Button ") + caption + QStringLiteral(" (") + b->objectName() + QLatin1Char(')'),
             [button] { if (button) QTest::mouseClick(button, Qt::LeftButton); }, 2);
    }
    // Then every entry of every pad along the bar; the Dashboard is there
    // while a form is open, so it comes first, under the error viewer.
    bk::shell::openForm(QStringLiteral("bkErrorViewer"));
    QCoreApplication::processEvents();
    QList<entrywalk::Pad> pads = entrywalk::padsOf(qobject_cast<QMenuBar*>(form->menuWidget()));
    std::stable_partition(pads.begin(), pads.end(),
                          [](const entrywalk::Pad& p) { return p.prompt == QLatin1String("Dashboard"); });
    QStringList names;
    for (const entrywalk::Pad& pad : pads) {
        names << pad.prompt;
        entrywalk::eachEntry(pad.menu, pad.prompt, [this](const QString& entry, QAction* a) {
            QPointer<QAction> action(a);
            step(entry, [action] { if (action) action->trigger(); }, 2);
        });
        if (pad.prompt == QLatin1String("Dashboard")) forms->closeAll();
    }
    writeList();

    for (const char* pad : {"Dashboard", "File", "Tools", "Facet", "Collection", "Drop Ship", "Window", "Help"})
        EXPECT_TRUE(names.contains(QLatin1String(pad))) << pad << " " << names.join(',').toStdString();
    int faults = 0;
    for (const Step& s : steps)
        for (const QString& fault : s.faults) {
            ADD_FAILURE() << s.path.toStdString() << ": " << fault.toStdString();
            ++faults;
        }
    for (const QString& stuck : watchdog.stuck) ADD_FAILURE() << "left waiting: " << stuck.toStdString();
    for (const Step& s : steps)
        for (const QString& file : s.pictures) EXPECT_TRUE(QFileInfo::exists(folder + file)) << file.toStdString();
    EXPECT_GT(steps.size(), 100u);
    EXPECT_EQ(faults, 0);
}
