// The supplier catalogue forms over the catalogue on the test PostgreSQL and
// the real supplier catalogue classes reading its tables in a second
// database; the cache category dialog and the supplier cost lookups stand
// in, and pictures come from the HTTP fake.

#include "../../forms/FormsTestSupport.h"

#include "../CacheCatalog.h"
#include "CacheCreateWorld.h"

#include "FakeServer.h"
#include "ModalDriver.h"
#include "bkRuntimeError.h"
#include "bkBrowser.h"
#include "bkCheckBox.h"
#include "bkEditBox.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkLabelControl.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkWaitMessage.h"
#include "bkwCacheCost.h"
#include "bkwCacheFeedPicker.h"
#include "bkwCacheForm.h"
#include "bkOKCancelButtons.h"
#include "bkCombobox.h"
#include "cntDetails.h"
#include "registerDropshipClasses.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <map>

namespace {

using namespace formstest;
using bk::Value;

// How the cache category dialog answers, and the feeds it was made with.
struct CategoryScript {
    qint64 answer = 0;
    QList<qint64> feeds;
};
// The form makes its dialog through the object factory, so a test never holds the dialog itself.
// This shared script is how it sets the answer beforehand and reads the feeds afterwards. SetUp
// resets it, which keeps one test's answer out of the next.
CategoryScript& categoryDialog()
{
    static CategoryScript s;
    return s;
}

// Takes the place of the category dialog under its class name. The choice is copied from the
// script when show is called, not when the object is made, and is offered as the property nCatPK.
// Nothing waits for a user, so a click on the category button runs straight through.
class CategoryDialogStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 nCatPK MEMBER m_nCatPK)
public:
    explicit CategoryDialogStandIn(qint64 feed) { categoryDialog().feeds << feed; }
    Q_INVOKABLE void show(int) { m_nCatPK = categoryDialog().answer; }

private:
    qint64 m_nCatPK = 0;
};

// A supplier's cost by UPC, with the lookup's class name in front.
class CostStandIn : public bkwCacheCost {
    Q_OBJECT
public:
    // Keeps the pointer and not a copy, so the argument has to outlive the object; the
    // registrations pass string literals.
    explicit CostStandIn(const char* lookup) : m_lookup(lookup) {}
    // Only the UPC of ACU-100 has a cost, 412.25. Any other code, the empty one of ACU-300
    // included, gives 0, which stands for no known cost. The blanks are trimmed because the field
    // may come padded.
    double getCost(const bk::RecordPtr& record) override
    {
        return bk::rtrim(record->get("UPC").toString()) == "012345678905" ? 412.25 : 0;
    }
    QString lookup() const { return QString::fromLatin1(m_lookup); }

private:
    const char* m_lookup;
};

// Feed 1's tree Guns > Rifles > Bolt Action, feed 2 one category. Feed 1's
// products: two drop-shippable active ones in Bolt Action (the first with a
// picture on the HTTP fake), two in Rifles (one without a UPC), one
// inactive and one not drop-shippable. The catalogue has the first UPC as
// a stand-alone product and the second as a family member that does not
// sync as a product.
class CacheBrowse : public FormsFixture<cachetest::CacheCatalog> {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::dropship::registerClasses();
        categoryDialog() = CategoryScript{};
        bkObjectFactory::registerClass(QStringLiteral("bkwCacheCategorySelection"), [](const QVariantList& v) -> QObject* {
            return new CategoryDialogStandIn(v.value(0).toLongLong());
        });
        bkObjectFactory::registerClass(QStringLiteral("bkwCacheCostAcu"),
                                       [](const QVariantList&) -> QObject* { return new CostStandIn("Acu"); });
        bkObjectFactory::registerClass(QStringLiteral("bkwCacheCostSS"),
                                       [](const QVariantList&) -> QObject* { return new CostStandIn("SS"); });
        cachecreate::fillSuppliers(cacheDb());
        cachecreate::fillCatalogue(*this);
        // AcuSport and ParkDesigns are on and Sports South is off, which is what the feed picker
        // test expects to see. Names of dynamic properties are case-sensitive on a QObject, so a
        // test that switches one off has to use the spelling used here.
        remote.setProperty("lFeedACUEnabled", true);
        remote.setProperty("lFeedSSEnabled", false);
        remote.setProperty("lfeedpdenabled", true);
        m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    // The base is torn down first, so oRemoteConfig is still bound while the forms the fixture
    // made go away.
    void TearDown() override
    {
        FormsFixture::TearDown();
        m_remote.reset();
    }

    // A fixed size keeps the rows and columns the tests click within the visible part of the grid.
    // The result is null when the form refuses to open, and callers check for that.
    bkwCacheForm* openAcu()
    {
        auto* f = made<bkwCacheForm>("bkwCacheAcuSportForm");
        if (f) f->resize(760, 520);
        return f;
    }
    // Shown, with every drop-shippable active product listed.
    bkwCacheForm* openAllListed()
    {
        bkwCacheForm* f = openAcu();
        if (!f) return nullptr;
        f->show();
        f->chkAll->click();
        return f;
    }
    // The SKUs listed, in the list's order.
    static QStringList listed(bkwCacheForm* f)
    {
        QStringList out;
        const QAbstractItemModel* m = f->grdSelect->model();
        // Column 0 is the tick box and column 1 the SKU. The model gives the rows after search and
        // sorting, so this is what the user sees.
        for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 1).data().toString().trimmed();
        return out;
    }
    // The SKUs of the loaded rows that are ticked.
    static QStringList ticked(bkwCacheForm* f)
    {
        QStringList out;
        bk::CursorPtr c = f->oCursor()->cursor();
        // Record numbers start at 1 and follow the loaded cursor, not the list. A ticked row that
        // a search hides is therefore still reported, and a sort does not change the order.
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            if (c->value(r, "Slctd").toInt() == 1) out << QString::fromStdString(bk::rtrim(c->value(r, "sku").toString()));
        return out;
    }
    // Gives -1 for a SKU that is not listed. The model then returns an invalid index, which
    // clickBox reports under the SKU's name.
    static int rowOf(bkwCacheForm* f, const QString& sku) { return int(listed(f).indexOf(sku)); }
    // A click on the row's check box, as the user makes it.
    static void clickBox(bkwCacheForm* f, const QString& sku)
    {
        const QModelIndex at = f->grdSelect->model()->index(rowOf(f, sku), 0);
        ASSERT_TRUE(at.isValid()) << sku.toStdString();
        const QPoint p = f->grdSelect->visualRect(at).center();
        QTest::mouseClick(f->grdSelect->viewport(), Qt::LeftButton, {}, p);
    }
    static void clickHeader(bkwCacheForm* f, int section)
    {
        QHeaderView* h = f->grdSelect->horizontalHeader();
        // The middle of the section is used because its edges are where a header starts a column
        // resize instead of a click.
        const int x = h->sectionViewportPosition(section) + h->sectionSize(section) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
    static void search(bkwCacheForm* f, const QString& text)
    {
        f->oFind->txtFind->setValue(text);
        // Fires the search box's delay timer by hand, so the test does not wait for it; the events
        // it queues are then handled before the list is read.
        QMetaObject::invokeMethod(f->oFind->tmrFind, "timeout");
        QCoreApplication::processEvents();
    }
    // The colour drawn in the middle of a cell.
    static QColor cellColour(bkwCacheForm* f, const QString& sku, int column)
    {
        const QRect cell = f->grdSelect->visualRect(f->grdSelect->model()->index(rowOf(f, sku), column));
        const QImage shot = f->grdSelect->viewport()->grab().toImage();
        // The sample is taken three pixels in from the right edge at half height, where a short
        // text does not reach, so it gives the cell's background and not a letter.
        return shot.pixelColor(cell.right() - 3, cell.center().y());
    }
    void chooseCategory(bkwCacheForm* f, qint64 key)
    {
        categoryDialog().answer = key;
        f->cmdCategory->click();
    }
    // A reload announces itself once in the wait bar, so this count tells a real reload from a
    // choice that changed nothing.
    int refreshes() const { return int(bar.count(QStringLiteral("Refreshing..."))); }

    QObject remote;
    std::optional<bk::GlobalScope> m_remote;
};

