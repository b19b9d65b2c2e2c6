/*
 * Checks how the point of sale classes query: the request they build, the paging through large
 * lists, and how the answer becomes rows of a cursor. A test makes an object, calls query, then
 * moves through the rows and compares them with the store, which keeps the request and response
 * texts. Request numbers count from 0 over the whole test, across objects, so a test that makes
 * several must allow for the earlier ones. Settings such as lIncludeCustomFields are made before
 * the query whose request they shape.
 */
#include "QbPosTestSupport.h"
#include "bkQBPOSCustomer.h"
#include "bkQBPOSDepartment.h"
#include "bkQBPOSItemInventory.h"
#include "bkQBPOSVendor.h"

using namespace qbtest;

namespace {

class QbPosQuery : public QbPosTest {
protected:
    // Items numbered from 2001 on, beside the three of the fixture.
    void addItems(int count)
    {
        // The numbers run on from 2001, so 547 items end at 2547.
        for (int i = 0; i < count; ++i)
            store->addRecord("ItemInventory", {{"ItemNumber", std::to_string(2001 + i)}, {"Desc1", "Spoke " + std::to_string(i)}});
    }
    // The attribute of the response element in the n-th answer (from 0).
    std::string answered(std::size_t n, const char* attribute) const
    {
        std::size_t seen = 0;
        for (const auto& call : store->log()) {
            // The counter moves only on "process" entries, because the first condition cuts the
            // second off. For n = 1 the first such entry is passed over and the second is parsed.
            if (call.op != "process" || seen++ != n) continue;
            pugi::xml_document doc;
            doc.load_string(call.response.c_str());
            // The value is copied into the returned string before doc is destroyed. A node or
            // attribute that isn't there yields an empty string, which the failing page below
            // relies on.
            return doc.child("QBPOSXML").child("QBPOSXMLMsgsRs").first_child().attribute(attribute).value();
        }
        return {};
    }
    static std::string text(bkQuickBooksPOS& o, const char* field)
    {
        // Text columns are compared as they stand, while other types go through their string form.
        const bk::Value v = o.getValue(QString::fromLatin1(field), bk::Value(true));
        return v.isText() ? v.text() : v.toString();
    }
};

} // namespace

TEST_F(QbPosQuery, ListsAreAskedForInOneRequestWithTheirCustomFields)
{
    auto* departments = make<bkQBPOSDepartment>(QStringLiteral("QBPOSDepartment"));
    EXPECT_EQ(departments->query(), 3);
    departments->goTop();
    EXPECT_EQ(text(*departments, "DepartmentCode"), "SYS");
    EXPECT_EQ(text(*departments, "ListID"), "100000000000000001");

    pugi::xml_document doc;
    const pugi::xml_node rq = sent(doc, 0);
    EXPECT_STREQ(rq.name(), "DepartmentQueryRq");
    // Departments are fetched without paging, so neither an iterator nor a page size may appear.
    EXPECT_FALSE(rq.attribute("iterator"));
    EXPECT_FALSE(rq.child("MaxReturned"));
    // This element is what asks for custom fields; switching them off removes it, as a later test
    // shows.
    EXPECT_STREQ(rq.child("OwnerID").text().get(), "0");
    // An underscore and nine more characters.
    EXPECT_EQ(std::string(rq.attribute("requestID").value()).size(), 10u);
    EXPECT_EQ(rq.attribute("requestID").value()[0], '_');
    // The envelope of version 3.0, stopping on the first error.
    EXPECT_NE(store->requests()[0].find("<?qbposxml version=\"3.0\"?>"), std::string::npos);
    EXPECT_STREQ(doc.child("QBPOSXML").child("QBPOSXMLMsgsRq").attribute("onError").value(), "stopOnError");
}

