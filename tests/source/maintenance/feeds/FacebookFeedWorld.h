#pragma once

// The Facebook feed over a small catalogue on either back end, writing to
// the fake Google (tests/fakes/google_fake.py): the spreadsheet the settings
// name is seeded with an older, larger content, and the sheet is read back
// as rows of texts.

#include "FeedWorld.h"
#include "GoogleSheetsFake.h"
#include "bkwMaintFacebookFeed.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"

#include <QJsonArray>

namespace feedtest {

inline const QStringList kFacebookHeader{
    "PARENT", "PK", "ID", "TITLE", "DESCRIPTION", "WARRANTY", "RICH_TEXT_DESCRIPTION", "AVAILABILITY",
    "CONDITION", "PRICE", "LINK", "IMAGE_LINK", "BRAND", "SALE_PRICE", "SALE_PRICE_EFFECTIVE_DATE",
    "ITEM_GROUP_ID", "GOOGLE_PRODUCT_CATEGORY", "GENDER", "SHIPPING", "SHIPPING_WEIGHT", "SIZE", "COLOR",
    "AGE_GROUP", "QUANTITY_TO_SELL_ON_FACEBOOK"};

template <class Catalog>
class FacebookFeedWorld : public FeedWorld<Catalog> {
protected:
    static constexpr const char* kBook = "fb-catalogue-1";

    void SetUp() override
    {
        FeedWorld<Catalog>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        bk::data::registerClasses();
        bk::exchange::registerClasses();
        ASSERT_TRUE(google.start(this->root(QStringLiteral("home/")))) << google.why().toStdString();
        // An earlier feed of more rows and columns than any run here writes.
        google.addSpreadsheet(QString::fromLatin1(kBook),
                              {sheetsfake::sheet(QStringLiteral("Sheet1"), 0, 40, 30, sheetsfake::rows(12, 28, "old"))});
    }

    QDateTime runFacebook(const QString& sheetId = QString::fromLatin1(kBook))
    {
        this->settings({{"cFacebookSheetID", sheetId}, {"lFacebookFeedEnabled", true}});
        auto* job = new bkwMaintFacebookFeed();
        EXPECT_TRUE(job->init());
        int raised = 0;
        for (auto s : {&bkwMaint::progressReset, &bkwMaint::progressHide})
            QObject::connect(job, s, [&raised] { ++raised; });
        QObject::connect(job, &bkwMaint::progressStatus, [&raised](const QString&) { ++raised; });
        QObject::connect(job, &bkwMaint::progressCaption, [&raised](const QString&) { ++raised; });
        QObject::connect(job, &bkwMaint::progressTotal, [&raised](qint64) { ++raised; });
        QObject::connect(job, &bkwMaint::progressUpdate, [&raised](qint64) { ++raised; });
        const QDateTime done = job->doMaintenance(true, true);
        // A window the caller binds to the job stays untouched.
        EXPECT_EQ(raised, 0);
        this->completion = job->property("cCompletionMessage").toString();
        bk::MemberKit::release(job);
        return done;
    }

    // The sheet as the fake holds it, every cell as text (numbers as JSON
    // writes them).
    std::vector<QStringList> sheetRows()
    {
        std::vector<QStringList> out;
        for (const QJsonValue& row : google.sheetOf(QString::fromLatin1(kBook))[QStringLiteral("values")].toArray()) {
            QStringList cells;
            for (const QJsonValue& cell : row.toArray())
                cells << (cell.isDouble() ? QString::number(cell.toDouble(), 'g', 15) : cell.toVariant().toString());
            out.push_back(cells);
        }
        return out;
    }
    // The data row of that id, padded to the header's width.
    QStringList rowOf(const QString& id)
    {
        for (QStringList row : sheetRows())
            if (row.value(2) == id) {
                while (row.size() < kFacebookHeader.size()) row << QString();
                return row;
            }
        return {};
    }
    QString cell(const QString& id, const char* column)
    {
        return rowOf(id).value(kFacebookHeader.indexOf(QString::fromLatin1(column)));
    }