TEST_P(CacheBrowse, TheSupplierFormsOpenWithTheirTablesAndAnEmptyList)
{
    const struct {
        const char* form;
        const char* caption;
        qint64 feed;
        const char* textTemplate;
        const char* costLookup;
    } forms[] = {{"bkwCacheAcuSportForm", "AcuSport Product Cache", 1, "@templateAcuSport Feed@", "Acu"},
                 {"bkwCacheSportsSouthForm", "Sports South Product Cache", 2, "@templateSports South Feed@", "SS"}};
    for (const auto& c : forms) {
        SCOPED_TRACE(c.form);
        // Cleared for each form, so that the two instantiation messages checked below come from
        // this one.
        services.verboseTraces.clear();
        auto* f = made<bkwCacheForm>(c.form);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->name(), QString::fromLatin1(c.form));
        EXPECT_EQ(f->property("nFKFeed").toLongLong(), c.feed);
        EXPECT_EQ(f->property("cFeedTextTemplate").toString(), QString::fromLatin1(c.textTemplate));
        QStringList aliases;
        for (const QVariant& row : f->aCursorAdapters())
            aliases << row.toList().value(0).value<QObject*>()->property("alias").toString().toLower();
        // The position in this list matters, since adapters are also fetched by number counted
        // from 1: the fourth is wxcacheimage and the fifth bkproduct. Later tests take the
        // catalogue's products with cursorAdapter(5), so a table added in front would shift them.
        EXPECT_EQ(aliases, (QStringList{"wxcacheproduct", "wxcachelink", "wxcachecategory", "wxcacheimage", "bkproduct",
                                        "bkoem", "bkcatlink", "wxcatcachemap"}));
        EXPECT_EQ(f->getCursorAdapter(QStringLiteral("WXCACHEIMAGE")), f->getCursorAdapter(4));
        // An alias is matched whole, in any case: wxcache begins several names and still finds
        // nothing. Number 9 is one past the eight tables and gives null as well.
        EXPECT_EQ(f->getCursorAdapter(QStringLiteral("wxcache")), nullptr);
        EXPECT_EQ(f->getCursorAdapter(9), nullptr);
        EXPECT_EQ(f->aFilterFields(), (QStringList{"SKU", "UPC", "NAME", "OEMNAME"}));
        // Nothing listed until a category or All is chosen.
        EXPECT_TRUE(listed(f).isEmpty());
        EXPECT_EQ(f->txtCount->text(), QStringLiteral("0"));
        EXPECT_EQ(f->lblCategory->text(), QStringLiteral("No category selected"));
        EXPECT_FALSE(f->cmdDetails->isEnabled());
        EXPECT_FALSE(f->cmdCreate->isEnabled());
        EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add Product to Ridgeline Catalog"));
        EXPECT_FALSE(f->txtCount->isEnabled());
        EXPECT_EQ(services.verboseTraces.filter(QStringLiteral("instantiation")),
                  (QStringList{"Begin form instantiation.", "Form instantiation complete."}));
        // The supplier's own cost lookup, under the form's member name.
        auto* cost = qobject_cast<CostStandIn*>(f->getObjectRef(QStringLiteral("cacheCost")));
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->lookup(), QString::fromLatin1(c.costLookup));
        EXPECT_EQ(f->property("oCacheCost").value<QObject*>(), cost);
        // Header clicks on the empty list sort nothing and raise nothing.
        f->show();
        clickHeader(f, 1);
        EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
    }
}

TEST_P(CacheBrowse, ATableThatCannotBeReadKeepsTheFormClosed)
{
    // The table has to be hidden before the form is made, as the tables are opened during
    // creation. The factory then returns null instead of a half-open form, and the user gets one
    // message.
    cachetest::hideTable(cacheDb(), "Category", true);
    EXPECT_EQ(bkObjectFactory::createInstance(QStringLiteral("bkwCacheAcuSportForm"), {}), nullptr);
    EXPECT_EQ(services.messages, QStringList{"Data open failed. Form will not open."});
    cachetest::hideTable(cacheDb(), "Category", false);
}

TEST_P(CacheBrowse, AllListsTheFeedsDropShippableActiveProductsOnce)
{
    bkwCacheForm* f = openAcu();
    ASSERT_NE(f, nullptr);
    f->chkAll->click();
    // Of the seven supplier products, ACU-500 is inactive, ACU-600 is not drop-shippable and SS-1
    // belongs to feed 2, which leaves these four.
    EXPECT_EQ(listed(f), (QStringList{"ACU-100", "ACU-200", "ACU-300", "ACU-400"}));
    EXPECT_EQ(f->lblCategory->text(), QStringLiteral("All categories"));
    EXPECT_EQ(f->txtCount->text(), QStringLiteral("4"));
    EXPECT_FALSE(f->cmdCategory->isEnabled());
    EXPECT_TRUE(f->cmdDetails->isEnabled());
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(f->oWait->isHidden());
    EXPECT_TRUE(f->updatesEnabled());
    // Unticking leaves the list; ticking again with nothing changed does not reload.
    f->chkAll->click();
    EXPECT_TRUE(f->cmdCategory->isEnabled());
    EXPECT_EQ(listed(f).size(), 4);
    f->chkAll->click();
    EXPECT_EQ(refreshes(), 1);
    // The columns of the supplier product table; the selection one has no caption.
    QStringList headers;
    for (int c = 0; c < f->grdSelect->model()->columnCount(); ++c)
        headers << f->grdSelect->model()->headerData(c, Qt::Horizontal).toString();
    // The selection column's header is an empty box until select-all ticks it.
    EXPECT_EQ(headers, (QStringList{QString(QChar(0x2610)), "SKU", "UPC", "Qty", "Brand", "Name"}));
    // A header click sorts by its column, a second one the other way.
    f->show();
    clickHeader(f, 5);
    // Sorted by name: "$ saver", "Bolt rifle", "O'Neil knife", "Scope". The dollar sign comes
    // before the letters.
    EXPECT_EQ(listed(f), (QStringList{"ACU-400", "ACU-100", "ACU-300", "ACU-200"}));
    clickHeader(f, 5);
    EXPECT_EQ(listed(f), (QStringList{"ACU-200", "ACU-300", "ACU-100", "ACU-400"}));
}

