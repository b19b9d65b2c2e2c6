/*
 * Tests the request handling shared by the store's business objects, using a products object on v2
 * and a brands object on v3. Each test seeds records, faults or a request quota in a fake store,
 * runs a query, save, delete or lookup, and then compares the exact sequence of requests. That
 * sequence shows the paging, the resends, the waits for the request limit and the lookup after a
 * lost answer. The outcome is read from the return value together with m_nWebPK, m_lRequestFailed
 * and the error text, since none of these alone tells the whole result.
 */
#include "WebApiTestSupport.h"

#include <QDirIterator>

using namespace webapitest;
using bk::Value;
using nlohmann::json;

namespace {

// Name and SKU are derived from the id, so a test can name a record without looking it up:
// products(1, 5) gives one product with id 5 and SKU5.
json products(int n, int firstId = 1)
{
    json list = json::array();
    for (int i = 0; i < n; ++i)
        list.push_back({{"id", firstId + i}, {"name", "Product " + std::to_string(firstId + i)},
                        {"sku", "SKU" + std::to_string(firstId + i)}, {"price", "10.0000"}, {"is_visible", true}});
    return list;
}

// Holds the host settings and the fake store, new for each test. The store logs requests and keeps
// what it was sent, so a test can check both the traffic and the resulting records.
class Store : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
    }
    // The requests of the API, without the control routes, as "METHOD path".
    std::vector<std::string> sent() { return store.requestLines(); }
    // The path of the v2 API as it appears in the log; the brands tests spell out v3 themselves.
    std::string prefix() const { return "/stores/fakestore/v2/"; }

    // The record of the cursor for an update, as the engines load it.
    bk::RecordPtr productRecord(int64_t id, const char* name, const char* sku)
    {
        auto r = bk::Record::make();
        // An id of 0 stands for a record the store does not have yet; the tests of adding and of a
        // delete without an id use it.
        r->set("webPK", Value(id));
        r->set("name", Value(name));
        r->set("sku", Value(sku));
        r->set("price", Value(12.5));
        return r;
    }

    TestHost host;
    FakeStore store;
};

// 120 products come in pages of 50, 50 and 20. A page shorter than the limit ends the reading, so
// no fourth request is made, and the first request carries no page number.
TEST_F(Store, ReadsAllPagesWithTheirQueryStrings)
{
    store.control("seed/v2/products", products(120));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    EXPECT_EQ(p->query(), 120);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET " + prefix() + "products?limit=50",
                                                "GET " + prefix() + "products?limit=50&page=2",
                                                "GET " + prefix() + "products?limit=50&page=3"}));
    // The work after a query runs once for the whole result, not once for each page.
    EXPECT_EQ(p->postQueryRuns, 1);
    p->goto_(Value(int64_t(120)));
    EXPECT_EQ(p->getValue("sku", Value(true)), Value("SKU120"));
    EXPECT_EQ(p->m_nWebPK, 120);
}

// With min_id among the parameters, paging goes by id and not by page number: the next request
// starts one above the last id received, so 1 is followed by 51 and 101.
TEST_F(Store, PagesByMinIdAndTheLegacyPath)
{
    store.control("seed/v2/products", products(120));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    // Drops the default limit=50, which is why the request lines below have min_id alone.
    p->clearParms();
    p->addParm("min_id=1");
    EXPECT_EQ(p->query(), 120);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET " + prefix() + "products?min_id=1",
                                                "GET " + prefix() + "products?min_id=51",
                                                "GET " + prefix() + "products?min_id=101"}));

    store.control("reset", json::object());
    // Without OAuth the configured API path is used, and the resource name gets ".json" added.
    host.setUseOAuth(false);
    host.setAPIPath(store.base() + "stores/fakestore/v2/");
    Owned<bcTestProducts> legacy(makeObject<bcTestProducts>());
    EXPECT_EQ(legacy->query(), 0); // an empty store answers 204 at once
    EXPECT_EQ(sent(), std::vector<std::string>{"GET " + prefix() + "products.json?limit=50"});
}

// After exactly two full pages nothing shows that the end is reached, so a third request is
// needed. Its empty answer is the normal end and must leave no error text.
TEST_F(Store, AnEmptyPageAfterAFullOneEndsTheQuery)
{
    store.control("seed/v2/products", products(100));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    EXPECT_EQ(p->query(), 100);
    EXPECT_EQ(sent().size(), 3u);
    EXPECT_EQ(sent().back(), "GET " + prefix() + "products?limit=50&page=3");
    EXPECT_EQ(p->cErrorText(), "");
    EXPECT_EQ(p->postQueryRuns, 1);
}

