/*
 * Drives the options dialog through its pages, OK and Cancel, and checks the settings, the files
 * on disk and the recorded calls that result. A test sets switches, properties and files before
 * open(), because the dialog reads them while it is made. Pages that carry a store or back office
 * group are visited first, since the visit is what makes the group. The call log is shared by the
 * profiles, stores and groups, so tests clear it right before the step they judge. Loops that open
 * one dialog per case delete it before the next round.
 */
#include "../OptionsTestSupport.h"
#include "bkCombobox.h"
#include "bkTextBox.h"
#include "bkwSmallOptions.h"

#include <QCryptographicHash>
#include <QDirIterator>

using namespace optionstest;
using catalogtest::at;

namespace {

// Reads an object held in a property of the owner, such as the options group a page keeps. A null
// owner gives null, so a page that was not found shows up as a failed assertion instead of a
// crash.
QObject* memberOf(QObject* owner, const char* name)
{
    return owner ? bk::QObjectAdapter::objectOf(owner->property(name)) : nullptr;
}

// The calls from the first one named on.
QStringList from(const QString& first)
{
    const qsizetype at = calls().indexOf(first);
    return at < 0 ? QStringList() : calls().mid(at);
}

// Every file under the folder with a digest of its content.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    // Keyed by path, so comparing two of these maps with == catches a file added, removed or
    // changed in content. The digest serves only to notice a change.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        QFile file(f);
        // A file that cannot be opened gets no entry, so it would look the same as a missing one
        // in a comparison.
        if (file.open(QIODevice::ReadOnly)) out[f] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
    }
    return out;
}

// Picks an entry the way a user does. The text must be in the list: findText gives -1 for an
// unknown one, which clears the selection, and -1 is then passed on as the choice.
void chooseFrom(bkCombobox* list, const QString& text)
{
    list->setCurrentIndex(list->findText(text));
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand. This also lets a test choose the entry that is already current.
    emit list->activated(list->currentIndex());
    QCoreApplication::processEvents();
}

// Adds nothing to the fixture; it gives the suite its name. GoogleTest makes a new instance for
// each test.
class Dialog : public OptionsTest {};