TEST_P(CacheBrowse, TheCategoryDialogChoosesWhatIsListed)
{
    bkwCacheForm* f = openAcu();
    ASSERT_NE(f, nullptr);
    f->show();
    chooseCategory(f, 3);
    EXPECT_EQ(categoryDialog().feeds, QList<qint64>{1});
    EXPECT_EQ(listed(f), (QStringList{"ACU-100", "ACU-200"}));
    // The supplier stores this name with ten leading blanks as indentation; the label shows it
    // without them.
    EXPECT_EQ(f->lblCategory->text(), QStringLiteral("Guns:Rifles:Bolt Action"));
    // The same category again: ticks and count stay.
    chooseCategory(f, 2);
    // A category lists its own products only: Bolt Action lies below Rifles, yet its two products
    // do not appear here.
    EXPECT_EQ(listed(f), (QStringList{"ACU-300", "ACU-400"}));
    EXPECT_EQ(f->lblCategory->text(), QStringLiteral("Guns:Rifles"));
    clickBox(f, QStringLiteral("ACU-400"));
    ASSERT_EQ(ticked(f), QStringList{"ACU-400"});
    // The count is taken after the tick, so an unwanted reload would show twice: as one more
    // refresh and as a lost tick.
    const int before = refreshes();
    chooseCategory(f, 2);
    EXPECT_EQ(refreshes(), before);
    EXPECT_EQ(ticked(f), QStringList{"ACU-400"});
    EXPECT_EQ(f->nSelected(), 1);
    // A dialog left without a category changes nothing either.
    chooseCategory(f, 0);
    EXPECT_EQ(refreshes(), before);
    EXPECT_EQ(f->nFKCategory(), 2);
    // All reloads with every row unticked.
    f->chkAll->click();
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->nSelected(), 0);
    EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add Product to Ridgeline Catalog"));
    EXPECT_FALSE(f->cmdCreate->isEnabled());
}

TEST_P(CacheBrowse, ProductsTheCatalogueHasAreOrangeAndCannotBeTicked)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // ACU-100 counts as present because its UPC belongs to a stand-alone product. The UPC of
    // ACU-200 is in the catalogue too, but on a family member that does not sync as a product, so
    // the supplier's row stays free to be added.
    const struct {
        const char* sku;
        bool exists;
    } rows[] = {{"ACU-100", true}, {"ACU-200", false}, {"ACU-300", false}, {"ACU-400", false}};
    const QColor normalBack = f->grdSelect->palette().color(QPalette::Base);
    const QColor orange(255, 152, 102);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sku);
        // isProduct and setGridColColors speak of the cursor's current row, so the row is sought
        // first.
        ASSERT_TRUE(f->oCursor()->seek(Value(std::string(r.sku)), QStringLiteral("SKU")));
        EXPECT_EQ(f->isProduct(), r.exists);
        EXPECT_EQ(f->setGridColColors(QStringLiteral("BACKCOLOR")), r.exists ? orange : normalBack);
        EXPECT_EQ(f->setGridColColors(QStringLiteral("FORECOLOR")),
                  f->grdSelect->palette().color(r.exists ? QPalette::Disabled : QPalette::Active, QPalette::Text));
    }
    // Moves the current row away from the two rows sampled next, so that its highlight does not
    // cover the colour under test.
    f->oCursor()->seek(Value(std::string("ACU-400")), QStringLiteral("SKU"));
    f->grdSelect->refresh();
    EXPECT_EQ(cellColour(f, QStringLiteral("ACU-100"), 1), orange);
    EXPECT_NE(cellColour(f, QStringLiteral("ACU-200"), 1), orange);
    // Its box is not there to tick; select-all passes over it.
    clickBox(f, QStringLiteral("ACU-100"));
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->nSelected(), 0);
    clickHeader(f, 0);
    EXPECT_EQ(ticked(f), (QStringList{"ACU-200", "ACU-300", "ACU-400"}));
    EXPECT_EQ(f->nSelected(), 3);
    f->grdSelect->selectRow(rowOf(f, QStringLiteral("ACU-300")));
    screenshot(f, QStringLiteral("dropship_cache_list"));
}

TEST_P(CacheBrowse, ARowMarkedDeletedIsNeitherListedNorTicked)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->privateSession()->settings().deleted);
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-300")), QStringLiteral("SKU")));
    // Only marks the row in the loaded cursor. The session hides deleted rows, so the count drops
    // from 4 to 3 once the list page is refreshed.
    ASSERT_TRUE(f->oCursor()->delete_());
    f->grdSelect->Refresh();
    f->refreshListPage();
    EXPECT_EQ(f->txtCount->text(), QStringLiteral("3"));
    f->selectAllRows();
    // Two different reasons leave rows out: ACU-300 is marked deleted, and ACU-100 is already in
    // the catalogue.
    EXPECT_EQ(ticked(f), (QStringList{"ACU-200", "ACU-400"}));
    EXPECT_EQ(f->nSelected(), 2);
}

TEST_P(CacheBrowse, ASupplierProductWithoutUPCExistsOnceTheCatalogueHasOneWithout)
{
    // An empty UPC is compared like any other: this one product without a code makes ACU-300,
    // which has none either, count as existing. ACU-400 has its own code and is not affected.
    insertRow("product", {"sku", "name", "upc", "fkfamily", "alwayssyncasproduct"},
              {Value("R-3"), Value("No code"), Value(""), Value(int64_t(0)), Value(false)});
    bkwCacheForm* f = openAcu();
    ASSERT_NE(f, nullptr);
    f->chkAll->click();
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-300")), QStringLiteral("SKU")));
    EXPECT_TRUE(f->isProduct());
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-400")), QStringLiteral("SKU")));
    EXPECT_FALSE(f->isProduct());
}

TEST_P(CacheBrowse, SelectAllUnderASearchTicksTheListedRowsAndASecondClickUnticksThem)
{
    bkwCacheForm* f = openAcu();
    ASSERT_NE(f, nullptr);
    f->show();
    // On an empty list it only says so.
    f->selectAllRows();
    EXPECT_EQ(services.messages, QStringList{"No products shown!"});
    EXPECT_FALSE(f->allTicked());
    f->chkAll->click();
    // Narrows the list to one row first. That the next search shows four again proves that a
    // search starts from the loaded rows and not from the previous result.
    search(f, QStringLiteral("knife"));
    search(f, QStringLiteral("e "));
    // Trailing blanks go, the text is matched in any case on any registered field.
    EXPECT_EQ(listed(f), (QStringList{"ACU-100", "ACU-200", "ACU-300", "ACU-400"}));
    search(f, QStringLiteral("o"));
    EXPECT_EQ(listed(f), (QStringList{"ACU-100", "ACU-200", "ACU-300", "ACU-400"}));
    search(f, QStringLiteral("sc"));
    EXPECT_EQ(listed(f), (QStringList{"ACU-200"}));
    search(f, QStringLiteral("l"));
    // The letter is in "Bolt rifle" and in "O'Neil knife", but in no searched field of the other
    // two. One listed row can thus be ticked and the other cannot, which the select-all below
    // depends on.
    EXPECT_EQ(listed(f), (QStringList{"ACU-100", "ACU-300"}));
    clickHeader(f, 0);
    EXPECT_TRUE(f->allTicked());
    EXPECT_EQ(f->grdSelect->model()->headerData(0, Qt::Horizontal).toString(), QString(QChar(0x2611)));
    EXPECT_TRUE(bar.contains(QStringLiteral("Selecting all records")));
    // The bolt rifle is in the catalogue: only the knife.
    EXPECT_EQ(ticked(f), QStringList{"ACU-300"});
    EXPECT_EQ(f->nSelected(), 1);
    EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add 1 &Product to Ridgeline Catalog"));
    // The search box is locked while select-all is in force, so the listed rows cannot change
    // under the ticks. The second header click clears them and unlocks it.
    EXPECT_FALSE(f->oFind->isEnabled());
    clickHeader(f, 0);
    EXPECT_FALSE(f->allTicked());
    EXPECT_EQ(f->grdSelect->model()->headerData(0, Qt::Horizontal).toString(), QString(QChar(0x2610)));
    EXPECT_TRUE(bar.contains(QStringLiteral("Un-selecting all records")));
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->nSelected(), 0);
    EXPECT_TRUE(f->oFind->isEnabled());
    EXPECT_TRUE(f->updatesEnabled());
}

