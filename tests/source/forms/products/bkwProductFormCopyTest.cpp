// Copying description, category links and images from another product, and
// the drop-ship cost refresh, with stand-ins for the product lookup, the
// pricing dialog, the supplier catalogue and the cost lookup.

#include "ProductFormSupport.h"

#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCreateAllProductsDialog.h"
#include "registerUiClasses.h"

#include <QFile>

namespace {

using namespace producttest;

// Adds trimmed readers for two places: storedText() reads the database and recordText() the form's
// current record. During an edit the two may differ, and the tests use that to tell pending
// changes from those stored at once.
class ProductCopy : public ProductFormTest {
protected:
    std::string storedText(const std::string& sql) { return bk::catalog::alltrim(stored(sql).toString()); }
    QStringList imageFiles() { return QDir(services.imagesFolder).entryList(QDir::Files); }
    static std::string recordText(bkwProductForm* f, const char* field)
    {
        return bk::catalog::alltrim(f->oCursor()->getValue(QString::fromLatin1(field)).toString());
    }
};

// Product 2 has a name but no description, links or photo, so one copy shows both the filling of
// blanks and the keeping of a value already there.
TEST_F(ProductCopy, CopyingBringsTheDescriptionLinksAndImagesAndKeepsAName)
{
    catalogue();
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    f->copyFactorsFromProduct(1);
    EXPECT_EQ(recordText(f, "name"), "Blue Hat");
    EXPECT_EQ(recordText(f, "description"), "<p>Red</p>");
    // Links and images are stored at once, for this product.
    EXPECT_EQ(storedLinks(2), (std::vector<std::pair<int64_t, std::string>>{{2, "Apparel/Shoes"}}));
    // The source keeps its link, so links are copied and not moved.
    EXPECT_EQ(storedLinks(1), (std::vector<std::pair<int64_t, std::string>>{{2, "Apparel/Shoes"}}));
    EXPECT_EQ(stored("select count(*) from photo where fk = 2").toInt(), 1);
    const QString copy = QString::fromStdString(storedText("select imageSource from photo where fk = 2"));
    // The copied photo gets a file name of its own, so the two products don't share one image
    // file.
    EXPECT_NE(copy, QStringLiteral("red-shoe.jpg"));
    EXPECT_TRUE(imageFiles().contains(copy)) << imageFiles().join(',').toStdString();
    // The tree and the image list show what was copied.
    EXPECT_EQ(f->tvCategories->node(categoryKey(2))->checkState(0), Qt::Checked);
    EXPECT_EQ(f->cursorAdapter(QStringLiteral("bkphoto"))->reccount(), 1);
    // isHidden() tells whether the button itself was hidden, and so works without the form being
    // on screen.
    EXPECT_TRUE(f->cmdRetrieve->isHidden());
    // The description was pending until now, unlike the links and the photo.
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedText("select description from product where pk = 2"), "<p>Red</p>");
}

// Links and photos need the key of a stored product, so a product still being added gets its row
// before anything is copied. Cancelling afterwards can't take that row back.
TEST_F(ProductCopy, RetrieveSavesANewProductFirstAndACancelKeepsOnlyWhatWasStoredAtOnce)
{
    catalogue();
    const int before = stored("select count(*) from product").toInt();
    dropShip().lookupAnswer = 1;
    bkwProductForm* f = openForm();
    ASSERT_NE(f, nullptr);
    f->add();
    EXPECT_FALSE(f->cmdRetrieve->isHidden());
    // The whole path runs inside this click: the row is saved, the lookup answers 1, and product 1
    // is copied. With five products in the catalogue the count goes from 5 to 6.
    f->cmdRetrieve->click();
    EXPECT_EQ(dropShip().lookups, 1);
    ASSERT_EQ(stored("select count(*) from product").toInt(), before + 1);
    // Takes the highest key as the new product's, which holds as long as new keys rise above the
    // catalogue's 1 to 5.
    const int64_t added = stored("select max(pk) from product").toInt();
    // The new product had no name, so it gets one made from the source's, where product 2 kept its
    // own.
    EXPECT_EQ(recordText(f, "name"), "Copy of Red Shoe");
    EXPECT_EQ(storedLinks(added), (std::vector<std::pair<int64_t, std::string>>{{2, "Apparel/Shoes"}}));
    EXPECT_EQ(stored("select count(*) from photo where fk = " + std::to_string(added)).toInt(), 1);

    ASSERT_TRUE(f->cancelEdit());
    EXPECT_EQ(stored("select count(*) from product").toInt(), before + 1);
    // Name and description are blank because the row was stored before the copy filled them in the
    // form, and the cancel dropped those pending values.
    EXPECT_EQ(storedText("select name from product where pk = " + std::to_string(added)), "");
    EXPECT_EQ(storedText("select description from product where pk = " + std::to_string(added)), "");
    EXPECT_EQ(storedLinks(added).size(), 1u);
    EXPECT_EQ(stored("select count(*) from photo where fk = " + std::to_string(added)).toInt(), 1);
}