// Six pages are fixed and each switch adds one: feeds alone gives 6 + 1 = 7 with the feeds page
// last, both give 8. With both on, Drop Ship comes before the feeds page, so the feeds caption is
// still the last.
TEST_F(Dialog, PagesFollowTheTwoSwitchesAsTheyWereAtCreation)
{
    const struct {
        bool dropShip, feeds;
        int pages;
        const char* last;
    } cases[] = {
        {true, true, 8, "Merchant Center Feeds"},
        {false, true, 7, "Merchant Center Feeds"},
        {true, false, 7, "Drop Ship"},
        {false, false, 6, "Data/Sync"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        // Both switches are set in each round before open(), which also undoes the switching on at
        // the end of the round before.
        remote.lDropShipEnabled = c.dropShip;
        remote.lMerchantCenterFeedsEnabled = c.feeds;
        bkwOptions& d = open();
        bkPageFrame* frame = d.pageFrame();
        ASSERT_EQ(frame->count(), c.pages);
        // page() counts from 1 while tabText() counts from 0, so page(8) is the last of eight and
        // tabText(4) the fifth tab.
        EXPECT_EQ(frame->page(c.pages)->property("caption").toString(), QString::fromLatin1(c.last));
        EXPECT_EQ(frame->tabText(0), QStringLiteral("&General"));
        EXPECT_EQ(frame->tabText(4), QStringLiteral("&Back Office"));
        // Switching on afterwards adds nothing to a dialog already made.
        remote.lDropShipEnabled = remote.lMerchantCenterFeedsEnabled = true;
        EXPECT_EQ(frame->count(), c.pages);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Options"));
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        delete dialog.data();
    }
}

// Confirms without ever visiting the store page, so no web group exists. The stores must still be
// saved and read back in a fixed order, the catalogue reopened after them and the main window
// refreshed last.
TEST_F(Dialog, OkWritesEveryStoreInOrderReadsItBackReopensAndRefreshesEvenWithPageThreeUnvisited)
{
    bkwOptions& d = open();
    EXPECT_TRUE(calls().contains(QStringLiteral("data.close"))) << "the catalogue stays open under the dialog";
    auto* company = control<bkTextBox>(QStringLiteral("txtCompanyName"));
    company->setFocus();
    QTest::keyClicks(company, QStringLiteral("Acme Outdoors"));
    // Moving the focus away makes the text box hand its typed text to the setting before OK is
    // pressed.
    control<QWidget>(QStringLiteral("chkUseSSL"))->setFocus();
    calls().clear();
    d.accept();
    // The whole log is compared, so an extra call, a missing one or a changed order fails. Each
    // store is saved before it is loaded, otherwise the load would bring the old values back over
    // the edits.
    const QStringList expected{
        QStringLiteral("webBigCommerce.save"),     QStringLiteral("webBigCommerce.load"),
        QStringLiteral("backOfficeQuickBooks.save"), QStringLiteral("backOfficeQuickBooks.load"),
        QStringLiteral("feeds.save"),              QStringLiteral("feeds.load"),
        QStringLiteral("dropShip.save"),           QStringLiteral("dropShip.load"),
        QStringLiteral("app.loadUser"),            QStringLiteral("app.loadGlobal"),
        QStringLiteral("json.save"),               QStringLiteral("json.load"),
        QStringLiteral("data.open"),               QStringLiteral("main.refresh"),
    };
    EXPECT_EQ(calls(), expected) << "no web group was made, so none was saved";
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(app.property("cCompanyName").toString(), QStringLiteral("Acme Outdoors"));
    // The file itself is read too, since the property alone would hold the new name even if
    // nothing had been written.
    QFile global(QString::fromStdString(dir.file("settings/global.xml")));
    ASSERT_TRUE(global.open(QIODevice::ReadOnly));
    EXPECT_TRUE(global.readAll().contains("Acme Outdoors"));
    EXPECT_TRUE(services.statuses.contains(QStringLiteral("Saving...")));
}

// Groups made by a visit save first, so that what they hand over is in place when the stores
// write. The order among the groups is left open.
TEST_F(Dialog, OkSavesTheGroupsThatExistBeforeAnyStore)
{
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
    bkwOptions& d = open();
    visit(QStringLiteral("Ecommerce App"));
    visit(QStringLiteral("Back Office"));
    calls().clear();
    d.accept();
    // Everything logged before this position belongs to the time before the first store. The check
    // that it is not negative matters, as mid(0, -1) would return the whole log and the order
    // would go untested.
    const qsizetype firstStore = calls().indexOf(QStringLiteral("webBigCommerce.save"));
    ASSERT_GE(firstStore, 0);
    EXPECT_TRUE(calls().mid(0, firstStore).contains(QStringLiteral("webGroup.save")));
    EXPECT_TRUE(calls().mid(0, firstStore).contains(QStringLiteral("bkwBackOfficeQuickBooksOptions.save")));
}

// Cancel has two kinds of change to undo: a typed setting, which comes back from the file, and a
// changed store, whose profile has to be made again for the stored choice.
TEST_F(Dialog, CancelRestoresTheXmlSettingsRemakesTheChangedStoreForTheStoredChoiceAndWritesNoFile)
{
    app.setProperty("cCompanyName", QStringLiteral("Stored Name"));
    // Puts the name on disk, as Cancel restores what the file holds and not what was in memory
    // when the dialog opened.
    appOptions.save();
    bkwOptions& d = open();
    // Taken after open(), so only what happens between here and Cancel counts as a change to the
    // files.
    const auto before = filesUnder(QString::fromStdString(dir.file("settings")));
    auto* company = control<bkTextBox>(QStringLiteral("txtCompanyName"));
    company->setFocus();
    company->selectAll();
    QTest::keyClicks(company, QStringLiteral("Cancelled Name"));
    control<QWidget>(QStringLiteral("chkUseSSL"))->setFocus();
    // Shows that the edit had already reached the application object, so finding the stored name
    // later proves a restore and not an edit that never arrived.
    ASSERT_EQ(app.property("cCompanyName").toString(), QStringLiteral("Cancelled Name"));
    visit(QStringLiteral("Ecommerce App"));
    chooseFrom(control<bkCombobox>(QStringLiteral("cboWebApp")), QStringLiteral("Shopify"));
    ASSERT_EQ(static_cast<StandInProfile*>(profile("oWebApp"))->key(), QStringLiteral("webShopify"));
    calls().clear();
    d.reject();
    EXPECT_TRUE(d.lCancelled());
    EXPECT_EQ(app.property("cCompanyName").toString(), QStringLiteral("Stored Name"));
    EXPECT_EQ(app.property("cWebApp").toString(), QStringLiteral("BigCommerce"));
    EXPECT_EQ(static_cast<StandInProfile*>(profile("oWebApp"))->key(), QStringLiteral("webBigCommerce"));
    for (const QString& c : calls()) EXPECT_FALSE(c.endsWith(QStringLiteral(".save"))) << c.toStdString();
    // The stores that stay read their files back; the catalogue reopens.
    EXPECT_TRUE(calls().contains(QStringLiteral("feeds.load")));
    EXPECT_TRUE(calls().contains(QStringLiteral("json.load")));
    EXPECT_TRUE(calls().contains(QStringLiteral("data.open")));
    EXPECT_EQ(filesUnder(QString::fromStdString(dir.file("settings"))), before);
}

// With a settings file that cannot be parsed, OK must neither close the dialog nor write over the
// file, and the message must name the file.
TEST_F(Dialog, OkOnAnUnreadableFileStaysOpenAndSaysWhy)
{
    const QString global = QString::fromStdString(dir.file("settings/global.xml"));
    QFile cut(global);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The elements are never closed, so this is not well-formed XML.
    cut.write("<Wexmora><companyname>Cut");
    cut.close();
    dialog = qobject_cast<bkwOptions*>(bkObjectFactory::instance().make(QStringLiteral("bkwOptions")));
    ASSERT_TRUE(dialog) << "the dialog opens all the same";
    dialog->accept();
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_TRUE(services.messages.last().contains(QDir::toNativeSeparators(global))) << services.messages.last().toStdString();
    ASSERT_TRUE(cut.open(QIODevice::ReadOnly));
    // Compared byte for byte: the damaged content is still there for the user to recover.
    EXPECT_EQ(cut.readAll(), QByteArray("<Wexmora><companyname>Cut"));
}

// The store is BigCommerce from the start, so this covers choosing the current entry again. The
// choice must still apply its defaults and replace the profile.
TEST_F(Dialog, BigCommerceChosenOnPageThreeMaintainsFamilyPricesAtTheLowestEvenWhenAlreadyTheStore)
{
    app.setProperty("lAutoMaintainFamilyPrice", false);
    app.setProperty("cFamilyPriceType", QStringLiteral("HIGHEST"));
    open();
    visit(QStringLiteral("Ecommerce App"));
    QObject* before = profile("oWebApp");
    chooseFrom(control<bkCombobox>(QStringLiteral("cboWebApp")), QStringLiteral("BigCommerce"));
    EXPECT_TRUE(app.property("lAutoMaintainFamilyPrice").toBool());
    EXPECT_EQ(app.property("cFamilyPriceType").toString(), QStringLiteral("LOWEST"));
    EXPECT_NE(profile("oWebApp"), before) << "the profile is made anew and started";
    EXPECT_TRUE(calls().contains(QStringLiteral("webBigCommerce.start")));
    EXPECT_TRUE(memberOf(dialog->pageOf(QStringLiteral("Ecommerce App")), "oWebAppOptions"));
}

// Choosing a system in the list sets its stored name, the tax, family and category defaults, a new
// profile and the matching options group. The shown and stored names can differ: "QuickBooks POS"
// is stored as "QuickBooksPOS", and the profile key becomes "backOfficeQuickBooksPOS".
TEST_F(Dialog, EachBackOfficeBringsItsOwnDefaults)
{
    struct Case {
        const char* shown;
        const char* stored;
        bool autoTax, autoLink, taxLine, stateSku, txnTaxItem, categorySync;
        const char* salesTaxSku;
        bool message;
    } cases[] = {
        {"QuickBooks", "QuickBooks", true, false, false, false, true, true, "WebTax", false},
        {"Keystroke", "Keystroke", true, true, true, true, false, true, "WEBTAX-", true},
        {"AXiS", "AXiS", false, true, true, true, false, false, "WebTax", false},
        {"QuickBooks POS", "QuickBooksPOS", false, true, true, true, false, true, "WebTax", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Every switch starts opposite to what QuickBooks wants.
        app.setProperty("cPOSSystem", QString());
        app.setProperty("lAutoLinkFamilies", true);
        app.setProperty("lSyncTaxAsLineItem", true);
        app.setProperty("lUseStateSpecificSalesTaxSKU", true);
        app.setProperty("lSyncCategoriesFromPOS", true);
        app.setProperty("cSalesTaxSKU", QStringLiteral("WebTax"));
        profile("oWebApp")->setProperty("lUseAutoTax", false);
        // Emptied in each round, or the Keystroke message would still be found in the rounds for
        // AXiS and QuickBooks POS.
        services.messages.clear();
        open();
        visit(QStringLiteral("Back Office"));
        auto* chooser = control<bkwBackOfficeSystemOption>(QStringLiteral("bkwBackOfficeSystemOption"));
        chooser->choose(QString::fromLatin1(c.shown));
        EXPECT_EQ(app.property("cPOSSystem").toString(), QString::fromLatin1(c.stored));
        EXPECT_EQ(profile("oWebApp")->property("lUseAutoTax").toBool(), c.autoTax);
        EXPECT_EQ(app.property("lAutoLinkFamilies").toBool(), c.autoLink);
        EXPECT_EQ(app.property("lSyncTaxAsLineItem").toBool(), c.taxLine);
        EXPECT_EQ(app.property("lUseStateSpecificSalesTaxSKU").toBool(), c.stateSku);
        EXPECT_EQ(profile("oBackOfficeApp")->property("lIncludeTxnSalesTaxItem").toBool(), c.txnTaxItem);
        EXPECT_EQ(app.property("lSyncCategoriesFromPOS").toBool(), c.categorySync);
        EXPECT_EQ(app.property("cSalesTaxSKU").toString(), QString::fromLatin1(c.salesTaxSku));
        EXPECT_EQ(static_cast<StandInProfile*>(profile("oBackOfficeApp"))->key(), QStringLiteral("backOffice") + c.stored);
        // The list is searched for an entry equal to the whole text, so the line break in it
        // counts as well.
        EXPECT_EQ(services.messages.contains(QStringLiteral(
                      "Keystroke requires BigCommerce AutoTax. Please\nbe sure to configure Avalara in BigCommerce.")),
                  c.message);
        QObject* group = memberOf(dialog->pageOf(QStringLiteral("Back Office")), "oBackOfficeOptions");
        ASSERT_TRUE(group);
        // Case is ignored because a stored name such as "AXiS" need not be cased like the class
        // name built from it.
        EXPECT_EQ(group->property("cClass").toString().toLower(),
                  (QStringLiteral("bkwBackOffice") + c.stored + QStringLiteral("Options")).toLower());
        // The list shows the name as the user knows it again.
        chooser->refresh();
        EXPECT_EQ(chooser->findChild<bkCombobox*>()->currentText(), QString::fromLatin1(c.shown));
        delete dialog.data();
    }
}

// Returning to the page must reuse the group, while a change of system must clear the old group's
// settings before it is released.
TEST_F(Dialog, ASecondVisitKeepsTheGroupAndAChangeClearsTheOutgoingOne)
{
    app.setProperty("cPOSSystem", QStringLiteral("ARS"));
    open();
    bkPage* page = visit(QStringLiteral("Back Office"));
    QPointer<QObject> ars = memberOf(page, "oBackOfficeOptions");
    ASSERT_TRUE(ars);
    visit(QStringLiteral("General"));
    visit(QStringLiteral("Back Office"));
    EXPECT_EQ(memberOf(page, "oBackOfficeOptions"), ars.data());
    EXPECT_FALSE(calls().contains(QStringLiteral("bkwBackOfficeARSOptions.clearOptions")));
    control<bkwBackOfficeSystemOption>(QStringLiteral("bkwBackOfficeSystemOption"))->choose(QStringLiteral("QuickBooks"));
    // An object given to deleteLater() goes only when its DeferredDelete event is handled. Sending
    // those events here lets the pointer below turn null within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(calls().contains(QStringLiteral("bkwBackOfficeARSOptions.clearOptions")));
    EXPECT_TRUE(ars.isNull()) << "the outgoing group is released";
    ASSERT_TRUE(memberOf(page, "oBackOfficeOptions"));
    // A system whose group is not part of this build leaves the place empty
    // (every system the chooser offers has its group).
    dialog->backOfficeChanged(QStringLiteral("Retired"));
    // The outgoing group is cleared even though no group takes its place.
    EXPECT_TRUE(calls().contains(QStringLiteral("bkwBackOfficeQuickBooksOptions.clearOptions")));
    EXPECT_FALSE(memberOf(page, "oBackOfficeOptions"));
}

// One dialog serves all four rows, so the three settings are put back before each validate(). Only
// "QuickBooks" with an empty field loses the category sync; "QuickBooksPOS" with an empty field
// keeps it. Switching it off is a correction, not a refusal, so validate() returns true each time.
TEST_F(Dialog, ValidateTurnsCategorySyncOffOnlyForQuickBooksWithoutASkuField)
{
    const struct {
        const char* system;
        const char* sku;
        bool categorySync;
    } cases[] = {{"QuickBooks", "", false}, {"QuickBooks", "ALU", true}, {"QuickBooksPOS", "", true}, {"ARS", "", true}};
    bkwOptions& d = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + "/" + c.sku);
        app.setProperty("cPOSSystem", QString::fromLatin1(c.system));
        app.setProperty("cPOSsku", QString::fromLatin1(c.sku));
        app.setProperty("lSyncCategoriesFromPOS", true);
        EXPECT_TRUE(d.validate());
        EXPECT_EQ(app.property("lSyncCategoriesFromPOS").toBool(), c.categorySync);
    }
}