TEST_P(CacheBrowse, TheCreateButtonCountsTheTickedRows)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // The clicks add up over the cases, since a click toggles a box: one ticked, then three, and
    // the last case clicks the same three again and ends at none.
    const struct {
        QStringList tick;
        const char* caption;
        bool enabled;
    } cases[] = {{{"ACU-200"}, "Add 1 &Product to Ridgeline Catalog", true},
                 {{"ACU-300", "ACU-400"}, "Add 3 &Products to Ridgeline Catalog", true},
                 {{"ACU-200", "ACU-300", "ACU-400"}, "Add Product to Ridgeline Catalog", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        for (const QString& sku : c.tick) clickBox(f, sku);
        EXPECT_EQ(f->cmdCreate->text(), QString::fromLatin1(c.caption));
        EXPECT_EQ(f->cmdCreate->isEnabled(), c.enabled);
    }
    // Pointing at the disabled button says why while there are rows.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f->cmdCreate, &enter);
    EXPECT_EQ(bar.last(), QStringLiteral("Drop ship product already exists in Wexmora"));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(f->cmdCreate, &leave);
    EXPECT_TRUE(f->oWait->isHidden());
    // Moving to a row reads it again from the supplier catalogue; its tick
    // survives moving off the row and back.
    clickBox(f, QStringLiteral("ACU-200"));
    f->grdSelect->selectRow(rowOf(f, QStringLiteral("ACU-400")));
    // The name is changed on the server behind the form's back. Coming back to the row has to
    // fetch it, while the tick, which exists only in the loaded cursor, must survive the fetch.
    cacheDb().exec("UPDATE Product SET name = 'Scope, renamed' WHERE pk = 2");
    f->grdSelect->selectRow(rowOf(f, QStringLiteral("ACU-200")));
    EXPECT_EQ(bk::rtrim(f->oCursor()->getValue(QStringLiteral("name")).toString()), "Scope, renamed");
    EXPECT_EQ(ticked(f), QStringList{"ACU-200"});
    EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add 1 &Product to Ridgeline Catalog"));
    // The one ticked row goes to the pricing dialog; cancelled, it makes
    // nothing and the tick goes.
    bk::test::WhenShown<bkwModalDialog> person([](bkwModalDialog* d) { d->cancel(); });
    // With a single ticked row a cancel also removes the tick; with several the ticks stay, as the
    // cancel test further down checks.
    EXPECT_EQ(f->createAllProducts(), 0);
    EXPECT_EQ(person.times, 1);
    EXPECT_TRUE(services.messages.contains(QStringLiteral("Cancelled.")));
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add Product to Ridgeline Catalog"));
}

TEST_P(CacheBrowse, SearchTextIsPlainTextAndKeepsTheCurrentRowWhenListed)
{
    bkwCacheForm* f = openAcu();
    ASSERT_NE(f, nullptr);
    f->chkAll->click();
    // These texts hold characters that would mean something in a filter expression: brackets,
    // quotes, an operator, a function call. They have to be searched for literally, so UPPER(NAME)
    // finds nothing and .AND. finds the product with that text in its name. An empty search lists
    // the four rows again.
    const struct {
        const char* text;
        QStringList rows;
    } cases[] = {{"[3-9", {"ACU-200"}},     {"O'N", {"ACU-300"}}, {"$", {"ACU-400"}},
                 {".AND.", {"ACU-400"}},    {"]", {"ACU-200"}},   {"\"", {}},
                 {"UPPER(NAME)", {}},       {"", {"ACU-100", "ACU-200", "ACU-300", "ACU-400"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        search(f, QString::fromLatin1(c.text));
        EXPECT_EQ(listed(f), c.rows);
        EXPECT_EQ(f->txtCount->text(), QString::number(c.rows.size()));
    }
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-400")), QStringLiteral("SKU")));
    // The digit is found in three rows, the first two through their UPC. ACU-400 is listed last
    // and stays current, so the search does not simply jump to the first row. The next search
    // hides it, and the current row moves to the one left.
    search(f, QStringLiteral("4"));
    EXPECT_EQ(bk::rtrim(f->oCursor()->getValue(QStringLiteral("sku")).toString()), "ACU-400");
    search(f, QStringLiteral("scope"));
    EXPECT_EQ(bk::rtrim(f->oCursor()->getValue(QStringLiteral("sku")).toString()), "ACU-200");
    // A form closed by hiding starts over: first row, no search.
    f->setHideOnClose(true);
    // With hide-on-close set, release only hides the form and returns false. The pointer therefore
    // stays valid for the checks that follow.
    EXPECT_FALSE(f->release());
    EXPECT_TRUE(f->oFind->txtFind->text().isEmpty());
    EXPECT_EQ(listed(f).size(), 4);
    EXPECT_EQ(bk::rtrim(f->oCursor()->getValue(QStringLiteral("sku")).toString()), "ACU-100");
    f->setHideOnClose(false);
    // find: a value not there says so.
    f->find(QStringLiteral("NOPE"), QStringLiteral("SKU"));
    EXPECT_EQ(services.messages, QStringList{"NOPE not found."});
}

TEST_P(CacheBrowse, DetailsShowTheProductWithItsCostAndPicture)
{
    QTemporaryDir site;
    ASSERT_TRUE(site.isValid());
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(site.filePath(QStringLiteral("photo.jpg")), "JPEG"));
    FakeServer http;
    ASSERT_TRUE(http.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), site.path()}))
        << http.why().toStdString();
    cacheDb().exec("INSERT INTO Image (fkProduct, url, type) VALUES (1, 'http://127.0.0.1:" + std::to_string(http.port()) +
                   "/site/photo.jpg', 'main')");
    // Looks in the system's temporary folder by file name, so the counts below take for granted
    // that no other feedImage file lies there.
    const auto images = [] { return QDir(QDir::tempPath()).entryList({QStringLiteral("feedImage*")}, QDir::Files); };
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // A MAP price above zero wins over the retail price: ACU-200 shows 129.00 and not 150. ACU-100
    // has MAP 0 and falls back to 499.99. With both at zero, as for ACU-300, the price is hidden.
    const struct {
        const char* sku;
        const char* priceCaption;  // empty: hidden
        const char* price;
        double cost;
        bool picture;
    } cases[] = {{"ACU-100", "Retail Price", "499.99", 412.25, true},
                 {"ACU-200", "MAP Price", "129.00", 0, false},
                 {"ACU-300", "", "", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sku);
        bar.clear();
        // The bar says each message anew.
        f->oWait->setText(QString());
        f->grdSelect->selectRow(rowOf(f, QString::fromLatin1(c.sku)));
        QTest::keyClick(f->grdSelect, Qt::Key_Return);
        ASSERT_EQ(f->pgfData->activePage(), 2);
        EXPECT_TRUE(bar.contains(QStringLiteral("Retrieving image...")));
        cntDetails* d = f->details();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtSKU->text(), QString::fromLatin1(c.sku));
        // isVisibleTo asks whether the label would show if its container did, so the answer does
        // not depend on the window itself being on screen.
        EXPECT_EQ(d->lblPrice->isVisibleTo(d), *c.priceCaption != 0);
        if (*c.priceCaption) {
            EXPECT_EQ(d->lblPrice->text(), QString::fromLatin1(c.priceCaption));
            EXPECT_EQ(d->txtPrice->text(), QString::fromLatin1(c.price));
        }
        EXPECT_DOUBLE_EQ(f->nCost(), c.cost);
        EXPECT_EQ(!d->imgProduct->pixmap().isNull(), c.picture);
        EXPECT_EQ(images().size(), c.picture ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(f->cImageFile()), c.picture);
        if (c.picture) {
            EXPECT_TRUE(d->txtName->isReadOnly());
            EXPECT_EQ(d->edtDescription->toPlainText(), QStringLiteral("A bolt rifle."));
            EXPECT_TRUE(d->brwAttributes->oBrowser()->toPlainText().contains(QStringLiteral("308")));
            screenshot(f, QStringLiteral("dropship_cache_details"));
            d->pgfDetails->setActivePage(2);
            EXPECT_EQ(d->txtBrand->text(), QStringLiteral("Ridge"));
            EXPECT_EQ(d->txtMPN->text(), QStringLiteral("BR-1"));
            screenshot(f, QStringLiteral("dropship_cache_details_other"));
            // Back to the first inner page, so that the next product opens on the same one.
            d->pgfDetails->setActivePage(1);
        }
        // Leaving the details has to drop the picture from the control, delete the downloaded file
        // and forget its name. Otherwise the next product, which has no picture, would show or
        // leave behind this one.
        f->cmdOK->click();
        EXPECT_EQ(f->pgfData->activePage(), 1);
        EXPECT_TRUE(d->imgProduct->pixmap().isNull());
        EXPECT_TRUE(images().isEmpty());
        EXPECT_TRUE(f->cImageFile().isEmpty());
        EXPECT_TRUE(f->updatesEnabled());
    }
    // A read-only form opens no details.
    f->setProperty("lReadOnly", true);
    f->edit();
    EXPECT_EQ(f->pgfData->activePage(), 1);
}