// Two pages are allowed but 120 products need three. The 100 already read are discarded, so a
// caller never takes a cut-off list for the whole, and the work after the query is skipped.
TEST_F(Store, TooManyPagesEmptyTheCursor)
{
    store.control("seed/v2/products", products(120));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->m_nMaxQueryIterations = 2;
    EXPECT_EQ(p->query(), 0);
    EXPECT_EQ(sent().size(), 2u);
    EXPECT_EQ(p->postQueryRuns, 0);
}

// The store answers 404 to the update of product 77, so it is added instead. The store gives it a
// new id, 1, which has to replace 77 in both m_nWebPK and the record, or the next save would miss
// again.
TEST_F(Store, AnUpdateOfADeletedProductIsAddedUnlessTurnedOff)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->insert(productRecord(77, "Scarf", "SC1"));
    ASSERT_TRUE(p->save());
    EXPECT_EQ(sent(), (std::vector<std::string>{"PUT " + prefix() + "products/77", "POST " + prefix() + "products"}));
    EXPECT_EQ(p->m_nWebPK, 1);
    EXPECT_EQ(p->getValue("webPK"), Value(int64_t(1)));
    EXPECT_EQ(store.control("records/v2/products").size(), 1u);

    p->insert(productRecord(78, "Hat", "HT1"));
    // With the flag off, the 404 is an ordinary failure: no POST follows and m_nWebPK is cleared.
    p->m_lTryAddIfPut404s = false;
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->cErrorText(), "404: The requested resource was not found.");
    EXPECT_TRUE(p->m_lRequestFailed);
    EXPECT_EQ(p->m_nWebPK, 0);
    EXPECT_EQ(sent().back(), "PUT " + prefix() + "products/78");
}

// Sending an update twice does no harm, so an empty answer is tried again: one request and two
// resends.
TEST_F(Store, AnEmptyAnswerToAnUpdateIsSentThreeTimesInAll)
{
    store.control("seed/v2/products", products(1, 5));
    // The fault is good for five answers, so the save ends because the object gives up and not
    // because the store recovers.
    store.control("faults", json::array({{{"method", "PUT"}, {"path", "products/5"}, {"kind", "empty"}, {"times", 5}}}));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->insert(productRecord(5, "Product 5", "SKU5"));
    EXPECT_FALSE(p->save());
    EXPECT_EQ(sent(), std::vector<std::string>(3, "PUT " + prefix() + "products/5"));
    // No answer means no reason to report. The error text stays empty, and the failure shows in
    // the return value and in m_lRequestFailed.
    EXPECT_EQ(p->cErrorText(), "");
    EXPECT_TRUE(p->m_lRequestFailed);
    EXPECT_EQ(p->m_nWebPK, 0);
}

// A refusal with a reason would be the same the next time, so it is not resent, although the fault
// would answer five times. The error text joins the status, the title and, in parentheses, the
// text from errors.
TEST_F(Store, AV3RefusalIsSentOnceAndKeepsItsReason)
{
    const std::string refusal = R"({"status":422,"title":"JSON data is missing or invalid",)"
                                R"("errors":{"custom_url":"custom_url.url must be unique"}})";
    store.control("faults", json::array({{{"method", "PUT"}, {"path", "catalog/brands/7"}, {"kind", "status"},
                                          {"status", 422}, {"body", refusal}, {"times", 5}}}));
    Owned<bcTestBrands> b(makeObject<bcTestBrands>());
    auto r = bk::Record::make();
    r->set("webPK", Value(int64_t(7)));
    r->set("name", Value("Acme"));
    b->insert(r);
    EXPECT_FALSE(b->save());
    EXPECT_EQ(b->cErrorText(), "422: JSON data is missing or invalid (custom_url.url must be unique)");
    EXPECT_EQ(sent(), std::vector<std::string>{"PUT /stores/fakestore/v3/catalog/brands/7"});
    EXPECT_TRUE(b->m_lRequestFailed);
}

// A lost answer to an add leaves open whether the product was made, and a blind resend could
// create it twice. It is therefore looked up by SKU first: found, its id is taken over; not found,
// the add is sent again.
TEST_F(Store, AnAddWhoseAnswerWasLostIsLookedUpNotSentAgain)
{
    // This fault lets the store carry out the request and then drops the answer.
    store.control("faults", json::array({{{"method", "POST"}, {"path", "products"}, {"kind", "drop_after"}}}));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->new_();
    p->setRecord(productRecord(0, "Scarf", "SC1"));
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    const json onStore = store.control("records/v2/products");
    ASSERT_EQ(onStore.size(), 1u);
    EXPECT_EQ(p->m_nWebPK, onStore[0]["id"].get<int>());
    EXPECT_FALSE(p->m_lRequestFailed);
    EXPECT_EQ(sent(), (std::vector<std::string>{"POST " + prefix() + "products",
                                                "GET " + prefix() + "products?sku=SC1"}));

    // Not found by its SKU: the store never made it, so it is sent again.
    store.control("faults", json::array({{{"method", "POST"}, {"path", "products"}, {"kind", "empty"}}}));
    p->new_();
    p->setRecord(productRecord(0, "Hat", "HT1"));
    ASSERT_TRUE(p->save());
    EXPECT_EQ(store.control("records/v2/products").size(), 2u);
}