// Starts with no catalogue open, so there is none to close. The first OK meets a path in a folder
// that does not exist and the dialog stays; the same dialog then accepts a second path.
TEST_F(Dialog, AfterAFailedStartOkOpensTheCatalogueAtTheLocationOfPageTwo)
{
    data.lDatabaseOpened = false;
    bkwOptions& d = open();
    EXPECT_FALSE(calls().contains(QStringLiteral("data.close")));
    visit(QStringLiteral("File Locations"));
    const QString bad = QString::fromStdString(dir.file("nowhere/riRadUdira.wxdb"));
    const QString good = QString::fromStdString(dir.file("good/riRadUdira.wxdb"));
    QDir().mkpath(QFileInfo(good).absolutePath());
    // Opening for writing creates an empty file, and the temporary closes it at the end of the
    // statement.
    QFile(good).open(QIODevice::WriteOnly);
    auto* location = control<QWidget>(QStringLiteral("ctrDatabase"))->findChild<bkTextBox*>();
    ASSERT_TRUE(location);
    location->setText(bad);
    // setText() does not send editingFinished, so it is emitted by hand to pass the new path on.
    emit location->editingFinished();
    d.accept();
    EXPECT_NE(d.result(), QDialog::Accepted) << "the dialog stays open";
    EXPECT_FALSE(data.lDatabaseOpened);
    ASSERT_FALSE(services.messages.isEmpty());
    EXPECT_TRUE(services.messages.last().contains(QStringLiteral("could not be opened")));
    location->setText(good);
    emit location->editingFinished();
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(data.lDatabaseOpened);
    EXPECT_EQ(data.cDatabase, good);
}