TEST_P(CacheBrowse, TheFeedPickerOffersTheSuppliersSwitchedOn)
{
    auto* picker = qobject_cast<bkwCacheFeedPicker*>(bkObjectFactory::createInstance(QStringLiteral("bkwCacheFeedPicker"), {}));
    ASSERT_NE(picker, nullptr);
    DialogPtr hold(picker);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Select Product Cache Feed"));
    QStringList offered;
    for (int i = 0; i < picker->cboFeed->count(); ++i) offered << picker->cboFeed->itemText(i);
    // Sports South is active in the feed table but switched off in the remote settings, so it is
    // not offered. ParkDesigns therefore sits at index 1 while its key is 3, and the choice has to
    // give the key.
    EXPECT_EQ(offered, (QStringList{"AcuSport", "ParkDesigns"}));
    EXPECT_EQ(picker->nFKFeed(), 0);
    EXPECT_FALSE(picker->ctrOKCancel->cmdOK->isEnabled());
    picker->cboFeed->setCurrentIndex(1);
    EXPECT_EQ(picker->nFKFeed(), 3);
    EXPECT_TRUE(picker->ctrOKCancel->cmdOK->isEnabled());
    picker->show(2);
    screenshot(picker, QStringLiteral("dropship_cache_feed_picker"));
    static_cast<QAbstractButton*>(picker->ctrOKCancel->cmdOK)->click();
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(picker->cFeedName(), QStringLiteral("ParkDesigns"));
    EXPECT_EQ(picker->cShortName(), QStringLiteral("PD"));
    EXPECT_FALSE(picker->lCancelled());

    // Every switch off: nothing to choose, OK stays off; Cancel says so.
    remote.setProperty("lFeedACUEnabled", false);
    remote.setProperty("lfeedpdenabled", false);
    // The switches are read again only on this call. The earlier choice goes with the emptied
    // list, and that turns OK off again.
    picker->refreshFeedArray();
    EXPECT_EQ(picker->cboFeed->count(), 0);
    EXPECT_FALSE(picker->ctrOKCancel->cmdOK->isEnabled());
    static_cast<QAbstractButton*>(picker->ctrOKCancel->cmdCancel)->click();
    EXPECT_TRUE(picker->lCancelled());
}

// The browse with the real cost lookup and pictures (CacheCreateWorld.h).
class CacheCreate : public CacheBrowse, protected cachecreate::CreateWorld {
protected:
    void SetUp() override
    {
        CacheBrowse::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        auto settings = std::dynamic_pointer_cast<bk::Record>(bk::Globals::get("oConfigDropShip").object());
        ASSERT_TRUE(settings);
        const std::string why = start(cacheDb(), *this, services, app, remote, *settings);
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override
    {
        // The hook is static and outlives the test, while some tests store lambdas that refer to
        // their own locals. It is cleared before anything else is torn down.
        cachecreate::onLinkSave() = nullptr;
        CacheBrowse::TearDown();
    }
    Made madeFor(int64_t cacheProduct) { return CreateWorld::madeFor(*this, cacheProduct); }
    // The rows of the SKUs ticked and made in one run, its pricing dialog answered OK once.
    int createTicked(bkwCacheForm* f, std::initializer_list<const char*> skus)
    {
        // A click toggles, so the SKUs passed have to be unticked and listed beforehand.
        for (const char* sku : skus) clickBox(f, QString::fromLatin1(sku));
        Shown seen;
        auto person = answer(seen);
        const int made = f->createAllProducts();
        EXPECT_EQ(person->times, 1);
        return made;
    }
};

TEST_P(CacheCreate, TwoTickedProductsEachMakeOneProductLinkCategoryLinkAndPhoto)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    clickBox(f, QStringLiteral("ACU-200"));
    clickBox(f, QStringLiteral("ACU-400"));
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 2);
    ASSERT_EQ(person->times, 1);
    // Several products: no cost, no MAP price, and the convert box.
    EXPECT_FALSE(seen.cost || seen.map || seen.costLabel || seen.priceLabel);
    EXPECT_TRUE(seen.convert);
    // Product, pricing link, category link and photo, one of each. The category link exists
    // because Bolt Action is mapped to category 7.
    EXPECT_EQ(madeFor(2), (Made{1, 1, 1, 1}));
    // Rifles has no mapping and ACU-400 no picture.
    EXPECT_EQ(madeFor(4), (Made{1, 1, 0, 0}));
    // The price follows from a margin of 50 percent of the price: 100 / (1 - 0.5) = 200, and 10
    // becomes 20. The product's base price has to agree with its pricing link.
    const struct {
        int64_t cacheProduct;
        double cost, price;
    } priced[] = {{2, 100, 200}, {4, 10, 20}};
    for (const auto& p : priced) {
        SCOPED_TRACE(p.cacheProduct);
        const std::string key = std::to_string(p.cacheProduct);
        EXPECT_DOUBLE_EQ(stored("select cost from cacheLink where fkCacheProduct = " + key).toDouble(), p.cost);
        EXPECT_DOUBLE_EQ(stored("select price from cacheLink where fkCacheProduct = " + key).toDouble(), p.price);
        EXPECT_DOUBLE_EQ(stored("select margin from cacheLink where fkCacheProduct = " + key).toDouble(), 50);
        EXPECT_DOUBLE_EQ(stored("select basePrice from product where fkCacheProduct = " + key).toDouble(), p.price);
        EXPECT_EQ(stored("select fkProduct from cacheLink where fkCacheProduct = " + key).toInt(),
                  stored("select pk from product where fkCacheProduct = " + key).toInt());
    }
    EXPECT_EQ(bk::rtrim(stored("select categoryName from catlink where fkCategory = 7").toString()), "Optics");
    EXPECT_TRUE(tempImages().isEmpty());
    const QStringList kept = QDir(images.path()).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    // The scratch download is gone; the photo's picture keeps every byte the site sent.
    EXPECT_EQ(bk::rtrim(stored("select imageSource from photo where parent = 'PRODUCT' and fk = "
                               "(select pk from product where fkCacheProduct = 2)").toString()),
              kept.first().toStdString());
    QFile served(site.filePath(QStringLiteral("scope.jpg"))), made(QDir(images.path()).filePath(kept.first()));
    ASSERT_TRUE(served.open(QIODevice::ReadOnly) && made.open(QIODevice::ReadOnly));
    // A byte comparison, not one of pixels: loading and saving the JPEG again would give a file
    // that looks alike and still fails here.
    EXPECT_EQ(made.readAll(), served.readAll());
    EXPECT_EQ(stored("select imageSourceWidth from photo").toInt(), 40);
    EXPECT_EQ(stored("select imageSourceHeight from photo").toInt(), 30);
    // The created rows are painted as existing and cannot be ticked again.
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->nSelected(), 0);
    for (const char* sku : {"ACU-200", "ACU-400"}) {
        ASSERT_TRUE(f->oCursor()->seek(Value(std::string(sku)), QStringLiteral("SKU")));
        EXPECT_TRUE(f->isProduct()) << sku;
    }
    // The click falls on a row that now exists in the catalogue, so it must change nothing; a
    // second tick would allow the same product to be made twice.
    clickBox(f, QStringLiteral("ACU-200"));
    EXPECT_TRUE(ticked(f).isEmpty());
    EXPECT_EQ(f->grdSelect->model()->headerData(0, Qt::Horizontal).toString(), QString(QChar(0x2610)));
    EXPECT_EQ(f->cmdCreate->text(), QStringLiteral("Add Product to Ridgeline Catalog"));
    EXPECT_TRUE(f->updatesEnabled());
    EXPECT_FALSE(f->oWait->property("lQuiet").toBool());
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
}