// The script's lookupAnswer stays 0 here. The lookup count shows that the lookup did open, so the
// empty results come from the missing choice.
TEST_F(ProductCopy, ACancelledLookupCopiesNothing)
{
    catalogue();
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    f->retrieveFromProduct();
    EXPECT_EQ(dropShip().lookups, 1);
    EXPECT_TRUE(storedLinks(2).empty());
    EXPECT_EQ(recordText(f, "description"), "");
}

TEST_F(ProductCopy, ASourcePhotoWithoutItsFileIsLeftOut)
{
    catalogue();
    // Product 1 now has two photo rows but one file on disk, so a single copied row is expected:
    // the missing file neither gets a row nor stops the other photo.
    insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
              {bk::Value("PRODUCT"), bk::Value(1), bk::Value(2), bk::Value("gone.jpg")});
    bkwProductForm* f = editing(2);
    ASSERT_NE(f, nullptr);
    f->copyFactorsFromProduct(1);
    EXPECT_EQ(stored("select count(*) from photo where fk = 2").toInt(), 1);
}

// Adds nothing to the fixture; it groups the refresh tests under their own name.
class DropShipCost : public ProductCopy {};

// Follows one refresh from its sources to storage. The link of product 5 gives supplier key 9,
// cents 95 and margin 40; the supplier record gives MAP price 18; the cost lookup gives 12.5. The
// dialog then answers with price 24.95 and cents 99.
TEST_F(DropShipCost, OKPricesTheProductAndStoresTheLink)
{
    catalogue();
    bkwProductForm* f = editing(5);
    ASSERT_NE(f, nullptr);
    f->cmdRefreshCost->click();
    ASSERT_EQ(dropShip().dialogs, 1);
    EXPECT_EQ(dropShip().shown, (QVariantMap{{"lShowConvert", false}, {"nCost", 12.5}, {"nMAPPrice", 18.0},
                                             {"nCents", 95.0}, {"nMargin", 40.0}, {"lRoundUp", false}}));
    EXPECT_EQ(dropShip().productSettings, (QVariantMap{{"lAllFeeds", true}, {"lAutoQuery", false}}));
    // The bar's history is searched because a later message may have replaced this one.
    EXPECT_TRUE(bar.contains(QStringLiteral("Refreshing drop ship cost...")));
    EXPECT_EQ(f->txtCost->text(), QStringLiteral("12.5"));
    EXPECT_EQ(f->txtBasePrice->text(), QStringLiteral("24.95"));
    // The link is stored at once; the product with the edit's Save.
    EXPECT_EQ(stored("select cost from cacheLink where fkProduct = 5").toDouble(), 12.5);
    EXPECT_EQ(stored("select price from cacheLink where fkProduct = 5").toDouble(), 24.95);
    EXPECT_EQ(stored("select cents from cacheLink where fkProduct = 5").toDouble(), 99);
    EXPECT_EQ(stored("select margin from cacheLink where fkProduct = 5").toDouble(), 40);
    EXPECT_EQ(stored("select MAPPrice from cacheLink where fkProduct = 5").toDouble(), 18);
    EXPECT_TRUE(stored("select useMAPifLower from cacheLink where fkProduct = 5").toBool());
    EXPECT_FALSE(stored("select roundUp from cacheLink where fkProduct = 5").toBool());
    // Still the catalogue's 10, although the form already shows 12.5: the product row waits for
    // save() while the link row doesn't.
    EXPECT_EQ(stored("select cost from product where pk = 5").toDouble(), 10);
    ASSERT_TRUE(f->save());
    EXPECT_EQ(stored("select cost from product where pk = 5").toDouble(), 12.5);
    EXPECT_EQ(stored("select basePrice from product where pk = 5").toDouble(), 24.95);
}

