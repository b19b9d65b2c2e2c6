/*
 * Runs the QuickBooks list classes through add, modify and delete against a simulated company,
 * then checks both sides of the exchange: the qbXML that was sent and what the company holds
 * afterwards. A test fills an object either with new_() and setRecord() or with query(), calls
 * save() or delete_(), and reads requests(), which lists what was sent in sending order. Where a
 * test begins with query(), that query takes index 0 and the saved request follows at index 1.
 */
#include "QbTestSupport.h"
#include "bkQBXCustomer.h"
#include "bkQBXItemInventory.h"
#include "bkQBXItemNonInventory.h"
#include "bkQBXVendor.h"

#include <pugixml.hpp>

using namespace qbtest;

namespace {

class QbSave : public QbTest {
protected:
    // The request sent, compared with its golden copy (request ids blanked).
    void expectGolden(const std::string& sent, const std::string& golden)
    {
        const QString actual = withoutRequestIDs(QString::fromStdString(sent));
        const QString expected = readFixture(golden);
        // Two empty texts would compare equal, so an empty golden copy has to fail before the
        // comparison. ASSERT leaves just this helper; the calling test goes on.
        ASSERT_FALSE(expected.isEmpty()) << golden;
        EXPECT_EQ(actual.toStdString(), expected.toStdString()) << golden;
    }
    // Gives the name of the first request in the envelope, such as ItemInventoryAddRq. pugixml
    // returns null nodes for missing children, so text of another shape yields an empty name
    // instead of a crash.
    static std::string rqName(const std::string& text)
    {
        pugi::xml_document doc;
        doc.load_string(text.c_str());
        return doc.child("QBXML").child("QBXMLMsgsRq").first_child().name();
    }
    // Comparing this list with a literal one checks the number, kind and order of the requests in
    // one step.
    std::vector<std::string> requestNames() const
    {
        std::vector<std::string> out;
        for (const auto& r : requests()) out.push_back(rqName(r));
        return out;
    }
    static bk::RecordPtr record(std::initializer_list<std::pair<const char*, bk::Value>> values)
    {
        auto r = bk::Record::make();
        for (const auto& [k, v] : values) r->set(k, v);
        return r;
    }
};

} // namespace

TEST_F(QbSave, CustomerAddLeavesOutEmptyFieldsAndSendsFalse)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    customers->new_();
    // IsActive and CompanyName are the pair to tell apart: false is a value and has to be sent,
    // while an empty text is left out of the request.
    customers->setRecord(record({{"Name", bk::Value("Ann Lee")},
                                 {"IsActive", bk::Value(false)},
                                 {"CompanyName", bk::Value("")},
                                 {"FirstName", bk::Value("Ann")},
                                 {"LastName", bk::Value("Lee")},
                                 {"BillAddressAddr1", bk::Value("Ann Lee")},
                                 {"BillAddressCity", bk::Value("Salem")},
                                 {"Email", bk::Value("ann@example.com")},
                                 {"CustomerType", bk::Value("Web")}}));
    ASSERT_TRUE(customers->save()) << customers->cErrorText().toStdString();
    // Fatal on purpose, since requests()[0] is read from here on.
    ASSERT_EQ(requests().size(), 1u);
    expectGolden(requests()[0], "customerAdd.xml");
    // A successful add has to take the new ID and edit sequence out of the reply and leave add
    // mode.
    EXPECT_FALSE(customers->cID().isEmpty());
    EXPECT_FALSE(customers->cEditSequence().isEmpty());
    EXPECT_FALSE(customers->lAdd());
    ASSERT_NE(company->find("Customer", "Ann Lee"), nullptr);
    EXPECT_EQ(company->find("Customer", "Ann Lee")->fields.at("IsActive"), "false");
    // The copies of the exchange, under the object's and the generic names.
    EXPECT_EQ(profile.read(QStringLiteral("QBCustomerAddRequest.xml")).toStdString(), requests()[0]);
    EXPECT_EQ(profile.read(QStringLiteral("request.xml")).toStdString(), requests()[0]);
    EXPECT_TRUE(profile.read(QStringLiteral("QBCustomerAddResponse.xml")).contains(QLatin1String("CustomerAddRs")));
}