TEST_P(CacheCreate, EachProductAsksTheSupplierForItsCostOnceUnlessNoneCame)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    for (const char* sku : {"ACU-200", "ACU-300", "ACU-400"}) clickBox(f, QString::fromLatin1(sku));
    // Counts the requests for each code in the fake's log. Requests without a upcCode argument add
    // nothing.
    const auto costAsks = [this] {
        std::map<std::string, int> asked;
        for (const auto& entry : suppliertest::control(acu.port(), "requests"))
            for (const auto& argument : entry["arguments"])
                if (argument[0] == "upcCode") ++asked[argument[1].get<std::string>()];
        return asked;
    };
    // Opening the form and ticking rows may already have asked for costs. The log only grows, so
    // these counts are subtracted to leave the questions of the run itself. A code asked only
    // beforehand would remain as an entry of 0 and fail the comparison.
    const std::map<std::string, int> before = costAsks();
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 3);
    std::map<std::string, int> asked = costAsks();
    for (const auto& [upc, n] : before) asked[upc] -= n;
    // ACU-300 has no code: the supplier knows no cost for it and is asked again.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"036000291452", 1}, {"", 2}, {"111111111111", 1}}));
    // The product and its pricing link hold the one answer.
    const struct {
        int64_t cacheProduct;
        double cost;
    } costs[] = {{2, 100}, {3, 0}, {4, 10}};
    for (const auto& c : costs) {
        SCOPED_TRACE(c.cacheProduct);
        const std::string key = std::to_string(c.cacheProduct);
        EXPECT_DOUBLE_EQ(stored("select cost from product where fkCacheProduct = " + key).toDouble(), c.cost);
        EXPECT_DOUBLE_EQ(stored("select cost from cacheLink where fkCacheProduct = " + key).toDouble(), c.cost);
    }
}

TEST_P(CacheCreate, CancellingThePricingOfSeveralKeepsTheTicksAndWritesNothing)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    clickBox(f, QStringLiteral("ACU-200"));
    clickBox(f, QStringLiteral("ACU-400"));
    Shown seen;
    auto person = answer(seen, false);
    EXPECT_EQ(f->createAllProducts(), 0);
    EXPECT_EQ(person->times, 1);
    EXPECT_EQ(services.messages, QStringList{"Cancelled."});
    // The ticks stay, so the user can start the same run again without choosing the rows anew.
    EXPECT_EQ(ticked(f), (QStringList{"ACU-200", "ACU-400"}));
    EXPECT_EQ(f->nSelected(), 2);
    EXPECT_EQ(madeFor(2), (Made{0, 0, 0, 0}));
    EXPECT_EQ(madeFor(4), (Made{0, 0, 0, 0}));
    EXPECT_EQ(progressWindow(), nullptr);
}

TEST_P(CacheCreate, OneTickedRowShowsItsCostAndMAPPriceUnlessNoCostIsKnown)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // Without a known cost the dialog hides both amounts and their labels, although the hidden
    // boxes still hold $ 0.00. The cancelled case comes first and must leave ACU-300 unticked, or
    // the next run would count two rows.
    const struct {
        const char* sku;
        bool ok;
        bool costShown;
        const char* cost;
        const char* map;
    } cases[] = {{"ACU-300", false, false, "$ 0.00", "$ 0.00"}, {"ACU-200", true, true, "$ 100.00", "$ 129.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sku);
        services.messages.clear();
        clickBox(f, QString::fromLatin1(c.sku));
        Shown seen;
        auto person = answer(seen, c.ok);
        EXPECT_EQ(f->createAllProducts(), c.ok ? 1 : 0);
        ASSERT_EQ(person->times, 1);
        EXPECT_EQ(seen.cost, c.costShown);
        EXPECT_EQ(seen.map, c.costShown);
        EXPECT_EQ(seen.costLabel, c.costShown);
        EXPECT_EQ(seen.priceLabel, c.costShown);
        EXPECT_FALSE(seen.convert);
        EXPECT_EQ(seen.costText, QString::fromLatin1(c.cost));
        EXPECT_EQ(seen.mapText, QString::fromLatin1(c.map));
        EXPECT_EQ(services.messages, c.ok ? QStringList{} : QStringList{"Cancelled."});
        EXPECT_TRUE(ticked(f).isEmpty());
    }
    EXPECT_EQ(madeFor(3), (Made{0, 0, 0, 0}));
    EXPECT_EQ(madeFor(2), (Made{1, 1, 1, 1}));
    // These steps are announced when a single product is made. In a run of several the progress
    // window takes over and the wait bar stays quiet.
    for (const char* text : {"Building record for SKU: ACU-200", "Retrieving cost for SKU: ACU-200", "Adding SKU: ACU-200...",
                             "Retrieving image for SKU: ACU-200"})
        EXPECT_TRUE(bar.contains(QString::fromLatin1(text))) << text;
    // The made product is orange like the one the catalogue had.
    f->show();
    f->grdSelect->selectRow(rowOf(f, QStringLiteral("ACU-300")));
    EXPECT_EQ(cellColour(f, QStringLiteral("ACU-200"), 1), QColor(255, 152, 102));
    screenshot(f, QStringLiteral("dropship_cache_created"));
}

