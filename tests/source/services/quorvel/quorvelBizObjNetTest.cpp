// The Quorvel client against the fake service: paging by offset, the
// settings file and its sealed passwords, saves with their retries, deletes,
// and the password kept out of every copy of an address.

#include "QuorvelTestSupport.h"
#include "SecretBox.h"
#include "webtext.h"
#include "quorvelFacetValue.h"
#include "quorvelLandingPage.h"

using namespace quorveltest;
using bk::Value;

namespace {

std::vector<std::string> offsets(const nlohmann::json& log)
{
    std::vector<std::string> out;
    for (const auto& r : log) out.push_back(r["query"].value("offset", std::string("-")));
    return out;
}

// A new landing page with the fields the map sends.
bk::RecordPtr page(const char* name, bool allowIndex, int webPK = 0)
{
    return rec({{"name", Value(name)}, {"pageTitle", Value("")}, {"URL", Value("/boots")},
                {"allowIndex", Value(allowIndex)}, {"webPK", Value(int64_t(webPK))}});
}

} // namespace

TEST_F(QuorvelFake, QueriesReadPagesByOffsetUntilAShortOne)
{
    struct Case { const char* name; int records; const char* shape; std::vector<std::string> offsets; };
    const Case cases[] = {
        {"250 as arrays", 250, "array", {"1", "101", "201"}},
        {"250 as rows", 250, "rows", {"1", "101", "201"}},
        {"a full last page asks once more", 200, "array", {"1", "101", "201"}},
        {"none", 0, "array", {"1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("reset", nlohmann::json::object());
        control("shape", {{"shape", c.shape}});
        if (c.records) control("bulk/FacetValues", {{"count", c.records}, {"facet_id", 3}});
        auto values = make<quorvelFacetValue>();
        ASSERT_TRUE(values);
        EXPECT_EQ(values->query(false), c.records);
        EXPECT_EQ(values->cErrorText().toStdString(), "");
        const nlohmann::json log = requests();
        EXPECT_EQ(offsets(log), c.offsets);
        for (const auto& r : log) EXPECT_EQ(r["query"]["limit"], "100");
        if (c.records) {
            values->goTop();
            EXPECT_EQ(values->getValue("webFKFacet").toInt(), 3);
            EXPECT_EQ(values->getValue("webPK").toInt(), 1);
        }
    }
}

TEST_F(QuorvelFake, AnErrorsPageEndsTheQueryWithTheFirstErrorAndKeepsEarlierRows)
{
    control("bulk/FacetValues", {{"count", 150}});
    control("faults", {{{"method", "GET"}, {"path", "offset=101"},
                        {"body", {{"errors", {{{"type", "Database"}, {"code", 503}, {"message", "<p>Busy, <b>retry</b></p>"}},
                                              {{"type", "Other"}, {"code", 1}, {"message", "second"}}}}}}}});
    auto values = make<quorvelFacetValue>();
    EXPECT_EQ(values->query(false), 100);
    EXPECT_EQ(values->cErrorText().toStdString(), "Database: 503\r\nBusy, retry");
    EXPECT_TRUE(values->m_lSaveErrors);
}

TEST_F(QuorvelFake, UserAndPasswordArriveWholeAndOnlyTheServiceSeesThePassword)
{
    control("bulk/FacetValues", {{"count", 3}});
    auto values = make<quorvelFacetValue>();
    ASSERT_EQ(values->query(false), 3);
    auto pages = make<quorvelLandingPage>();
    pages->new_();
    ASSERT_TRUE(pages->save(page("Boots", true)));
    const nlohmann::json log = requests();
    ASSERT_EQ(log.size(), 2u);
    for (const auto& r : log) {
        EXPECT_EQ(r["query"]["user"], kUser.toStdString());
        EXPECT_EQ(r["query"]["pass"], kPass.toStdString());
        // Basic authentication for queries and saves.
        EXPECT_TRUE(r["headers"].contains("Authorization"));
    }
    const auto files = xmlFiles();
    for (const char* name : {"quorvelFacetValuesQueryRequestURL.txt", "quorvelLandingPagesAddRequest.json"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        EXPECT_NE(files.at(name).find("&pass=********"), std::string::npos) << files.at(name);
    }
    const std::string encoded = bk::webapi::urlencode(kPass.toStdString());
    for (const auto& [name, text] : files) {
        EXPECT_EQ(text.find(encoded), std::string::npos) << name;
        EXPECT_EQ(text.find(kPass.toStdString()), std::string::npos) << name;
    }
    EXPECT_FALSE(host.traces.isEmpty());
    for (const QString& line : host.traces) {
        EXPECT_FALSE(line.contains(QString::fromStdString(encoded))) << line.toStdString();
        EXPECT_FALSE(line.contains(kDevPass)) << line.toStdString();
    }
    for (const QString& kept : {values->m_cRequestURL, pages->m_cRequestURL}) {
        EXPECT_TRUE(kept.contains(QStringLiteral("&pass=********"))) << kept.toStdString();
        EXPECT_FALSE(kept.contains(QString::fromStdString(encoded)));
    }
}

TEST_F(QuorvelFake, TheSettingsFileIsWrittenWhenMissingAndKeepsPasswordsSealed)
{
    // Missing: written with the (empty) current values for an administrator to fill in.
    QFile::remove(settingsPath());
    {
        auto values = make<quorvelFacetValue>();
        ASSERT_TRUE(values);
        EXPECT_EQ(values->m_cXMLFile, settingsPath());
        EXPECT_TRUE(values->cAPIPath().isEmpty());
    }
    const std::string written = readFile(settingsPath());
    for (const char* element : {"<cAPIPath", "<cDevUser", "<cDevPass", "<cUser", "<cPass"})
        EXPECT_NE(written.find(element), std::string::npos) << element;
    EXPECT_EQ(written.find("aesgcm:"), std::string::npos) << "nothing to seal in an empty file";

    // A plain password an administrator typed is used, then found sealed;
    // elements of the administrator's own stay.
    writeSettings({{"cAPIPath", apiPath()}, {"cUser", kUser}, {"cPass", kPass}, {"cDevPass", kDevPass},
                   {"cNote", QStringLiteral("kept")}});
    {
        auto values = make<quorvelFacetValue>();
        EXPECT_EQ(values->m_cPass, kPass);
        EXPECT_EQ(values->m_cDevPass, kDevPass);
        EXPECT_TRUE(values->m_cDevUser.isEmpty()) << "a missing element leaves the default";
    }
    const std::string sealed = readFile(settingsPath());
    EXPECT_EQ(sealed.find(kPass.toHtmlEscaped().toStdString()), std::string::npos) << sealed;
    EXPECT_EQ(sealed.find(kDevPass.toStdString()), std::string::npos) << sealed;
    EXPECT_NE(sealed.find("<cPass>aesgcm:"), std::string::npos) << sealed;
    EXPECT_NE(sealed.find("<cDevPass>aesgcm:"), std::string::npos) << sealed;
    EXPECT_NE(sealed.find("<cNote>kept</cNote>"), std::string::npos) << sealed;
    EXPECT_NE(sealed.find("<cUser>shop one</cUser>"), std::string::npos) << sealed;

    // The next object opens the sealed values and leaves the file alone.
    const QDateTime stamp = QFileInfo(settingsPath()).lastModified();
    auto again = make<quorvelFacetValue>();
    EXPECT_EQ(again->m_cPass, kPass);
    EXPECT_EQ(readFile(settingsPath()), sealed);
    EXPECT_EQ(QFileInfo(settingsPath()).lastModified(), stamp);
}

TEST_F(QuorvelFake, SavesSendLogicalsAsYNAndTakeTheIdFromTheRows)
{
    auto pages = make<quorvelLandingPage>();
    ASSERT_TRUE(pages);
    struct Case { const char* name; bool allowIndex; const char* sent; };
    const Case cases[] = {{"Boots", true, "Y"}, {"Hats", false, "N"}, {"Caf\u00e9", true, "Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = requests().size();
        pages->new_();
        ASSERT_TRUE(pages->save(page(c.name, c.allowIndex))) << pages->cErrorText().toStdString();
        const nlohmann::json log = requestsFrom(before);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["method"], "POST");
        EXPECT_FALSE(log[0]["query"].contains("id"));
        const nlohmann::json body = nlohmann::json::parse(log[0]["body"].get<std::string>());
        EXPECT_EQ(body["allow_index"], c.sent);
        EXPECT_EQ(body["_name"], c.name);
        // Every character from 127 on travels as an escape sequence.
        for (unsigned char ch : log[0]["body"].get<std::string>()) EXPECT_LT(ch, 127);
        EXPECT_FALSE(body.contains("id"));
        const nlohmann::json stored = control("records/LandingPages").back();
        EXPECT_EQ(pages->m_nWebPK, stored["id"].get<int>());
        EXPECT_EQ(pages->getValue("webPK").toInt(), stored["id"].get<int>()) << "the saved row goes to the cursor";
        EXPECT_TRUE(pages->m_cRequest.startsWith(QStringLiteral("POST\r\n")));
        EXPECT_FALSE(pages->m_lRequestFailed);
        EXPECT_FALSE(pages->lAdd());
    }

    // An update goes by POST with its id and names PUT.
    const size_t before = requests().size();
    pages->insert(page("Boots", true, 1));
    ASSERT_TRUE(pages->save(page("Boots again", true, 1))) << pages->cErrorText().toStdString();
    const nlohmann::json log = requestsFrom(before);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0]["method"], "POST");
    EXPECT_EQ(log[0]["query"]["id"], "1");
    EXPECT_TRUE(pages->m_cRequest.startsWith(QStringLiteral("PUT\r\n")));
    EXPECT_EQ(control("records/LandingPages")[0]["_name"], "Boots again");
    EXPECT_EQ(pages->m_nWebPK, 1);
    EXPECT_TRUE(xmlFiles().count("quorvelLandingPagesUpdateResponse.json"));
}

TEST_F(QuorvelFake, FailedSavesSayWhyAndAreRetriedOnlyWhenThatCannotMakeASecondPage)
{
    control("seed/LandingPages", {{{"_name", "Boots"}}});
    const std::string errors = R"({"errors": [{"type": "Validation", "code": 7, "message": "url taken"}]})";
    struct Case {
        const char* name;
        bool update;
        nlohmann::json fault;
        size_t posts;
        const char* errorText; // null: the whole response
        bool savedData;
    };
    const Case cases[] = {
        {"errors answer", false, {{"method", "POST"}, {"kind", "text"}, {"body", errors}}, 1, nullptr, false},
        {"an HTML page", true, {{"method", "POST"}, {"kind", "html"}, {"body", "<HTML><body>Oops</body></HTML>"}}, 1,
         nullptr, false},
        {"rows beside errors", false,
         {{"method", "POST"}, {"kind", "text"},
          {"body", R"({"rows": [{"id": 42, "_name": "Boots"}], "errors": [{"type": "Warning", "code": 2, "message": "slow"}]})"}},
         1, nullptr, true},
        {"three empty answers to an update", true, {{"method", "POST"}, {"kind", "empty"}, {"times", 3}}, 3,
         "Empty response from Quorvel.", false},
        {"one empty answer to a create", false, {{"method", "POST"}, {"kind", "empty"}, {"times", 3}}, 1,
         "Empty response from Quorvel.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("faults", nlohmann::json::array({c.fault}));
        auto pages = make<quorvelLandingPage>();
        if (c.update) pages->insert(page("Boots", true, 1));
        else pages->new_();
        const size_t before = requests().size();
        EXPECT_FALSE(pages->save(page("Boots", true, c.update ? 1 : 0)));
        const nlohmann::json log = requestsFrom(before);
        EXPECT_EQ(log.size(), c.posts);
        EXPECT_EQ(pages->cErrorText(), c.errorText ? QString::fromLatin1(c.errorText) : pages->m_cResponse);
        EXPECT_EQ(pages->m_lSavedData, c.savedData);
        EXPECT_EQ(pages->m_lRequestFailed, !c.savedData);
        EXPECT_EQ(pages->m_nWebPK, c.savedData ? 42 : 0);
        control("reset", nlohmann::json::object());
        control("seed/LandingPages", {{{"_name", "Boots"}}});
    }
    // An empty answer to an update that comes right the second time.
    control("faults", {{{"method", "POST"}, {"kind", "empty"}, {"times", 1}}});
    auto pages = make<quorvelLandingPage>();
    pages->insert(page("Boots", true, 1));
    EXPECT_TRUE(pages->save(page("Boots", true, 1)));
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(QuorvelFake, DeletesAnswerTwoHundredOrNotFoundWithoutBasicAuthentication)
{
    control("seed/LandingPages", {{{"_name", "Boots"}}, {{"_name", "Hats"}}});
    struct Case { const char* name; int webPK; bool ok; bool notFound; const char* error; };
    const Case cases[] = {
        {"there", 2, true, false, ""},
        {"gone already", 2, false, true, "Not Found"},
        {"never linked", 0, false, true, "Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pages = make<quorvelLandingPage>();
        pages->insert(page("Hats", true, c.webPK));
        const size_t before = requests().size();
        EXPECT_EQ(pages->deleteRecord(nullptr), c.ok);
        EXPECT_EQ(pages->m_lDeleteNotFound, c.notFound);
        EXPECT_EQ(pages->cErrorText().toStdString(), c.error);
        EXPECT_EQ(pages->countFor(), c.ok ? 0 : 1) << "the cursor row goes with the page";
        const nlohmann::json log = requestsFrom(before);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0]["method"], "DELETE");
        EXPECT_EQ(log[0]["query"]["id"], std::to_string(c.webPK));
        EXPECT_FALSE(log[0]["headers"].contains("Authorization"));
        EXPECT_TRUE(pages->m_cRequestURL.contains(QStringLiteral("&pass=********&id=")));
    }
    EXPECT_EQ(control("records/LandingPages").size(), 1u);
}

TEST_F(QuorvelFake, AnAnswerGivesItsRowsUnlessItHasAName)
{
    auto values = make<quorvelFacetValue>();
    struct Case { const char* text; const char* shape; };
    const Case cases[] = {
        {R"({"rows": [{"id": 1}, {"id": 2}], "count": 2})", "Collection"},
        {R"({"rows": [{"id": 1}], "name": "Colour"})", "Empty"},
        {R"([{"id": 1}])", "Collection"},
        {R"({"errors": [{"type": "T", "code": 1, "message": "m"}]})", "Empty"},
        {"", ""},
        {"<html><body>Busy</body></html>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Value parsed = values->deserialize(c.text);
        EXPECT_EQ(parsed.isObject() && parsed.object() ? parsed.object()->className() : std::string(), c.shape);
    }
}