// One request is allowed, so the lookup itself uses up the quota. It still succeeds, and the
// object waits at once rather than letting the next request be refused.
TEST_F(Store, NoRequestsLeftWaitsTheResetTime)
{
    store.control("seed/v2/products", products(1, 5));
    store.control("rate", {{"quota", 1}, {"window_ms", 1500}, {"manual_clock", true}});
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    QStringList status;
    QObject::connect(p.p, &bkRecordInterface::progressStatus, [&](const QString& s) { status << s; });
    EXPECT_TRUE(p->isIDInStore(Value(int64_t(5))));
    EXPECT_EQ(p->m_nLimitRemaining, 0);
    // The wait shown is in whole seconds, rounded up: 1500 ms is announced as 2.
    EXPECT_EQ(host.pauses, std::vector<int>{2});
    EXPECT_EQ(host.pausesMs, std::vector<qint64>{1500}) << "the store's reset time, not the message's whole seconds";
    const QString message = "Waiting 2 secs for Bigcommerce (upgrade plan)...";
    EXPECT_TRUE(host.traces.contains(message));
    EXPECT_EQ(readFile(host.xmlFile("bcAPIThrottle.txt")), "bcTestProducts: " + message.toStdString());
    // The empty text after the message clears the status display when the wait is over.
    EXPECT_EQ(status, (QStringList{message, ""}));
}

// Here the quota is gone before the object sends anything, so its first update is answered with
// 429. It waits and sends the same update again.
TEST_F(Store, ATooManyRequestsAnswerIsWaitedOutAndSentAgain)
{
    store.control("seed/v2/products", products(1, 5));
    store.control("rate", {{"quota", 2}, {"window_ms", 1500}, {"manual_clock", true}});
    // The store's clock moves only when told to. Passing the 2 seconds on moves it past the window
    // of 1500 ms; without this the resend would be refused as well.
    host.onPause = [&](int seconds) { store.control("advance", {{"ms", seconds * 1000}}); };
    // Another app of the store spends the window first.
    bkHTTP other;
    // This plain HTTP object knows nothing of the host settings, so the credentials are added by
    // hand.
    other.addHeader("X-Auth-Client", "fake-client");
    other.addHeader("X-Auth-Token", "fake-token");
    for (int i = 0; i < 2; ++i) other.httpGet(store.base().toStdString() + "stores/fakestore/v2/products/count");

    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->insert(productRecord(5, "Renamed", "SKU5"));
    ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
    EXPECT_EQ(host.pauses, std::vector<int>{2});
    // The wait for the limit leaves nothing in the retry count.
    EXPECT_EQ(p->m_nRetryCount, 0);
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET " + prefix() + "products/count", "GET " + prefix() + "products/count",
                                                "PUT " + prefix() + "products/5", "PUT " + prefix() + "products/5"}));
    EXPECT_EQ(store.control("records/v2/products")[0]["name"], "Renamed");

    // A store that keeps answering 429 is given up after three resends.
    host.pauses.clear();
    store.control("faults", json::array({{{"method", "PUT"}, {"kind", "status"}, {"status", 429}, {"times", 9},
                                          {"body", "[{\"status\":429,\"message\":\"Too many requests\"}]"}}}));
    EXPECT_FALSE(p->save());
    EXPECT_EQ(host.pauses.size(), 3u);
    EXPECT_EQ(p->cErrorText(), "429: Too many requests");
    // Four requests from the first part, then one update and its three resends.
    EXPECT_EQ(sent().size(), 8u);
}

