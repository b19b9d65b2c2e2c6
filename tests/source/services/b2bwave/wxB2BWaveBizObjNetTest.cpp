/*
 * Drives the product, brand, category and order clients against the fake store and checks both
 * ends: the object's return values, row state and error text, and the requests the store logged. A
 * test first seeds records or plants a fault, then calls query, save, delete_ or isInStore. The
 * log grows through a whole test, so checks look at its last entry or compare with a size taken
 * earlier. The image masking test is a plain function test and needs no store.
 */
#include "B2BWaveTestSupport.h"
#include "bkRest.h"
#include "wxB2BWaveBrand.h"
#include "wxB2BWaveCategory.h"
#include "wxB2BWaveOrder.h"
#include "wxB2BWaveProduct.h"

using namespace wavetest;
using bk::Value;

namespace {

// Codes and names count from 1, so products(2) gives SKU1 and SKU2; 0 gives an empty array, not
// null.
nlohmann::json products(int n)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= n; ++i) list.push_back({{"code", "SKU" + std::to_string(i)}, {"name", "Item " + std::to_string(i)}});
    return list;
}

TEST_F(WaveFake, QueriesReadEveryPageOrOneRequestWhenAnIdArgumentIsGiven)
{
    // 500 is exactly two pages of 250. A full second page does not show that it is the last, so
    // the first case expects a third request that adds no rows.
    control("seed/products", products(500));
    control("seed/brands", {{{"name", "Acme"}}, {{"name", "Zenith"}}});
    control("seed/orders", {{{"submitted_at", "2024-03-05T10:00:00Z"}}, {{"submitted_at", "2024-03-06T10:00:00Z"}}});
    enum Kind { Product, Brand, Order };
    // withId chooses between query(false) and query(false, id). An id of 0 or "" is therefore not
    // the same as no id: it ends the read after the first page, 250 rows instead of 500.
    struct Case { const char* name; Kind kind; bool withId; Value id; int rows; std::vector<std::string> lines; };
    const std::string paging = "?paginated=1&per_page=250&page=";
    const Case cases[] = {
        {"every page", Product, false, Value(), 500,
         {"GET products" + paging + "1", "GET products" + paging + "2", "GET products" + paging + "3"}},
        {"an id of 0 reads one page", Product, true, Value(0), 250, {"GET products" + paging + "1"}},
        {"an empty id too", Product, true, Value(""), 250, {"GET products" + paging + "1"}},
        {"by id", Product, true, Value(7), 1, {"GET products/7" + paging + "1"}},
        {"brands have no read by id", Brand, true, Value(2), 2, {"GET brands"}},
        {"an order by its own parameter", Order, true, Value(2), 1, {"GET orders?id_eq=2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fake, so the log still holds the requests of the earlier ones; this
        // count is what gets cut off the front below.
        const size_t before = requests().size();
        int rows = 0;
        // Generic because the three clients are different types. An ASSERT inside leaves just the
        // lambda; rows then stays 0, which no case expects, so the check after it fails too.
        const auto run = [&](auto obj) {
            ASSERT_TRUE(obj);
            rows = c.withId ? obj->query(false, c.id) : obj->query(false);
            EXPECT_FALSE(obj->m_lRequestFailed);
            EXPECT_EQ(obj->m_nQueryID, 0);
        };
        if (c.kind == Product) run(make<wxB2BWaveProduct>());
        if (c.kind == Brand) run(make<wxB2BWaveBrand>());
        if (c.kind == Order) run(make<wxB2BWaveOrder>());
        EXPECT_EQ(rows, c.rows);
        std::vector<std::string> lines = requestLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(before));
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(WaveFake, AFailedPageAnswersMinusOneAndMarksTheRequestFailed)
{
    // 300 products make a page of 250 and one of 50, and the fault hits the second. The ampersand
    // in its path matters: "page=2" alone also occurs in per_page=250, which is part of the first
    // request.
    control("seed/products", products(300));
    control("faults", {{{"method", "GET"}, {"path", "&page=2"}, {"status", 500}, {"kind", "empty"}}});
    auto p = make<wxB2BWaveProduct>();
    EXPECT_EQ(p->query(false), -1);
    EXPECT_TRUE(p->m_lRequestFailed);
    // What the first page brought stays.
    EXPECT_EQ(p->reccount(), 250);
    EXPECT_EQ(p->cErrorText().toStdString(), "Response code:\t500\r\nResponse text:\r\n");
}

TEST_F(WaveFake, ErrorAnswersBecomeTheErrorText)
{
    struct Case { const char* name; nlohmann::json fault; const char* text; };
    // The expected texts fix these rules: of several messages the first is shown, a status member
    // in the answer comes before the error, an empty object falls back to the HTTP reason phrase,
    // an empty body leaves the text after the heading blank, and an HTML page is passed on as it
    // came.
    const Case cases[] = {
        {"error with messages", {{"status", 422}, {"body", {{"error", "Invalid"}, {"messages", {"Name is blank", "Code is taken"}}}}},
         "Error:\tInvalid\r\nMessages: Name is blank"},
        {"status first", {{"status", 404}, {"body", {{"status", "404"}, {"error", "Not found"}}}},
         "Status:\t404\r\nError: Not found"},
        {"the empty object", {{"status", 422}, {"body", nlohmann::json::object()}},
         "Response code:\t422\r\nResponse text:\r\nUnprocessable Entity"},
        {"an empty answer", {{"status", 503}, {"kind", "empty"}}, "Response code:\t503\r\nResponse text:\r\n"},
        {"an HTML page", {{"status", 502}, {"kind", "html"}, {"body", "<html><body>Bad gateway</body></html>"}},
         "<html><body>Bad gateway</body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json fault = c.fault;
        fault["method"] = "POST";
        fault["path"] = "categories";
        // The explicit array keeps the list around the single fault; with bare braces the JSON
        // library may take it as a copy of the object instead.
        control("faults", nlohmann::json::array({fault}));
        // A new object for each case, so no error text or flag of the case before can satisfy the
        // checks.
        auto cat = make<wxB2BWaveCategory>();
        cat->new_();
        cat->replace(QStringLiteral("name"), Value("Tools"));
        EXPECT_FALSE(cat->save());
        EXPECT_EQ(cat->cErrorText().toStdString(), c.text);
        EXPECT_TRUE(cat->m_lRequestFailed);
        // A refused add leaves the web key at 0, yet the object is no longer in add mode.
        EXPECT_EQ(cat->m_nWebPK, 0);
        EXPECT_FALSE(cat->lAdd());
    }
}

TEST_F(WaveFake, SaveSendsTheEnvelopeWithoutIdAndTakesTheStoreIdFromTheAnswer)
{
    auto cat = make<wxB2BWaveCategory>();
    cat->new_();
    cat->replace(QStringLiteral("name"), Value("Tools"));
    // A parent key of 0 stands for no parent and has to go out as null, not as the number 0.
    cat->replace(QStringLiteral("webFKParent"), Value(0));
    ASSERT_TRUE(cat->save()) << cat->cErrorText().toStdString();
    EXPECT_EQ(cat->m_nWebPK, 1);
    EXPECT_FALSE(cat->lAdd());
    EXPECT_EQ(cat->m_cVerb, "POST");
    auto sent = requests().back();
    EXPECT_EQ(sent["path"], "/shop-1/api/categories");
    auto body = nlohmann::json::parse(sent["body"].get<std::string>());
    // The body is one object under the resource's name, {"category": {...}}, with nothing beside
    // it.
    ASSERT_EQ(body.size(), 1u);
    EXPECT_FALSE(body["category"].contains("id"));
    EXPECT_TRUE(body["category"]["parent_id"].is_null()); // a top-level category
    EXPECT_EQ(body["category"]["name"], "Tools");
    EXPECT_EQ(sent["headers"]["Authorization"], std::string("Bearer ") + kKey);
    EXPECT_EQ(sent["headers"]["Content-Type"], "application/json");

    // The row now holds the store's id: the next save updates it.
    cat->replace(QStringLiteral("name"), Value("Hand tools"));
    // Same object and row, without a new query: the id taken from the first answer is what turns
    // this save from POST into PATCH.
    ASSERT_TRUE(cat->save()) << cat->cErrorText().toStdString();
    EXPECT_EQ(cat->m_cVerb, "PATCH");
    sent = requests().back();
    EXPECT_EQ(sent["method"], "PATCH");
    EXPECT_EQ(sent["path"], "/shop-1/api/categories/1");
    // The id of an update travels in the URL, categories/1, and not in the body.
    EXPECT_FALSE(nlohmann::json::parse(sent["body"].get<std::string>())["category"].contains("id"));
    EXPECT_EQ(control("records/categories")[0]["name"], "Hand tools");
    const auto files = xmlFiles();
    ASSERT_TRUE(files.count("B2BWaveCategoryUpdateRequest.json"));
    // The search is pinned to position 0, so the file must begin with the URL line, the verb line,
    // a blank line and then the JSON body.
    EXPECT_EQ(files.at("B2BWaveCategoryUpdateRequest.json").rfind("URL: " + cat->m_cRequestURL.toStdString() +
                                                                     "\r\nVerb: PATCH\r\n\r\n{", 0),
              0u);
    EXPECT_EQ(files.at("B2BWaveCategoryUpdateResponse.json").rfind("HTTP result is 200: OK\r\n", 0), 0u);
}

TEST_F(WaveFake, DeleteCountsOnly204AndSendsNothingWithoutAStoreId)
{
    control("seed/categories", {{{"name", "A"}}, {{"name", "B"}}});
    auto cat = make<wxB2BWaveCategory>();
    ASSERT_EQ(cat->query(false), 2);
    EXPECT_TRUE(cat->delete_()) << cat->cErrorText().toStdString();
    // After the query the current row is the first one, so delete_ sends id 1 and then drops that
    // row from the cursor as well.
    EXPECT_EQ(requestLines().back(), "DELETE categories/1");
    EXPECT_EQ(cat->countFor(QString()), 1);
    EXPECT_EQ(control("records/categories").size(), 1u);
    EXPECT_TRUE(xmlFiles().count("B2BWaveCategoryDeleteResponse.txt"));

    // A 200 with a body would pass for success elsewhere, but here it counts as a failed delete:
    // the row stays and an error text is set.
    control("faults", {{{"method", "DELETE"}, {"path", "categories/2"}, {"status", 200}, {"body", {{"id", 2}}}}});
    // Moves to the row that is left, B with id 2, which is the path the fault waits for.
    cat->goTop();
    EXPECT_FALSE(cat->delete_());
    EXPECT_EQ(cat->countFor(QString()), 1);
    EXPECT_FALSE(cat->cErrorText().isEmpty());

    const size_t before = requests().size();
    // A new row has no store id yet, so delete_ fails with the not-found flag and the log does not
    // grow.
    cat->new_();
    EXPECT_FALSE(cat->delete_());
    EXPECT_TRUE(cat->m_lDeleteNotFound);
    EXPECT_EQ(requests().size(), before);
}

TEST_F(WaveFake, ExistenceByIdReadsOrPatchesAndLeavesTheWebKeyWhenNotFound)
{
    control("seed/categories", {{{"name", "A"}}});
    control("seed/brands", {{{"name", "Acme"}}});
    // 77 is put in the web key before each call. Seeing it again afterwards proves that a miss did
    // not touch the key, which a starting value of 0 could not show.
    struct Case { const char* name; bool brand; Value id; bool found; qlonglong webPK; const char* line; };
    const Case cases[] = {
        {"category found", false, Value(1), true, 1, "GET categories/1"},
        {"category missing", false, Value(9), false, 77, "GET categories/9"},
        {"brand found by an update of nothing", true, Value(1), true, 1, "PATCH brands/1"},
        {"brand missing", true, Value(9), false, 77, "PATCH brands/9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = false;
        qlonglong webPK = 0;
        if (c.brand) {
            auto b = make<wxB2BWaveBrand>();
            b->m_nWebPK = 77;
            found = b->isInStore(c.id);
            webPK = b->m_nWebPK;
        } else {
            auto b = make<wxB2BWaveCategory>();
            b->m_nWebPK = 77;
            found = b->isInStore(c.id);
            webPK = b->m_nWebPK;
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(webPK, c.webPK);
        EXPECT_EQ(requestLines().back(), c.line);
    }
    // Reads the last request, so it depends on the missing brand being the last case. The PATCH
    // holds just the id and changes no other member, which lets it serve as an existence check.
    EXPECT_EQ(nlohmann::json::parse(requests().back()["body"].get<std::string>()),
              nlohmann::json({{"brand", {{"id", 9}}}}));
    const size_t before = requests().size();
    auto cat = make<wxB2BWaveCategory>();
    // A name is no id, and 0 is no stored id: both are turned down before a request is made.
    EXPECT_FALSE(cat->isInStore(Value("Tools")));
    EXPECT_FALSE(cat->isIDInStore(Value(0)));
    EXPECT_EQ(cat->cErrorText(), "No ID specified.");
    EXPECT_EQ(requests().size(), before);
}

TEST_F(WaveFake, ASubdomainThatIsNoHostLabelSendsNothing)
{
    // Put into the URL pattern, these values would change its shape: a slash adds a path segment
    // and a # makes the rest a fragment. Reading, saving and the existence check all have to stop
    // with the same text.
    for (const char* sub : {"a/b", "evil.example#", "", "a b"}) {
        SCOPED_TRACE(sub);
        host.setWebAppSetting(QStringLiteral("cSubdomain"), QString::fromLatin1(sub));
        auto cat = make<wxB2BWaveCategory>();
        const QString why = QStringLiteral("The B2B Wave subdomain may hold only letters, digits and hyphens.");
        EXPECT_EQ(cat->query(false), -1);
        EXPECT_EQ(cat->cErrorText(), why);
        cat->new_();
        cat->replace(QStringLiteral("name"), Value("Tools"));
        EXPECT_FALSE(cat->save());
        EXPECT_EQ(cat->cErrorText(), why);
        EXPECT_FALSE(cat->isInStore(Value(1)));
        EXPECT_EQ(cat->cErrorText(), why);
    }
    // Checked once after the loop, so it covers all the calls of all four values.
    EXPECT_TRUE(requests().empty());
}

TEST_F(WaveFake, OneConnectionPerObjectAndTheKeyInNoFileTraceOrText)
{
    // 260 rows need a second page, so the product object sends several requests before its save.
    control("seed/products", products(260));
    control("seed/categories", {{{"name", "A"}}});
    {
        auto p = make<wxB2BWaveProduct>();
        ASSERT_EQ(p->query(false), 260);
        p->goTop();
        p->replace(QStringLiteral("name"), Value("Renamed"));
        ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
        auto c = make<wxB2BWaveCategory>();
        ASSERT_EQ(c->query(false), 1);
        EXPECT_TRUE(c->isInStore(Value(1)));
        // A refused key is the answer most likely to bring the key into an error text, so a 401 is
        // among the texts searched below.
        control("faults", {{{"method", "GET"}, {"path", "categories/2"}, {"status", 401},
                            {"body", {{"error", "Bad key"}}}}});
        EXPECT_FALSE(c->isInStore(Value(2)));
        for (const QString& text : {p->m_cRequest, p->m_cResponse, p->cErrorText(), c->m_cRequest, c->cErrorText()})
            EXPECT_FALSE(text.contains(QString::fromLatin1(kKey)));
    }
    // Each object sent at least three requests, yet the fake counts two connections under the key:
    // one per object, kept open between its calls.
    EXPECT_EQ(control("connections"), nlohmann::json({{kKey, 2}}));
    for (const auto& [name, text] : xmlFiles()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(text.find(kKey), std::string::npos);
    }
    for (const QString& line : host.traces) EXPECT_FALSE(line.contains(QString::fromLatin1(kKey)));
}

TEST(WaveImages, ImageValuesAreMaskedOnlyWhenEveryOccurrenceIsSuchAMember)
{
    struct Case { const char* name; const char* in; const char* out; };
    // Masking is all or nothing. In the third case image_data_url also contains the name, so the
    // two real members keep AA and BB; in the fourth the word inside a note has the same effect.
    // Where masking applies, the spacing around the value is kept.
    const Case cases[] = {
        {"two members", R"({"a": {"image_data": "AAAA"}, "b": [{"image_data":"BBBB"}]})",
         R"({"a": {"image_data": "<base64>"}, "b": [{"image_data":"<base64>"}]})"},
        {"an empty value stays empty", R"({"image_data": "", "x": 1})", R"({"image_data": "", "x": 1})"},
        {"a third, longer name", R"({"image_data": "AA", "image_data_url": "u", "image_data": "BB"})",
         R"({"image_data": "AA", "image_data_url": "u", "image_data": "BB"})"},
        {"the word inside a value", R"({"image_data": "AA", "note": "no image_data here"})",
         R"({"image_data": "AA", "note": "no image_data here"})"},
        {"none", R"({"name": "x"})", R"({"name": "x"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wxB2BWaveBizObj::stripImageData(QString::fromUtf8(c.in)).toStdString(), c.out);
    }
}

TEST_F(WaveFake, ABrandWithALogoIsMaskedInTheRequestTextOnly)
{
    auto b = make<wxB2BWaveBrand>();
    b->new_();
    b->replace(QStringLiteral("name"), Value("Acme"));
    b->replace(QStringLiteral("logo"), Value("acme.jpg"));
    b->replace(QStringLiteral("logoType"), Value("image/jpeg"));
    b->replace(QStringLiteral("logoData"), Value("QUJDRA=="));
    ASSERT_TRUE(b->save()) << b->cErrorText().toStdString();
    // The mask belongs to the text kept in m_cRequest. The body sent to the store and the request
    // file in the XML folder both carry the full image data, as the next checks show.
    EXPECT_TRUE(b->m_cRequest.contains(QLatin1String("\"image_data\": \"<base64>\"")));
    EXPECT_FALSE(b->m_cRequest.contains(QLatin1String("QUJDRA==")));
    EXPECT_NE(requests().back()["body"].get<std::string>().find("QUJDRA=="), std::string::npos);
    EXPECT_NE(xmlFiles().at("B2BWaveBrandAddRequest.json").find("QUJDRA=="), std::string::npos);

    // Without a new logo no image member goes.
    auto plain = make<wxB2BWaveBrand>();
    plain->new_();
    plain->replace(QStringLiteral("name"), Value("Zenith"));
    ASSERT_TRUE(plain->save());
    const auto body = nlohmann::json::parse(requests().back()["body"].get<std::string>())["brand"];
    EXPECT_FALSE(body.contains("image_data"));
    EXPECT_FALSE(body.contains("image_file_name"));
    EXPECT_FALSE(body.contains("image_content_type"));
    // The test never sets active, so a new brand goes out as active by default.
    EXPECT_EQ(body["active"], true);
}

} // namespace