TEST_F(QbSave, InventoryAddInSpecOrderThenItsCustomFields)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    items->new_();
    // ReorderPoint is 0 rather than empty, so it must reach the company, which is checked below as
    // "0.00". WebItem is a custom field and travels in a request of its own.
    items->setRecord(record({{"Name", bk::Value("Trail Helmet")},
                             {"IsActive", bk::Value(true)},
                             {"Parent", bk::Value("Bikes")},
                             {"SalesTaxCode", bk::Value("Tax")},
                             {"SalesDesc", bk::Value("Trail helmet")},
                             {"SalesPrice", bk::Value(49.95)},
                             {"IncomeAccount", bk::Value("Sales")},
                             {"PurchaseCost", bk::Value(21.0)},
                             {"AverageCost", bk::Value(20.0)},
                             {"COGSAccount", bk::Value("Cost of Goods Sold")},
                             {"PrefVendor", bk::Value("Trek Wholesale")},
                             {"AssetAccount", bk::Value("Inventory Asset")},
                             {"ReorderPoint", bk::Value(0)},
                             {"QuantityOnHand", bk::Value(5)},
                             {"FullName", bk::Value("Bikes:Trail Helmet")},
                             {"WebItem", bk::Value("Y")}}));
    ASSERT_TRUE(items->save()) << items->cErrorText().toStdString();
    // A copy of the list, so the indexes below refer to a fixed set of three requests.
    const auto sent = requests();
    ASSERT_EQ(sent.size(), 3u);
    expectGolden(sent[0], "itemInventoryAdd.xml");
    // The new item is named by the ListID QuickBooks gave it; an empty field
    // is a delete.
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"ItemInventoryAddRq", "DataExtAddRq", "DataExtDelRq"}));
    pugi::xml_document ext;
    ext.load_string(sent[1].c_str());
    const pugi::xml_node add = ext.child("QBXML").child("QBXMLMsgsRq").child("DataExtAddRq").child("DataExtAdd");
    // The extension request carries the ID that the object took from the add's reply, so that
    // reply must be handled before the custom fields are sent.
    EXPECT_EQ(QString::fromUtf8(add.child("ListObjRef").child("ListID").text().get()), items->cID());
    EXPECT_STREQ(add.child("DataExtName").text().get(), "WebItem");
    // Custom fields name the general list type "Item", not the "ItemInventory" used by the add
    // request.
    EXPECT_STREQ(add.child("ListDataExtType").text().get(), "Item");
    // The company files a child item under its full name: parent, colon, name.
    const QbSimCompany::Record* helmet = company->find("ItemInventory", "Bikes:Trail Helmet");
    ASSERT_NE(helmet, nullptr);
    EXPECT_EQ(helmet->extensions.at("WebItem"), "Y");
    EXPECT_EQ(helmet->fields.at("ReorderPoint"), "0.00");
}

TEST_F(QbSave, InventoryModifyThenCustomFieldsFallBackToModify)
{
    auto* items = make<bkQBXItemInventory>(QStringLiteral("QBItemInventory"));
    ASSERT_EQ(items->query(), 3);
    // The replace() calls below name no item, yet Road Bike is the one expected to change, so this
    // lookup has to leave its row current.
    ASSERT_FALSE(items->getListID(QStringLiteral("Road Bike")).isEmpty());
    items->replace(QStringLiteral("SalesPrice"), bk::Value(950.0));
    // UPC ends up among the item's extensions, so this one save covers both a plain field and a
    // custom one.
    items->replace(QStringLiteral("UPC"), bk::Value("012345678912"));
    ASSERT_TRUE(items->save()) << items->cErrorText().toStdString();
    const auto sent = requests();
    // For each of the two custom fields an add is tried first and followed by a modify, which
    // gives two Add and Mod pairs after the item's own request.
    EXPECT_EQ(requestNames(), (std::vector<std::string>{"ItemInventoryQueryRq", "ItemInventoryModRq", "DataExtAddRq",
                                                        "DataExtModRq", "DataExtAddRq", "DataExtModRq"}));
    ASSERT_EQ(sent.size(), 6u);
    expectGolden(sent[1], "itemInventoryMod.xml");
    const QbSimCompany::Record* bike = company->find("ItemInventory", "Bikes:Road Bike");
    ASSERT_NE(bike, nullptr);
    EXPECT_EQ(bike->fields.at("SalesPrice"), "950.00");
    EXPECT_EQ(bike->extensions.at("UPC"), "012345678912");
    // The modification gives the item a new edit sequence, and the object must have picked it up
    // from the reply.
    EXPECT_EQ(items->cEditSequence().toStdString(), bike->fields.at("EditSequence"));

    // A second save with the old edit sequence is refused by QuickBooks.
    EXPECT_FALSE(items->save());
    EXPECT_TRUE(items->cErrorText().contains(QLatin1String("is out-of-date")));
}