// One object sends a DELETE and then GETs. Verb and body must not carry over from one request to
// the next, which is why the body of the second request is checked to be empty.
TEST_F(Store, DeleteThenLookUpSendsTheVerbOfEachRequest)
{
    store.control("seed/v2/products", products(2, 5));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->insert(productRecord(5, "Product 5", "SKU5"));
    EXPECT_TRUE(p->delete_());
    EXPECT_EQ(p->reccount(), 1); // marked deleted in the cursor
    EXPECT_FALSE(p->isIDInStore(Value(int64_t(5))));
    EXPECT_TRUE(p->isIDInStore(Value(int64_t(6))));
    EXPECT_EQ(sent(), (std::vector<std::string>{"DELETE " + prefix() + "products/5", "GET " + prefix() + "products/5",
                                                "GET " + prefix() + "products/6"}));
    const json log = store.requests();
    EXPECT_EQ(log[1]["body"], "");

    // No store id: nothing is sent.
    EXPECT_FALSE(p->deleteRecord(productRecord(0, "x", "y")));
    // Nothing to delete counts as not found, just as a 404 does below. A caller can treat both as
    // already gone.
    EXPECT_TRUE(p->m_lDeleteNotFound);
    EXPECT_EQ(sent().size(), 3u);
    // A deleted product is not found.
    EXPECT_FALSE(p->deleteRecord(productRecord(5, "x", "y")));
    EXPECT_TRUE(p->m_lDeleteNotFound);
    EXPECT_EQ(p->cErrorText(), "Delete failed: endpoint not found.");
    // Refused credentials are no not-found.
    host.setAccessToken("wrong-token");
    // Product 6 still exists, so the refusal comes from the token alone. m_lDeleteNotFound has to
    // be cleared here, or a caller would take the product for deleted.
    EXPECT_FALSE(p->deleteRecord(productRecord(6, "x", "y")));
    EXPECT_FALSE(p->m_lDeleteNotFound);
    EXPECT_EQ(p->cErrorText(), "401 Unauthorized");
}

// Requests and answers are copied to files for support, so the test searches each file in the
// folder for the token and the client id. An update, a count, a query, a lookup and a delete are
// run first to have copies of several kinds.
TEST_F(Store, RequestCopiesInTheXMLFolderNeverHoldCredentials)
{
    store.control("seed/v2/products", products(1, 5));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->insert(productRecord(5, "Caf\xc3\xa9", "SKU5"));
    ASSERT_TRUE(p->save());
    const std::string request = readFile(host.xmlFile("bcProductsUpdateRequest.json"));
    // A search backwards from position 0 tests that the file begins with this text: the address, a
    // blank line, then the body.
    EXPECT_EQ(request.rfind("URL: " + store.base().toStdString() + "stores/fakestore/v2/products/5\r\n\r\n", 0), 0u)
        << request;
    // The accented letter travels as an escape in plain ASCII, and the store reads it back as the
    // same letter.
    EXPECT_NE(store.requests()[0]["body"].get<std::string>().find("\\u00e9"), std::string::npos);
    EXPECT_EQ(store.control("records/v2/products")[0]["name"], "Caf\xc3\xa9");
    EXPECT_NE(readFile(host.xmlFile("bcProductsUpdateResponse.json")).find("HTTP result is 200: OK"), std::string::npos);
    EXPECT_EQ(p->m_cVerb, "PUT");
    EXPECT_TRUE(p->getCount() == 1);
    p->query();
    p->isInStore(Value("SKU5"));
    p->delete_();

    int files = 0;
    for (QDirIterator it(host.xmlFolder.path(), QDir::Files); it.hasNext();) {
        const QString path = it.next();
        ++files;
        const std::string text = readFile(path);
        EXPECT_EQ(text.find("fake-token"), std::string::npos) << path.toStdString();
        EXPECT_EQ(text.find("fake-client"), std::string::npos) << path.toStdString();
    }
    // Guards the loop above, which would pass without checking anything if the folder were empty.
    EXPECT_GE(files, 8);
    for (const QString& line : host.traces) EXPECT_FALSE(line.contains("fake-token"));
    const json first = store.requests()[0]["headers"];
    // The credentials were really sent, so the values searched for in the files are the right
    // ones.
    EXPECT_EQ(first["X-Auth-Token"], "fake-token");
    EXPECT_EQ(first["Accept"], "application/json");
    EXPECT_EQ(first["Content-Type"], "application/json");
}

// Pictures come from a content host that has no need of the API credentials, so a download must
// not carry them.
TEST_F(Store, ContentHostDownloadsCarryNoApiHeaders)
{
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    const QString file = host.xmlFile("picture.jpg");
    ASSERT_TRUE(p->httpDownload(store.base() + "content/picture.jpg", file));
    EXPECT_EQ(readFile(file), "content of picture.jpg");
    const json headers = store.requests()[0]["headers"];
    EXPECT_FALSE(headers.contains("X-Auth-Token"));
    EXPECT_FALSE(headers.contains("X-Auth-Client"));
}