    // Three rows for the sheet among rows the feed leaves out: a product
    // with markup and a sale, a product of a category without a Google
    // category and without shipping, and an inactive member of an active,
    // included family; beside them a restricted, an inactive, an excluded
    // and an unsynchronised product and a member of an inactive family.
    void facebookCatalogue()
    {
        using V = bk::Value;
        const qint64 gear = this->category("Gear", 0, "Sporting Goods", "Gear");
        const qint64 misc = this->category("Misc", 0, "", "Misc");
        const qint64 weapons = this->category("Weapons", 0, "Weapons", "Restricted", true);
        this->add("textTemplate", {"name", "text", "active"}, {V("Care"), V("<p>Air dry &amp; fold.</p>"), V(true)});

        const qint64 tent = this->product(
            "TENT-1",
            {"name", "description", "warranty", "googleStock", "condition", "basePrice", "salePrice", "saleStartDate",
             "url", "oem", "googleGender", "shippingCost", "weight", "googleAgeGroup", "quantity"},
            {V("Tent Deluxe"), V("<p>Sleeps four.</p>@templateCare@"), V("<b>Two years.</b>"), V("in stock"), V("NEW"),
             V(bk::Currency::fromDouble(1234.5)), V(bk::Currency::fromDouble(999.99)), V(bk::Date::fromYmd(2027, 1, 15)),
             V("/tent-deluxe/"), V("Parks"), V("unisex"), V(bk::Currency::fromDouble(4.95)), V(2.5), V("adult"),
             V(int64_t(7))});
        this->photo("PRODUCT", tent, "https://img.example/tent-2.jpg", 1, false);
        this->photo("PRODUCT", tent, "https://img.example/tent-1.jpg", 2, true);
        this->link("PRODUCT", tent, gear);

        const qint64 plain = this->product("NOCAT-1", {"basePrice", "condition", "url"},
                                           {V(bk::Currency::fromDouble(5)), V("Used"), V("/nocat/")});
        this->photo("PRODUCT", plain, "https://img.example/nocat-1.jpg", 1, false);
        this->link("PRODUCT", plain, misc);

        const qint64 rest = this->product("REST-1", {"googleCategory"}, {V("Weapons")});
        this->link("PRODUCT", rest, weapons);
        this->product("OFF-1", {"active"}, {V(false)});
        this->product("NOGOOGLE-1", {"googleInclude"}, {V(false)});
        this->product("UNSYNCED-1", {"productNumber"}, {V(int64_t(0))});

        const qint64 shirt = this->family(
            "Shirt",
            {"googleAttribute1", "googleAttribute2", "googleCategory", "googleGender", "description", "warranty", "url",
             "weight", "oem", "googleAgeGroup", "excludeFromShippingEnabled"},
            {V("Color"), V("Size"), V("Apparel & Accessories > Clothing > Shirts"), V("female"), V("Soft <i>cotton</i>."),
             V(""), V(" /shirt/ "), V(1.25), V("Parks"), V("kids"), V(true)});
        this->photo("FAMILY", shirt, "https://img.example/shirt.jpg", 1, true);
        this->member(shirt, "SHIRT-L-RED",
                     {"active", "googleInclude", "attributeText1", "attributeText2", "basePrice", "condition",
                      "photoImageSource", "photoImageName", "useFamilyShippingMetrics", "weight", "quantity",
                      "googleStock"},
                     {V(false), V(false), V("Red"), V("L"), V(bk::Currency::fromDouble(19.99)), V("new"), V("red.jpg"),
                      V("https://img.example/own-red.jpg"), V(true), V(9.0), V(int64_t(3)), V("out of stock")},
                     0);
        const qint64 hidden = this->family("Hidden", {"active"}, {V(false)});
        this->member(hidden, "HIDDEN-1");
    }

    // The sheet facebookCatalogue() gives, header first.
    std::vector<QStringList> facebookSheet(qint64 tentPk, qint64 plainPk, qint64 shirtPk) const
    {
        const QString s = QStringLiteral("https://shop.example");
        return {kFacebookHeader,
                {"PRODUCT", QString::number(tentPk), "TENT-1", "Tent Deluxe",
                 // The markup-free text as the shared HTML rule gives it.
                 "\r\n\r\nSleeps four.\r\n\r\nAir dry &amp; fold.Two years.", "",
                 "<p>Sleeps four.</p><p>Air dry &amp; fold.</p><b>Two years.</b>", "in stock", "new", "1234.5",
                 s + "/tent-deluxe/", "https://img.example/tent-1.jpg", "Parks", "999.99", "01/15/2027", "",
                 "Sporting Goods", "unisex", "4.95", "2.5", "", "", "adult", "7"},
                {"PRODUCT", QString::number(plainPk), "NOCAT-1", "NOCAT-1", "", "", "", "", "used", "5",
                 s + "/nocat/", "", "", "", "", "", "", "", "-1", "0", "", "", "", "0"},
                // The cell's trailing blank does not reach the sheet.
                {"FAMILY", QString::number(shirtPk), "SHIRT-L-RED", "Shirt", "Soft cotton.", "",
                 "Soft <i>cotton</i>.", "out of stock", "new", "19.99", s + "/shirt/?sku=SHIRT-L-RED",
                 s + "/content/sku_images/SHIRT-L-RED_SKU.jpg", "Parks", "", "", "F-Shirt",
                 "Apparel & Accessories > Clothing > Shirts", "female", "0", "1.25", "L", "Red", "kids", "3"}};
    }

    // The sheet holds facebookSheet() and nothing else.
    void expectFacebookSheet()
    {
        const auto pk = [this](const std::string& sql) { return qint64(this->stored(sql).toInt()); };
        const std::vector<QStringList> expected =
            facebookSheet(pk("select pk from product where sku = 'TENT-1'"), pk("select pk from product where sku = 'NOCAT-1'"),
                          pk("select pk from family where name = 'Shirt'"));
        std::vector<QStringList> rows = sheetRows();
        for (QStringList& row : rows)
            while (row.size() < kFacebookHeader.size()) row << QString();
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r].join(" | ").toStdString(), expected[r].join(" | ").toStdString()) << "row " << r + 1;
    }

    sheetsfake::GoogleSheetsFake google;
};

} // namespace feedtest