TEST_F(DropShipCost, CancelChangesNothing)
{
    catalogue();
    dropShip().cancel = true;
    bkwProductForm* f = editing(5);
    ASSERT_NE(f, nullptr);
    f->refreshDropShipCost();
    EXPECT_EQ(dropShip().dialogs, 1);
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("cost")).toDouble(), 10);
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("basePrice")).toDouble(), 20);
    EXPECT_EQ(stored("select cost from cacheLink where fkProduct = 5").toDouble(), 10);
    EXPECT_EQ(stored("select price from cacheLink where fkProduct = 5").toDouble(), 20);
    EXPECT_EQ(stored("select cents from cacheLink where fkProduct = 5").toDouble(), 95);
}

// A supplier cost of 0 means unknown and not free. The dialog still opens, with the stored cost of
// 10, and its OK leaves that cost in both the product and the link.
TEST_F(DropShipCost, AnUnknownSupplierCostKeepsTheStoredCost)
{
    catalogue();
    dropShip().cost = 0;
    bkwProductForm* f = editing(5);
    ASSERT_NE(f, nullptr);
    f->refreshDropShipCost();
    EXPECT_EQ(dropShip().costLookups, 1);
    EXPECT_EQ(dropShip().shown.value("nCost").toDouble(), 10);
    EXPECT_TRUE(bar.contains(QStringLiteral("Supplier cost not available.")));
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("cost")).toDouble(), 10);
    EXPECT_EQ(stored("select cost from cacheLink where fkProduct = 5").toDouble(), 10);
}

// Two ways to have no supplier product: product 1 has no pricing link at all, while the link of
// product 5 points to key 9, which the supplier catalogue no longer finds. Both end in the same
// message and no dialog.
TEST_F(DropShipCost, WithoutASupplierProductNothingChanges)
{
    catalogue();
    struct Case {
        const char* label;
        int64_t pk;
        bool supplierGone;
    } cases[] = {{"no pricing link", 1, false}, {"supplier product gone", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Messages and the dialog count add up over the loop, so each case clears them to be
        // judged alone.
        services.messages.clear();
        dropShip().supplierGone = c.supplierGone;
        dropShip().dialogs = 0;
        bkwProductForm* f = editing(c.pk);
        ASSERT_NE(f, nullptr);
        const double cost = f->oCursor()->getValue(QStringLiteral("cost")).toDouble();
        f->refreshDropShipCost();
        EXPECT_EQ(services.messages, QStringList{"No supplier product is linked to this product."});
        EXPECT_EQ(dropShip().dialogs, 0);
        EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("cost")).toDouble(), cost);
    }
    // Checked after both cases; product 5 is the one with a link that could have changed.
    EXPECT_EQ(stored("select price from cacheLink where fkProduct = 5").toDouble(), 20);
}