TEST_F(QbPosQuery, AnIteratedQueryContinuesWithTheSameIteratorAndRequestUntilNoneRemain)
{
    addItems(547); // 550 in all: 200, 200, 150
    auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
    EXPECT_EQ(items->query(), 550);
    ASSERT_EQ(store->requests().size(), 3u);
    // 550 rows less the first page of 200 leaves 350.
    EXPECT_EQ(answered(0, "iteratorRemainingCount"), "350");
    EXPECT_EQ(answered(2, "iteratorRemainingCount"), "0");

    pugi::xml_document first, second, third;
    const pugi::xml_node start = sent(first, 0);
    const pugi::xml_node next = sent(second, 1);
    EXPECT_STREQ(start.attribute("iterator").value(), "Start");
    // The first request can't name an iterator yet; the ID comes with its answer and is sent back
    // from the second request on.
    EXPECT_FALSE(start.attribute("iteratorID"));
    EXPECT_STREQ(start.child("MaxReturned").text().get(), "200");
    EXPECT_STREQ(start.child("OwnerID").text().get(), "0");
    EXPECT_STREQ(next.attribute("iterator").value(), "Continue");
    EXPECT_EQ(next.attribute("iteratorID").value(), answered(0, "iteratorID"));
    // The request ID is held for the whole iteration, so that the pages belong to one request.
    EXPECT_STREQ(next.attribute("requestID").value(), start.attribute("requestID").value());
    EXPECT_STREQ(sent(third, 2).attribute("requestID").value(), start.attribute("requestID").value());
    EXPECT_EQ(items->cRequestID(), QString::fromUtf8(start.attribute("requestID").value()));

    // The next query is a new request.
    EXPECT_EQ(items->query(), 550);
    pugi::xml_document again;
    // Request 3 is the first of the second query, after the three pages 0 to 2.
    EXPECT_STRNE(sent(again, 3).attribute("requestID").value(), start.attribute("requestID").value());
    EXPECT_STREQ(sent(again, 3).attribute("iterator").value(), "Start");
}

// One run of a paged query. The pages hold the expected retCount of each answer, with an empty
// string for an answer that carries none.
struct PagesCase {
    const char* name;
    int failingRequest; // 0: none
    int rows;
    std::vector<std::string> pages;
};
const PagesCase kPages[] = {
    {"every page", 0, 450, {"200", "200", "50"}},
    {"the second page fails", 2, 200, {"200", ""}},
};

TEST_F(QbPosQuery, PagesOf200FillTheCursorAndAFailingPageKeepsTheRowsBeforeIt)
{
    // With the three items of the fixture this makes 450, which gives pages of 200, 200 and 50.
    addItems(447);
    for (const auto& c : kPages) {
        SCOPED_TRACE(c.name);
        // The log goes on across the cases, so the second one starts at request 3 and its failing
        // page is answer 4.
        const std::size_t before = store->requests().size();
        // The request is counted from this call, not from the start of the test.
        if (c.failingRequest) store->failStatusOnRequest(c.failingRequest, 9002, "The iterator was interrupted.");
        auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
        // A failing page ends the query but not its result: the 200 rows already read stay in the
        // cursor and are returned as the count.
        EXPECT_EQ(items->query(), c.rows);
        ASSERT_EQ(store->requests().size() - before, c.pages.size());
        for (std::size_t i = 0; i < c.pages.size(); ++i) EXPECT_EQ(answered(before + i, "retCount"), c.pages[i]) << i;
        if (c.failingRequest) {
            EXPECT_EQ(items->cErrorText(), QStringLiteral("The iterator was interrupted."));
        }
        releaseAll();
    }
}