// The empty row only passes the focus through the box, which must mark nothing. The other types
// 7.5 over 5, leaves, and types 5 again: the mark set by the first change stays, although the fee
// ends where it began. The empty row has to come first, because the time stamped on GUN by the
// marking row would still be there afterwards.
TEST_F(Dialog, AChangedFeeReMarksTheFirearmsOnlyProductsAndOneTabbedThroughNone)
{
    insertRow("product", {"sku", "isFFLShipOnly"}, {bk::Value(std::string("GUN")), bk::Value(true)});
    insertRow("product", {"sku", "isFFLShipOnly"}, {bk::Value(std::string("HAT")), bk::Value(false)});
    const struct {
        const char* typed;
        bool marks;
    } cases[] = {{"", false}, {"7.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        profile("oWebApp")->setProperty("nFFLTransferFee1", 5.0);
        bkwOptions& d = open();
        // The web store's group places its fee boxes so.
        auto* fee = new bkwFFLFeeTextbox(d.pageOf(QStringLiteral("General")));
        ASSERT_TRUE(fee->bindFee(QStringLiteral("oWebApp.nFFLTransferFee1")));
        fee->show();
        EXPECT_EQ(fee->uOriginalValue().toDouble(), 5.0);
        fee->setFocus();
        if (*c.typed) {
            fee->selectAll();
            QTest::keyClicks(fee, QString::fromLatin1(c.typed));
            control<QWidget>(QStringLiteral("chkUseSSL"))->setFocus();
            // Typed back: the flag stays.
            fee->setFocus();
            fee->selectAll();
            QTest::keyClicks(fee, QStringLiteral("5"));
        }
        control<QWidget>(QStringLiteral("chkUseSSL"))->setFocus();
        EXPECT_EQ(d.property("lFirearmsResync").toBool(), c.marks);
        // The clock moves just before OK, so a lastSave of 16:00 can only come from the save that
        // accept() makes. GUN carries it when the fee was changed; HAT, not firearms only, never
        // does.
        clock = at(16, 0, 0);
        d.accept();
        EXPECT_EQ(storedTime("select lastSave from product where sku = 'GUN'") == at(16, 0, 0), c.marks);
        EXPECT_NE(storedTime("select lastSave from product where sku = 'HAT'"), at(16, 0, 0));
        delete dialog.data();
    }
}

// Walks the pages by number and saves a picture of each, so a page added to the frame is drawn
// without a change here.
TEST_F(Dialog, EveryPageAndPanelIsDrawn)
{
    app.setProperty("cPOSSystem", QStringLiteral("QuickBooks"));
    app.setProperty("lResizeImages", true);
    bkwOptions& d = open();
    d.resize(d.sizeHint());
    for (int n = 1; n <= d.pageFrame()->count(); ++n) {
        const QString caption = d.pageFrame()->page(n)->property("caption").toString();
        visit(caption);
        QString file = caption;
        // Blanks and slashes are dropped to make a plain file name: "Data/Sync" becomes
        // options_DataSync, where the slash would otherwise read as a folder.
        file.remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
        screenshot(&d, QStringLiteral("options_") + file);
        // The panels with pages of their own: each of those too.
        for (bkPageFrame* inner : d.pageFrame()->page(n)->findChildren<bkPageFrame*>()) {
            // Starts at 2 because the picture taken above already shows the inner frame at its
            // first page.
            for (int i = 2; i <= inner->count(); ++i) {
                inner->setActivePage(i);
                QCoreApplication::processEvents();
                QString sub = inner->page(i)->property("caption").toString();
                sub.remove(QLatin1Char(' ')).remove(QLatin1Char('/')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
                screenshot(&d, QStringLiteral("options_") + file + QLatin1Char('_') + sub);
            }
        }
    }
}

} // namespace

#include "bkwOptionsTest.moc"

// Choosing a store on page 3 puts that store's group there, a new one at
// every change, so coming back reads the new profile.
TEST_F(Dialog, EachWebStoreBringsItsOwnGroup)
{
    // B2BWave comes twice, with Shopify between, so the last round checks the return to a store
    // that was left.
    open();
    visit(QStringLiteral("Ecommerce App"));
    QObject* page = dialog->pageOf(QStringLiteral("Ecommerce App"));
    const struct {
        const char* store;
        const char* cls;
    } cases[] = {{"B2BWave", "wxWebOptB2BWave"}, {"Shopify", "wxWebOptShopify"}, {"B2BWave", "wxWebOptB2BWave"}};
    // Null in the first round, so the check for removal starts to mean something in the second.
    QPointer<QObject> before;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        chooseFrom(control<bkCombobox>(QStringLiteral("cboWebApp")), QString::fromLatin1(c.store));
        QObject* group = memberOf(page, "oWebAppOptions");
        ASSERT_TRUE(group);
        EXPECT_STREQ(group->metaObject()->className(), c.cls);
        // No deferred deletions are sent here, so the old group must be gone by the time
        // chooseFrom() returns.
        EXPECT_TRUE(before.isNull()) << "the earlier group is removed";
        before = group;
    }
}
