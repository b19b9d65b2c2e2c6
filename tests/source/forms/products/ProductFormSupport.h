#pragma once

// The product form over a small catalogue: stand-alone products, a family
// member, a family, categories in three levels over two storefront trees,
// category links, a photo with its file and a pricing link.

#include "../FormsTestSupport.h"

#include "CatalogSettings.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkLabelControl.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkHostCallButton.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkwCategoryLinkTree.h"
#include "bkwProductForm.h"

#include <QImage>

namespace producttest {

using namespace formstest;

// What the stand-ins of the product lookup, the pricing dialog, the supplier
// catalogue and the cost lookup were given and answer.
struct DropShipScript {
    // Zero means the lookup was closed without a choice.
    qint64 lookupAnswer = 0;
    int lookups = 0;
    // The pricing dialog: the values it was shown with, and how it closes.
    QVariantMap shown;
    int dialogs = 0;
    // A cancelled dialog still hands back the price, cents and MAP choice below.
    bool cancel = false;
    double price = 24.95;
    double cents = 99;
    bool useMapIfLower = true;
    // The supplier product 9 of feed 3, and its cost now.
    bool supplierGone = false;
    // Zero is also what the cost lookup answers for a product it doesn't know, so a test sets it
    // to play an unavailable cost.
    double cost = 12.5;
    // Filled on each supplier lookup, even one that finds no record.
    QVariantMap productSettings;
    int costLookups = 0;
};

// One instance serves the whole process, so its values outlive a test; SetUp assigns a fresh
// script to keep tests apart.
inline DropShipScript& dropShip()
{
    static DropShipScript s;
    return s;
}

class StandInLookup : public QObject {
    Q_OBJECT
    Q_PROPERTY(qlonglong nPK READ nPK)
public:
    qlonglong nPK() const { return dropShip().lookupAnswer; }
    Q_INVOKABLE void show(int) { ++dropShip().lookups; }
};

// Takes its input and gives its result through properties: values written before show() are the
// input, and those read after it are the result. show() returns at once, so no event loop or
// person is needed.
class StandInPriceDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lShowConvert MEMBER m_lShowConvert)
    Q_PROPERTY(double nCost MEMBER m_nCost)
    Q_PROPERTY(double nMAPPrice MEMBER m_nMAPPrice)
    Q_PROPERTY(double nCents MEMBER m_nCents)
    Q_PROPERTY(double nMargin MEMBER m_nMargin)
    Q_PROPERTY(bool lRoundUp MEMBER m_lRoundUp)
    Q_PROPERTY(bool lUseMapIfLower MEMBER m_lUseMapIfLower)
    Q_PROPERTY(double nPrice MEMBER m_nPrice)
    Q_PROPERTY(bool lCancelled MEMBER m_lCancelled)
public:
    Q_INVOKABLE void show(int)
    {
        DropShipScript& s = dropShip();
        ++s.dialogs;
        // The snapshot comes before the answers are written, because nCents serves both ways: the
        // link's 95 is recorded here, then replaced by the script's 99.
        s.shown = {{"lShowConvert", m_lShowConvert}, {"nCost", m_nCost},     {"nMAPPrice", m_nMAPPrice},
                   {"nCents", m_nCents},             {"nMargin", m_nMargin}, {"lRoundUp", m_lRoundUp}};
        m_lCancelled = s.cancel;
        // What the person chose before OK.
        m_nCents = s.cents;
        m_lUseMapIfLower = s.useMapIfLower;
        m_nPrice = s.price;
    }

private:
    // Starts as true so that a recorded false proves the form switched it off.
    bool m_lShowConvert = true;
    double m_nCost = 0, m_nMAPPrice = 0, m_nCents = 0, m_nMargin = 0, m_nPrice = 0;
    bool m_lRoundUp = false, m_lUseMapIfLower = false, m_lCancelled = false;
};

class StandInCacheProduct : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lAllFeeds MEMBER m_lAllFeeds)
    Q_PROPERTY(bool lAutoQuery MEMBER m_lAutoQuery)
public:
    // Notes the two settings as they stand at the moment of the call, so the form has to set them
    // beforehand to have them recorded.
    Q_INVOKABLE bk::RecordPtr getRecordByPK(qlonglong key)
    {
        dropShip().productSettings = {{"lAllFeeds", m_lAllFeeds}, {"lAutoQuery", m_lAutoQuery}};
        if (key != 9 || dropShip().supplierGone) return nullptr;
        bk::RecordPtr r = bk::Record::make();
        r->set("pk", bk::Value(int64_t(9)));
        r->set("fkFeed", bk::Value(int64_t(3)));
        // Differs from the 0 stored in the pricing link, which shows whether the supplier's
        // current MAP price was used.
        r->set("MAPPrice", bk::Value(18.0));
        return r;
    }