TEST_F(QbPosQuery, AVerticalTabReferenceIsReadAsALineBreak)
{
    auto* vendors = make<bkQBPOSVendor>(QStringLiteral("QBPOSVendor"));
    EXPECT_EQ(vendors->query(), 2);
    // The raw answer holds a reference to character 11, which XML 1.0 doesn't allow, so it has to
    // be replaced before the text is parsed.
    EXPECT_NE(store->log().back().response.find("Ships Mondays&#11;Call before noon"), std::string::npos);
    vendors->goTop();
    EXPECT_EQ(text(*vendors, "Notes"), "Ships Mondays\r\nCall before noon");
    // The object keeps the text after the replacement, not the raw answer.
    EXPECT_FALSE(vendors->cResponseXML().contains(QLatin1String("&#11;")));

    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    EXPECT_EQ(customers->query(), 2);
    customers->goto_(bk::Value(int64_t(2)));
    EXPECT_EQ(text(*customers, "Notes"), "Pays cash\r\nPrefers mornings");
}

TEST_F(QbPosQuery, CustomFieldsFillTheirColumnsAndOthersAreIgnored)
{
    auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
    EXPECT_EQ(items->query(), 3);
    EXPECT_NE(store->log().back().response.find("<DataExtName>Color</DataExtName>"), std::string::npos);
    // Color is in the answer, but the class has no such column, and the query must not add one.
    EXPECT_FALSE(items->isField(QStringLiteral("Color")));
    struct Row {
        const char* alu;
        const char* webItem;
        const char* subCategory;
        const char* webSku;
    };
    // HL-20 has one custom field and SHIP none; fields an item lacks read as empty, not as the
    // value of the row before.
    const Row rows[] = {{"RB-100", "Yes", "Road", "WEB-RB100"}, {"HL-20", "No", "", ""}, {"SHIP", "", "", ""}};
    // The rows are compared in cursor order, so the list above has to follow the order of the
    // store.
    items->goTop();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.alu);
        EXPECT_EQ(text(*items, "ALU"), r.alu);
        EXPECT_EQ(text(*items, "WebItem"), r.webItem);
        EXPECT_EQ(text(*items, "SubCategory"), r.subCategory);
        EXPECT_EQ(text(*items, "WebSKU"), r.webSku);
        items->skip();
    }

    // Without them the request asks for none and the columns stay empty.
    auto* plain = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
    plain->setProperty("lIncludeCustomFields", false);
    EXPECT_EQ(plain->query(), 3);
    pugi::xml_document doc;
    // Request 1, because the first object already sent request 0.
    EXPECT_FALSE(sent(doc, 1).child("OwnerID"));
    plain->goTop();
    EXPECT_EQ(text(*plain, "WebItem"), "");
}

TEST_F(QbPosQuery, RowsAreFoundOnTheClassesTags)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    customers->query();
    customers->setOrder(QStringLiteral("email"));
    EXPECT_TRUE(customers->seek(bk::Value("buyer@garden.example")));
    EXPECT_EQ(text(*customers, "FullName"), "Garden Shop");
    customers->setOrder(QStringLiteral("fullname"));
    // Found in capitals, though the row holds the first name as Rita.
    EXPECT_TRUE(customers->seek(bk::Value("RITA WALKER")));

    auto* items = make<bkQBPOSItemInventory>(QStringLiteral("QBPOSItemInventory"));
    items->query();
    items->setOrder(QStringLiteral("alu"));
    EXPECT_TRUE(items->seek(bk::Value("HL-20")));
    EXPECT_EQ(text(*items, "Desc1"), "Trail Helmet");
    items->setOrder(QStringLiteral("itemNumber"));
    // This tag takes a number as its key, not text.
    EXPECT_TRUE(items->seek(bk::Value(int64_t(9001))));
    EXPECT_EQ(text(*items, "ALU"), "SHIP");
    // No class searches by list id.
    EXPECT_TRUE(items->getListID(QStringLiteral("SHIP")).isEmpty());
}