// The text is built from the status, the message and the details in parentheses. The 409 is a
// final answer, so the add is sent once.
TEST_F(Store, StoreErrorsBecomeTheErrorText)
{
    store.control("seed/v2/products", products(1, 5));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    p->new_();
    p->setRecord(productRecord(0, "Product 5", "NEW"));
    EXPECT_FALSE(p->save());
    EXPECT_EQ(p->cErrorText(), "409: The product was not created because a product with the same name already "
                               "exists. (The name 'Product 5' is already in use.)");
    EXPECT_EQ(sent().size(), 1u);

    store.control("faults", json::array({{{"method", "GET"}, {"path", "sku="}, {"kind", "html"}}}));
    // The lookup answers false on a failed request too. The error text is what separates "not
    // there" from "could not ask".
    EXPECT_FALSE(p->isNameInStore("SKU5"));
    EXPECT_TRUE(p->cErrorText().contains("502 Bad Gateway"));
}

// The cursor is filled first, so there are records a blank name could wrongly match. A blank
// answers false without a request and without an error.
TEST_F(Store, AnEmptyNameOrSkuIsInNoStoreAndNothingIsAsked)
{
    store.control("seed/v2/products", products(3));
    Owned<bcTestProducts> p(makeObject<bcTestProducts>());
    ASSERT_EQ(p->query(), 3);
    const std::vector<std::string> before = sent();
    for (const char* name : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        // The query left the cursor on a record, so the id is cleared first to show that the
        // lookup itself sets none.
        p->m_nWebPK = 0;
        EXPECT_FALSE(p->isNameInStore(QString::fromLatin1(name)));
        EXPECT_EQ(p->m_nWebPK, 0) << "no record of the store taken for it";
        EXPECT_TRUE(p->cErrorText().isEmpty());
    }
    EXPECT_EQ(sent(), before);
    EXPECT_TRUE(p->isNameInStore("SKU2")) << p->cErrorText().toStdString();
    EXPECT_EQ(p->m_nWebPK, 2);
}

// Runs the v3 path through lookup, paging, add and the add after a failed update. The seeded
// brands are numbered 1 to 120, so the next one made is 121.
TEST_F(Store, V3BrandsByIdPagesAndBlankMembers)
{
    json brands = json::array();
    for (int i = 1; i <= 120; ++i) brands.push_back({{"name", "Brand " + std::to_string(i)}, {"page_title", "t"}});
    store.control("seed/v3/catalog/brands", brands);
    Owned<bcTestBrands> b(makeObject<bcTestBrands>());
    EXPECT_TRUE(b->isIDInStore(Value(int64_t(7))));
    EXPECT_EQ(b->m_nWebPK, 7);
    EXPECT_EQ(b->query(), 120);
    const std::string v3 = "/stores/fakestore/v3/";
    EXPECT_EQ(sent(), (std::vector<std::string>{"GET " + v3 + "catalog/brands/7", "GET " + v3 + "catalog/brands?limit=50",
                                                "GET " + v3 + "catalog/brands?limit=50&page=2",
                                                "GET " + v3 + "catalog/brands?limit=50&page=3"}));

    // With this set, empty texts are left out of the body: the page title is blank, so the name
    // goes alone.
    b->m_lNoBlanks = true;
    b->new_();
    auto rec = bk::Record::make();
    rec->set("name", Value("Acme"));
    rec->set("pageTitle", Value(""));
    b->setRecord(rec);
    ASSERT_TRUE(b->save()) << b->cErrorText().toStdString();
    EXPECT_EQ(json::parse(store.requests().back()["body"].get<std::string>()), json({{"name", "Acme"}}));
    EXPECT_EQ(b->m_nWebPK, 121);

    // An update of a brand the store no longer has is added anew.
    b->insert(rec);
    // No brand has id 500, so the store answers the update with 404 and the add follows.
    b->replace("webPK", Value(int64_t(500)));
    b->replace("name", Value("Zeta"));
    ASSERT_TRUE(b->save()) << b->cErrorText().toStdString();
    EXPECT_EQ(sent().end()[-2], "PUT " + v3 + "catalog/brands/500");
    EXPECT_EQ(sent().back(), "POST " + v3 + "catalog/brands");

    // A second "Zeta" is refused once, with the store's reason.
    const size_t before = sent().size();
    b->new_();
    b->setRecord(rec);
    EXPECT_FALSE(b->save());
    EXPECT_EQ(b->cErrorText(), "409: Brand name already exists (Brand name already exists)");
    // One more request than before: the name conflict is not retried.
    EXPECT_EQ(sent().size(), before + 1);
    EXPECT_TRUE(b->m_lRequestFailed);
}

} // namespace