// The same refresh with the real pricing dialog in front of the person.
class DropShipCostDialog : public ProductCopy {
protected:
    void SetUp() override
    {
        ProductCopy::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::ui::registerKit<bkwCreateAllProductsDialog>(QStringLiteral("bkwCreateAllProductsDialog"));
        ASSERT_TRUE(home.isValid());
        // The dialog keeps the user's defaults in a file under the application home, so a
        // temporary folder gives each test a first run.
        services.setAppHome(home.path());
    }
    // A missing file reads as empty text, so a check that the text contains a value also proves
    // that the file was written.
    QString options() const
    {
        QFile f(home.filePath(QStringLiteral("createFromCache.XML")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir home;
};

TEST_F(DropShipCostDialog, OKPricesFromTheLinkAndKeepsItsValuesAsTheUsersDefaults)
{
    catalogue();
    bkwProductForm* f = editing(5);
    ASSERT_NE(f, nullptr);
    QVariantMap seen;
    // Must be set up before the click: the dialog is modal, so the click doesn't return until the
    // dialog closes. The handler reads the fields first and presses OK last, because that press
    // ends the dialog.
    bk::test::WhenShown<bkwCreateAllProductsDialog> person([&seen](bkwCreateAllProductsDialog* d) {
        seen = {{"nCost", d->nCost()}, {"nMAPPrice", d->nMAPPrice()}, {"nCents", d->nCents()},
                {"nMargin", d->nMargin()}, {"lShowConvert", !d->chkConvert->isHidden()}, {"cost", d->txtCost->text()}};
        bk::test::press(d->ctrOKCancel->cmdOK);
    });
    f->cmdRefreshCost->click();
    // Guards the checks on seen, which would be empty if the dialog had never appeared.
    ASSERT_EQ(person.times, 1);
    EXPECT_EQ(seen, (QVariantMap{{"nCost", 12.5}, {"nMAPPrice", 18.0}, {"nCents", 95}, {"nMargin", 40},
                                 {"lShowConvert", false}, {"cost", "$ 12.50"}}));
    // 12.50 at 40% is 20.8333 in currency, above the MAP price.
    EXPECT_TRUE(f->txtBasePrice->text().startsWith(QStringLiteral("20.83"))) << f->txtBasePrice->text().toStdString();
    // The margin is a share of the price and not a markup on the cost: 12.5 / (1 - 0.40) =
    // 20.8333, where a 40% markup would give 17.50. With roundUp false the cents of 95 leave the
    // price as it is.
    EXPECT_NEAR(stored("select price from cacheLink where fkProduct = 5").toDouble(), 20.8333, 1e-9);
    EXPECT_EQ(stored("select cents from cacheLink where fkProduct = 5").toDouble(), 95);
    EXPECT_EQ(stored("select margin from cacheLink where fkProduct = 5").toDouble(), 40);
    // The link's values become the user's defaults on OK; the margin would otherwise read 50, as
    // the cancel test shows.
    EXPECT_TRUE(options().contains(QStringLiteral("<margin>40</margin>"))) << options().toStdString();
    EXPECT_TRUE(options().contains(QStringLiteral("<cents>95</cents>"))) << options().toStdString();
    EXPECT_TRUE(options().contains(QStringLiteral("<roundup>N</roundup>"))) << options().toStdString();
}

TEST_F(DropShipCostDialog, CancelChangesNeitherTheProductNorTheUsersDefaults)
{
    catalogue();
    bkwProductForm* f = editing(5);
    ASSERT_NE(f, nullptr);
    bk::test::WhenShown<bkwCreateAllProductsDialog> person(
        [](bkwCreateAllProductsDialog* d) { bk::test::press(d->ctrOKCancel->cmdCancel); });
    f->refreshDropShipCost();
    // Without this check the test would also pass if the dialog had never opened, since unchanged
    // values are what it expects.
    ASSERT_EQ(person.times, 1);
    EXPECT_EQ(f->oCursor()->getValue(QStringLiteral("basePrice")).toDouble(), 20);
    EXPECT_EQ(stored("select price from cacheLink where fkProduct = 5").toDouble(), 20);
    // The file holds the first run's defaults, not the product's.
    EXPECT_TRUE(options().contains(QStringLiteral("<margin>50</margin>"))) << options().toStdString();
}

} // namespace