private:
    // Both start opposite to the values the drop-ship test expects, so defaults left untouched
    // can't pass for settings made by the form.
    bool m_lAllFeeds = false, m_lAutoQuery = true;
};

class StandInFeeds : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString getShortName(qlonglong key) { return key == 3 ? QStringLiteral("PD") : QString(); }
};

class StandInCacheCost : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE double getCost(const bk::RecordPtr& record)
    {
        // Counted before the record is examined, so a lookup that ends in 0 counts too.
        ++dropShip().costLookups;
        return record && record->get("pk").toInt() == 9 ? dropShip().cost : 0;
    }
};

class ProductFormTest : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before its objects are used.
        if (IsSkipped() || HasFatalFailure()) return;
        m_remote.emplace("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
        m_backOffice.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(backOffice)));
        oWebApp->set("lUseMultiImage", bk::Value(true));
        oWebApp->set("cStoreFrontURL", bk::Value("https://shop.test"));
        app.setProperty("lProductCanAdd", true);
        app.setProperty("lPriceQtyEnabled", true);
        services.imagesFolder = QString::fromStdString(dir.file("images/"));
        // Saving an image doesn't create missing folders, so catalogue() relies on this one being
        // there.
        QDir().mkpath(services.imagesFolder);
        app.setProperty("cSourceImagesFolder", services.imagesFolder);
        dropShip() = DropShipScript{};
        standIn<StandInLookup>("bkwProductLookupForm");
        // Under the class the key "cachePrice" names.
        standIn<StandInPriceDialog>("bkwCreateAllProductsDialog");
        // Under the classes the factory keys "cacheProduct", "cacheFeed" and
        // "cacheCostPD" (feed 3's lookup) name; any other feed has no lookup.
        standIn<StandInCacheProduct>("bkwCacheProductCursorAdapter");
        standIn<StandInFeeds>("bkwFeedCursorAdapter");
        standIn<StandInCacheCost>("bkwCacheCost");
    }
    template <typename T>
    static void standIn(const char* key)
    {
        // Each creation gives a new object and ignores the arguments; whatever must last between
        // creations belongs in dropShip().
        bkObjectFactory::registerClass(QString::fromLatin1(key), [](const QVariantList&) -> QObject* { return new T(); });
    }
    void TearDown() override
    {
        FormsTest::TearDown();
        // The two globals stay in place during the base teardown and then end in the reverse of
        // the order in which SetUp began them.
        m_backOffice.reset();
        m_remote.reset();
    }

    // pk 1 RS-1 active, described, one photo, linked to Shoes; pk 2 BH-2
    // active, bare; pk 3 without SKU, inactive, bare, linked to Apparel;
    // pk 4 a member of the family "Summer Set"; pk 5 DS-5 drop ship with a
    // pricing link to supplier product 9.
    void catalogue()
    {
        // The image and category counts are passed by hand, so they must agree with the photo and
        // link rows inserted below: product 1 has 1 and 1, product 3 has 0 and 1.
        const auto product = [&](int64_t pk, const char* sku, const char* name, bool active, const char* description,
                                 int images, int categories) {
            insertRow("product", {"pk", "sku", "name", "active", "description", "descriptionEmpty", "imageCount", "categoryCount"},
                      {bk::Value(pk), bk::Value(sku), bk::Value(name), bk::Value(active), bk::Value(description),
                       bk::Value(std::string(description).empty()), bk::Value(int64_t(images)), bk::Value(int64_t(categories))});
        };
        product(1, "RS-1", "Red Shoe", true, "<p>Red</p>", 1, 1);
        product(2, "BH-2", "Blue Hat", true, "", 0, 0);
        product(3, "", "Green Sock", false, "", 0, 1);
        product(4, "MT-4", "Member Tee", true, "<p>Tee</p>", 0, 0);
        product(5, "DS-5", "Drop Lamp", true, "<p>Lamp</p>", 0, 0);
        store().exec("update product set fkFamily = 1 where pk = 4", {});
        store().exec("update product set isDropShip = 1, cost = 10, basePrice = 20 where pk = 5", {});
        insertRow("family", {"pk", "sku", "name"}, {bk::Value(1), bk::Value("F-1"), bk::Value("Summer Set")});
        // Parent 0 marks a top category. The full name isn't derived from the parents, so a new
        // row must spell out its path, as Boots does under Shoes (2) and Apparel (1).
        const auto category = [&](int64_t pk, const char* name, int64_t parent, int64_t tree, const char* full) {
            insertRow("category2", {"pk", "name", "fkparent", "webfktree", "fullname"},
                      {bk::Value(pk), bk::Value(name), bk::Value(parent), bk::Value(tree), bk::Value(full)});
        };
        category(1, "Apparel", 0, 1, "Apparel");
        category(2, "Shoes", 1, 1, "Apparel/Shoes");
        category(3, "Boots", 2, 1, "Apparel/Shoes/Boots");
        category(4, "Garden", 0, 2, "Garden");
        link(1, 2, "Apparel/Shoes");
        link(3, 1, "Apparel");
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        // A failed save leaves catalogue() early, without the photo and pricing rows, but the
        // calling test carries on.
        ASSERT_TRUE(picture.save(services.imagesFolder + QStringLiteral("red-shoe.jpg")));
        insertRow("photo", {"parent", "fk", "ordinal", "imageSource", "imageName"},
                  {bk::Value("PRODUCT"), bk::Value(1), bk::Value(1), bk::Value("red-shoe.jpg"), bk::Value("red-shoe.jpg")});
        insertRow("cacheLink", {"fkCacheProduct", "fkProduct", "cents", "margin", "MAPPrice", "roundUp", "cost", "price"},
                  {bk::Value(9), bk::Value(5), bk::Value(95), bk::Value(40), bk::Value(0), bk::Value(false), bk::Value(10),
                   bk::Value(20)});
    }
    // The category name is stored in the link itself, so it has to match the full name given in
    // catalogue().
    void link(int64_t product, int64_t category, const char* name)
    {
        insertRow("catlink", {"parent", "fkParent", "fkCategory", "categoryName"},
                  {bk::Value("PRODUCT"), bk::Value(product), bk::Value(category), bk::Value(name)});
    }

    bkwProductForm* openForm()
    {
        auto* f = qobject_cast<bkwProductForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwProductForm"), {}));
        EXPECT_NE(f, nullptr);
        if (!f) return nullptr;
        opened << f;
        // Keeps the wait bar's texts in order, since a later message replaces an earlier one. The
        // same text set twice running is noted once, because the signal needs a change. The form
        // is the connection's context, so the connection ends with it.
        QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
        return f;
    }
    // The form editing that product.
    bkwProductForm* editing(int64_t pk)
    {
        bkwProductForm* f = openForm();
        if (!f) return nullptr;
        // The record must be current before edit() starts on it. A failed assertion in select()
        // returns from select() alone, so edit() would still run.
        select(f, pk);
        f->edit();
        return f;
    }
    // The grid's SKUs in its order.
    static QStringList gridSkus(bkwProductForm* f)
    {
        QStringList out;
        bkCursorAdapter* grid = f->getGridCursorAdapter();
        bk::CursorPtr c = grid->cursor();
        // Follows the grid's visible rows rather than the cursor's own order, and trims the
        // padding of the stored text.
        for (bk::RecNo r : grid->visibleRows()) out << QString::fromStdString(c->value(r, "sku").toString()).trimmed();
        return out;
    }
    // Moves the grid (and the main table after it) to the product.
    static void select(bkwProductForm* f, int64_t pk)
    {
        // A fatal assertion needs a function returning void, which is why select() reports no
        // result.
        ASSERT_TRUE(f->getGridCursorAdapter()->seek(bk::Value(pk), QStringLiteral("pk")));
        f->oCursor()->queryByPK(pk);
    }
    static void tick(bkwProductForm* f, const QString& key, bool on)
    {
        QTreeWidgetItem* n = f->tvCategories->node(key);
        ASSERT_NE(n, nullptr) << key.toStdString();
        // Changing the check state makes the tree emit its item change signal, as a click on the
        // box would.
        n->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }
    static QString categoryKey(int64_t pk) { return bk::getTVKey(pk); }
    // (fkCategory, categoryName) of a product's stored links, by category.
    std::vector<std::pair<int64_t, std::string>> storedLinks(int64_t product)
    {
        std::vector<std::pair<int64_t, std::string>> out;
        bk::CursorPtr c = store().select("select fkCategory, categoryName from catlink where fkParent = " +
                                         std::to_string(product) + " order by fkCategory");
        // Rows count from 1 and columns from 0. A failed query gives an empty list, the same as a
        // product without links.
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
            out.emplace_back(c->value(r, 0).toInt(), bk::catalog::alltrim(c->value(r, 1).toString()));
        return out;
    }

    bk::RecordPtr remote = bk::Record::make();
    bk::RecordPtr backOffice = bk::Record::make();

private:
    // Optional, so that the globals can begin in SetUp and end in TearDown rather than with the
    // fixture object.
    std::optional<bk::GlobalScope> m_remote;
    std::optional<bk::GlobalScope> m_backOffice;
};

} // namespace producttest