TEST_P(CacheCreate, AProductWhoseWriteFailsLeavesNothingAndIsNamed)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // A run: the refused link takes its product back; the next is made.
    cachecreate::onLinkSave() = [](int64_t cacheProduct) {
        // The link is saved after its product, so raising here reaches a product that is already
        // written within the transaction. Both have to be taken back.
        if (cacheProduct == 2) throw bkRuntimeError(1105, "Error writing to file.");
    };
    clickBox(f, QStringLiteral("ACU-200"));
    clickBox(f, QStringLiteral("ACU-400"));
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 1);
    EXPECT_EQ(madeFor(2), (Made{0, 0, 0, 0}));
    EXPECT_EQ(madeFor(4), (Made{1, 1, 0, 0}));
    EXPECT_EQ(services.messages, QStringList{"1 products created, 1 failed"});
    // ACU-400 has no picture, so a file here could only come from the product that failed.
    EXPECT_TRUE(QDir(images.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(tempImages().isEmpty());
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-200")), QStringLiteral("SKU")));
    EXPECT_FALSE(f->isProduct());

    // One product whose fetched picture is gone by the time it is added.
    services.messages.clear();
    cachecreate::onLinkSave() = [](int64_t) {
        // By now the picture has been downloaded but not yet stored. Deleting it lets the product
        // and the link succeed and makes the photo step fail, so the whole product has to be
        // undone.
        for (const QString& name : tempImages()) QFile::remove(QDir(QDir::tempPath()).filePath(name));
    };
    // This click has to tick the row, so the failed run must have left it unticked. Alone, a
    // failed product is named with its reason instead of being counted.
    clickBox(f, QStringLiteral("ACU-200"));
    EXPECT_EQ(f->createAllProducts(), 0);
    EXPECT_EQ(madeFor(2), (Made{0, 0, 0, 0}));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages.front().startsWith(QStringLiteral("SKU ACU-200 could not be created: the image file ")))
        << services.messages.front().toStdString();
    // Nothing is left pending to be written by a later save.
    cachecreate::onLinkSave() = nullptr;
    clickBox(f, QStringLiteral("ACU-200"));
    // The same row succeeds after two failures with exactly one record of each kind, so neither
    // attempt left a pending row for this save to write.
    EXPECT_EQ(f->createAllProducts(), 1);
    EXPECT_EQ(madeFor(2), (Made{1, 1, 1, 1}));
}

// A cost lookup that raises for ACU-200, as a broken answer might.
class RaisingCostAcu : public bkwCacheCostAcu {
public:
    // Raises for supplier product 2 only; other records, and a null one, go on to the real lookup.
    double getCost(const bk::RecordPtr& record) override
    {
        if (record && record->get("fkCacheProduct").toInt() == 2) throw bkRuntimeError(1105, "Error reading the answer.");
        return bkwCacheCostAcu::getCost(record);
    }
};

TEST_P(CacheCreate, AProductOfARunThatFailsBeforeItsWritesTakesItsPictureAway)
{
    // In a run the picture comes before the record is prepared: ACU-200's
    // is fetched, then its cost lookup raises. Without an error manager to
    // go on, the fault ends the run; the picture goes with it.
    bkObjectFactory::registerClass<RaisingCostAcu>(QStringLiteral("bkwCacheCostAcu"));
    // Opened only after the class above is registered, because the form gets its cost lookup while
    // it is being made.
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    EXPECT_THROW(createTicked(f, {"ACU-200", "ACU-400"}), bkRuntimeError);
    EXPECT_EQ(madeFor(2), (Made{0, 0, 0, 0}));
    EXPECT_TRUE(tempImages().isEmpty()) << tempImages().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QDir(images.path()).entryList(QDir::Files).isEmpty());
}

TEST_P(CacheCreate, EachProductsPictureComesAfterThePhotosAlreadyStoredUnderItsKey)
{
    // Left behind by products that went: a new product's key may find them.
    for (int64_t key = 1; key <= 40; ++key)
        insertRow("photo", {"parent", "fk", "ordinal", "imagesource"},
                  {Value("PRODUCT"), Value(key), Value(int64_t(1)), Value("left.jpg")});
    // Gives ACU-400 the same picture as ACU-200, so that both products of the run go through the
    // photo step.
    cacheDb().exec("INSERT INTO Image (fkProduct, url, type) SELECT 4, url, type FROM Image WHERE fkProduct = 2");
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(createTicked(f, {"ACU-200", "ACU-400"}), 2);
    for (int64_t cacheProduct : {2, 4}) {
        SCOPED_TRACE(cacheProduct);
        const std::string of = "(select pk from product where fkCacheProduct = " + std::to_string(cacheProduct) + ")";
        // The left-over photo and the new one. The new one has to take ordinal 2 after the
        // existing 1, and it is not the thumbnail because it is not the product's first.
        ASSERT_EQ(madeFor(cacheProduct).photos, 2);
        EXPECT_EQ(stored("select ordinal from photo where imageSource <> 'left.jpg' and fk = " + of).toInt(), 2);
        EXPECT_FALSE(stored("select useAsThumbnail from photo where imageSource <> 'left.jpg' and fk = " + of).toBool());
    }
}

TEST_P(CacheCreate, ASecondRowWithTheSameUPCIsPassedOver)
{
    // A second supplier row with the code of ACU-400. Both can be ticked, since neither is in the
    // catalogue yet; once the first is made, the other counts as existing and is skipped.
    cacheDb().exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, isDropShippable, sku, upc, name, oemName, quantity, "
                   "MAPPrice, retailPrice) VALUES (8, 1, 2, true, true, 'ACU-800', '111111111111', 'Same code', 'Thrift', 1, 0, 20)");
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    clickBox(f, QStringLiteral("ACU-400"));
    clickBox(f, QStringLiteral("ACU-800"));
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 1);
    EXPECT_EQ(madeFor(4), (Made{1, 1, 0, 0}));
    EXPECT_EQ(madeFor(8), (Made{0, 0, 0, 0}));
    EXPECT_EQ(stored("select count(*) from product where upc = '111111111111'").toInt(), 1);
}