TEST_F(QbPosQuery, AnIDSearchExpressionFindsTheListIDOfItsRow)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    customers->setProperty("cIDSearchExpression", QStringLiteral("UPPER(LastName)"));
    customers->query();
    // Trailing blanks in the key are ignored, so "WALKER" with two blanks still matches the
    // upper-cased last name.
    EXPECT_EQ(customers->getListID(QStringLiteral("WALKER  ")), QStringLiteral("100000000000000022"));
    // The lookup also moves the cursor to the row it found.
    EXPECT_EQ(text(*customers, "FirstName"), "Rita");
    // Leading blanks are part of a key; an empty key finds nothing.
    EXPECT_TRUE(customers->getListID(QStringLiteral(" WALKER")).isEmpty());
    EXPECT_TRUE(customers->getListID(QStringLiteral("   ")).isEmpty());
    EXPECT_TRUE(customers->getListID(QStringLiteral("NOBODY")).isEmpty());
}

struct TimeCase {
    const char* text;
    int y, mo, d, h, mi, s;
};
// The offset is dropped, not applied: -05:00, +09:30 and Z all give 14:05:09. A text with a date
// alone gives midnight.
const TimeCase kTimes[] = {
    {"2024-03-07T14:05:09-05:00", 2024, 3, 7, 14, 5, 9},
    {"2024-03-07T14:05:09+09:30", 2024, 3, 7, 14, 5, 9},
    {"2024-03-07T14:05:09Z", 2024, 3, 7, 14, 5, 9},
    {"2024-03-07T23:59:59", 2024, 3, 7, 23, 59, 59},
    {"2024-03-07", 2024, 3, 7, 0, 0, 0},
};

TEST_F(QbPosQuery, DateTimesAreReadByPositionAsLocalTime)
{
    for (const auto& c : kTimes) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(bkQuickBooksPOS::CtoT(c.text), bk::DateTime::fromParts(c.y, c.mo, c.d, c.h, c.mi, c.s));
    }
    // An empty text gives an empty date and time instead of an error.
    EXPECT_TRUE(bkQuickBooksPOS::CtoT("").isEmpty());

    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    customers->query();
    customers->goTop();
    // The same reading applies when a column is filled from an answer.
    EXPECT_EQ(customers->getValue(QStringLiteral("TimeModified")).dateTime(), bk::DateTime::fromParts(2024, 3, 7, 14, 5, 9));
}

TEST_F(QbPosQuery, CopiesOfTheExchangeGoToTheXMLFolderUnderTheirNames)
{
    auto* vendors = make<bkQBPOSVendor>(QStringLiteral("QBPOSVendor"));
    vendors->query();
    // The file name is made of the class, the operation and the direction, and the request is
    // stored exactly as it was sent.
    EXPECT_EQ(profile.read(QStringLiteral("QBPOSVendorQueryRequest.xml")).toStdString(), store->requests().back());
    const QString response = profile.read(QStringLiteral("QBPOSVendorQueryResponse.xml"));
    // The response file holds the text after the line breaks were put in, so it differs from what
    // the store logged.
    EXPECT_EQ(response, vendors->cResponseXML());
    EXPECT_TRUE(response.contains(QLatin1String("Ships Mondays\r\nCall before noon")));
    EXPECT_FALSE(QFile::exists(QDir(profile.xmlPath).filePath(QStringLiteral("QBVendorQueryRequest.xml"))));
}

TEST_F(QbPosQuery, AProcessorFaultEndsTheQueryThroughTheErrorManager)
{
    auto* customers = make<bkQBPOSCustomer>(QStringLiteral("QBPOSCustomer"));
    // Armed after make, so the first call counted is the query's own.
    store->throwOnCall(1, "The request processor stopped unexpectedly.");
    EXPECT_EQ(customers->query(), 0);
    EXPECT_EQ(customers->cErrorText(), QStringLiteral("The request processor stopped unexpectedly."));
    const auto messages = logColumn("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The request processor stopped unexpectedly.");
    // The store counts the request although processing it threw, and the query doesn't send it
    // again.
    EXPECT_EQ(store->requests().size(), 1u);
    // The session stays; the next query goes through.
    EXPECT_EQ(customers->query(), 2);
}