TEST_F(QbSave, NonInventoryModifyPutsSalesFieldsIntoTheModBlock)
{
    auto* items = make<bkQBXItemNonInventory>(QStringLiteral("QBItemNonInventory"));
    ASSERT_EQ(items->query(), 1);
    // Desc, Account and Price go by their short names on the object, while the company keeps the
    // price under SalesOrPurchase/Price.
    EXPECT_EQ(items->getValue(QStringLiteral("Desc"), bk::Value(true)).text(), "Gift wrapping");
    EXPECT_EQ(items->getValue(QStringLiteral("Account"), bk::Value(true)).text(), "Sales");
    items->replace(QStringLiteral("Price"), bk::Value(5.0));
    ASSERT_TRUE(items->save()) << items->cErrorText().toStdString();
    expectGolden(requests()[1], "itemNonInventoryMod.xml");
    EXPECT_EQ(company->find("ItemNonInventory", "Gift Wrap")->fields.at("SalesOrPurchase/Price"), "5.00");
}

TEST_F(QbSave, AccentedNameTravelsAsNumericReference)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    customers->new_();
    customers->setRecord(record({{"Name", bk::Value("Café Zoë")}, {"IsActive", bk::Value(true)}}));
    ASSERT_TRUE(customers->save()) << customers->cErrorText().toStdString();
    const std::string sent = requests()[0];
    // é is U+00E9, decimal 233, and ë is U+00EB, decimal 235. The company lookup below uses the
    // accented spelling, so the references must decode back to the same name.
    EXPECT_NE(sent.find("<Name>Caf&#233; Zo&#235;</Name>"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("é"), std::string::npos);
    ASSERT_NE(company->find("Customer", "Café Zoë"), nullptr);
}

TEST_F(QbSave, NameInUseIsTheStatusMessage)
{
    auto* customers = make<bkQBXCustomer>(QStringLiteral("QBCustomer"));
    customers->new_();
    // The simulated company already has an entry called Garden Shop.
    customers->setRecord(record({{"Name", bk::Value("Garden Shop")}}));
    EXPECT_FALSE(customers->save());
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("The name \"Garden Shop\" of the list element is already in use."));
    // A refused add leaves the object in add mode: the record still counts as new.
    EXPECT_TRUE(customers->lAdd());
}

TEST_F(QbSave, DeleteRemovesTheListEntryAndTheRow)
{
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    ASSERT_EQ(vendors->query(), 2);
    // Read before the delete, because the row that holds the ID is gone afterwards.
    const QString id = vendors->getListID(QStringLiteral("Shimano Supply"));
    ASSERT_TRUE(vendors->delete_());
    pugi::xml_document doc;
    // The delete is the last request sent; the query came before it.
    doc.load_string(requests().back().c_str());
    const pugi::xml_node rq = doc.child("QBXML").child("QBXMLMsgsRq").child("ListDelRq");
    EXPECT_STREQ(rq.child("ListDelType").text().get(), "Vendor");
    EXPECT_EQ(QString::fromUtf8(rq.child("ListID").text().get()), id);
    EXPECT_EQ(company->find("Vendor", "Shimano Supply"), nullptr);
    // Of the two queried rows one remains, so the object's own rows follow the deletion.
    EXPECT_EQ(vendors->nFilterCount(), 1);
}