TEST_P(CacheCreate, CancellingTheProgressAsksAndAYesStopsAfterTheCurrentProduct)
{
    // Each product with a picture: the one after the last made is fetched
    // ahead and must not be left behind.
    cacheDb().exec("INSERT INTO Image (fkProduct, url, type) SELECT k, url, type FROM Image, (VALUES (3), (4)) v(k) "
                   "WHERE fkProduct = 2");
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    int saves = 0;
    QStringList captions;
    cachecreate::onLinkSave() = [&](int64_t) {
        // Returns only from the hook when no window is found; the run itself goes on, and the
        // captions compared below would then be missing.
        bkProgress* p = progressWindow();
        ASSERT_NE(p, nullptr);
        captions << p->caption();
        // The screen is held and the wait bar quiet while the run goes.
        EXPECT_FALSE(f->updatesEnabled());
        EXPECT_TRUE(f->oWait->property("lQuiet").toBool());
        // The first question is answered No, the second Yes.
        services.answerYes = ++saves == 2;
        // Cancelled from inside the save, so the question comes while a product is half written.
        // The Yes falls in the second product, which is still finished, and the third is never
        // started: hence the result 2.
        p->cancel();
    };
    for (const char* sku : {"ACU-200", "ACU-300", "ACU-400"}) clickBox(f, QString::fromLatin1(sku));
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 2);
    EXPECT_EQ(services.questions, (QStringList{"Cancel this process?", "Cancel this process?"}));
    EXPECT_EQ(captions, (QStringList{"Create Selected Products", "Create Selected Products"}));
    EXPECT_EQ(madeFor(2), (Made{1, 1, 1, 1}));
    // It has a photo but no category link, because only Bolt Action is mapped and this product
    // belongs to Rifles.
    EXPECT_EQ(madeFor(3), (Made{1, 1, 0, 1}));
    EXPECT_EQ(madeFor(4).products, 0);
    EXPECT_TRUE(tempImages().isEmpty()) << tempImages().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QDir(images.path()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(progressWindow(), nullptr);
    EXPECT_EQ(f->nSelected(), 0);
    EXPECT_TRUE(bar.filter(QStringLiteral("Building record")).isEmpty()) << bar.join('|').toStdString();
    EXPECT_TRUE(f->updatesEnabled());
    // The third row was not reached: its tick stays.
    EXPECT_EQ(ticked(f), QStringList{"ACU-400"});
}

TEST_P(CacheCreate, ConvertingMakesTheCatalogueProductADropShipProductOfTheSupplierProduct)
{
    // The product starts out active with a text of its own, so the checks below can tell a change
    // made by the conversion from a value that was there before.
    store().exec("update product set description = 'Our own words.', active = ?1 where sku = 'R-1'", {Value(true)});
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    // The conversion works on two current rows: this one in the supplier's list and R-1 in the
    // catalogue's products. Both have to be positioned before convertProduct is called.
    ASSERT_TRUE(f->oCursor()->seek(Value(std::string("ACU-100")), QStringLiteral("SKU")));
    bkCursorAdapter* products = f->cursorAdapter(5);
    ASSERT_TRUE(products->seek(Value(std::string("R-1")), QStringLiteral("sku")));
    const int64_t key = products->getPK();
    Shown seen;
    // Done twice to show that repeating it adds nothing: after the second run there is still one
    // category link, and the supplier's template stands once behind the product's own text.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        auto person = answer(seen);
        EXPECT_TRUE(f->convertProduct());
        ASSERT_EQ(person->times, 1);
        EXPECT_FALSE(seen.convert);
        EXPECT_EQ(seen.costText, QStringLiteral("$ 400.00"));
    }
    const std::string where = " from product where pk = " + std::to_string(key);
    EXPECT_EQ(stored("select sku" + where).toString(), "R-1");
    EXPECT_TRUE(stored("select isDropShip" + where).toBool());
    EXPECT_EQ(stored("select fkCacheProduct" + where).toInt(), 1);
    // prepRecord's active state: not active unless the settings say so.
    EXPECT_FALSE(stored("select active" + where).toBool());
    // The supplier's cost of 400 at a margin of 50 percent gives 400 / 0.5 = 800.
    EXPECT_DOUBLE_EQ(stored("select basePrice" + where).toDouble(), 800);
    EXPECT_DOUBLE_EQ(stored("select cost" + where).toDouble(), 400);
    EXPECT_EQ(stored("select description" + where).toString(), "Our own words.<p>@templateAcuSport Feed@</p>");
    // No pricing link; one category link however often it is converted; the picture.
    EXPECT_EQ(stored("select count(*) from cacheLink where fkCacheProduct = 1").toInt(), 0);
    EXPECT_EQ(stored("select count(*) from catlink where fkCategory = 7 and fkParent = " + std::to_string(key)).toInt(), 1);
    EXPECT_GE(stored("select count(*) from photo where parent = 'PRODUCT' and fk = " + std::to_string(key)).toInt(), 1);
    EXPECT_TRUE(tempImages().isEmpty());
    EXPECT_EQ(bar.filter(QStringLiteral("Converting SKU: ACU-100...")).size(), 2);
}

TEST_P(CacheCreate, ADoubleClickOpensTheDetailsWithTheSuppliersCost)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    const struct {
        const char* sku;
        double cost;
        bool picture;
    } cases[] = {{"ACU-200", 100, true}, {"ACU-300", 0, false}, {"ACU-400", 10, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sku);
        // Column 2 is the UPC. A click in column 0 would tick the row instead.
        const QModelIndex cell = f->grdSelect->model()->index(rowOf(f, QString::fromLatin1(c.sku)), 2);
        // Press, release and the double click of the second press, as the system delivers them.
        const QPointF at = f->grdSelect->visualRect(cell).center();
        QTest::mouseClick(f->grdSelect->viewport(), Qt::LeftButton, {}, at.toPoint());
        QMouseEvent second(QEvent::MouseButtonDblClick, at, f->grdSelect->viewport()->mapToGlobal(at), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->grdSelect->viewport(), &second);
        ASSERT_EQ(f->pgfData->activePage(), 2);
        EXPECT_EQ(f->details()->txtSKU->text(), QString::fromLatin1(c.sku));
        // Through the form's own AcuSport lookup, asked of the fake.
        EXPECT_DOUBLE_EQ(f->nCost(), c.cost);
        EXPECT_EQ(QFileInfo::exists(f->cImageFile()), c.picture);
        f->cmdOK->click();
        EXPECT_EQ(f->pgfData->activePage(), 1);
    }
    EXPECT_TRUE(tempImages().isEmpty());
}

TEST_P(CacheCreate, SaveWritesTheChangedTablesOrStopsAtARefusedWrite)
{
    bkwCacheForm* f = openAllListed();
    ASSERT_NE(f, nullptr);
    bkCursorAdapter* products = f->cursorAdapter(5);
    ASSERT_TRUE(products->seek(Value(std::string("R-1")), QStringLiteral("sku")));
    f->edit();
    ASSERT_EQ(f->pgfData->activePage(), 2);
    // Changes only the loaded row; the catalogue has the new name once save has written it.
    products->replace(QStringLiteral("name"), Value(std::string("Renamed here")));
    EXPECT_TRUE(f->save());
    EXPECT_EQ(stored("select name from product where sku = 'R-1'").toString(), "Renamed here");
    EXPECT_TRUE(bar.contains(QStringLiteral("Data saved")));
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();

    // A write the catalogue refuses (the row gone meanwhile) stops the save and says so.
    f->edit();
    products->replace(QStringLiteral("name"), Value(std::string("Renamed again")));
    // Deletes the row directly in the database, so the form's update finds nothing to change. The
    // save has to report that as a conflict and must not bring the row back.
    store().exec("delete from product where sku = 'R-1'", {});
    EXPECT_FALSE(f->save());
    EXPECT_EQ(services.messages, QStringList{"Save failed.  Data changed by another user."});
    EXPECT_EQ(stored("select count(*) from product where sku = 'R-1'").toInt(), 0);
    EXPECT_EQ(f->pgfData->activePage(), 1);
    EXPECT_FALSE(f->lAdding());
}

// The two suites are instantiated separately: CacheCreate derives from CacheBrowse but takes over
// none of its tests or parameters. Both run once per Qt driver, native PostgreSQL and ODBC.
INSTANTIATE_TEST_SUITE_P(Drivers, CacheCreate, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

INSTANTIATE_TEST_SUITE_P(Drivers, CacheBrowse, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace

#include "bkwCacheFormPgTest.moc"
