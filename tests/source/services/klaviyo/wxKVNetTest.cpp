// The Klaviyo clients against the fake account: lists and persons read and
// updated with the key as api_key, the key kept out of every copy, trace and
// kept address, refused operations, list deletes, and Klaviyo.json.

#include "../ServiceFakeSupport.h"
#include "SecretBox.h"
#include "webtext.h"
#include "wxKVList.h"
#include "wxKVPerson.h"

using namespace servicetest;
using bk::Value;

namespace {

class KlaviyoFake : public ServiceFake {
protected:
    KlaviyoFake() : ServiceFake("klaviyo_fake.py", "WEXMORA_KLAVIYO_API_URL", "Klaviyo.json", kKey) {}
    void SetUp() override
    {
        ServiceFake::SetUp();
        writeOptions({{"cAPIKey", kKey}});
        control("seed/lists", {{{"list_id", "L1"}, {"list_name", "News"}}, {{"list_id", "L2"}, {"list_name", "VIP"}}});
        control("seed/persons", {{{"id", "P7"}, {"$email", "ada@shop.test"}, {"$first_name", "Ada"}}});
    }
    std::vector<std::string> requestLines()
    {
        std::vector<std::string> out;
        for (const auto& r : requests()) out.push_back(r["method"].get<std::string>() + " " + r["path"].get<std::string>());
        return out;
    }
    // Characters an address gives a meaning to, so that encoding shows.
    static inline const QString kKey = QStringLiteral("pk_9f&x=2+k");
};

} // namespace

TEST_F(KlaviyoFake, TheKeyReachesTheServiceAndNoCopyTraceOrKeptAddress)
{
    auto lists = make<wxKVList>();
    ASSERT_TRUE(lists);
    EXPECT_EQ(lists->cPackage(), QStringLiteral("V2/"));
    ASSERT_EQ(lists->query(), 2);
    EXPECT_EQ(lists->nFilterCount(), 2);
    EXPECT_EQ(field(lists.p, "listName"), "News");
    lists->goTop();
    auto row = lists->getRecord();
    row->set("listName", Value("Newsletter"));
    row->set("id", Value("L1"));
    EXPECT_TRUE(lists->save(row));
    EXPECT_EQ(control("records/lists")[0]["list_name"], "Newsletter");

    auto persons = make<wxKVPerson>();
    ASSERT_EQ(persons->query(QStringLiteral("P7"), false), 1);
    EXPECT_EQ(field(persons.p, "email"), "ada@shop.test");

    EXPECT_FALSE(lists->deleteList(QStringLiteral("L9")));

    const std::vector<std::string> expected = {"GET /api/V2/lists", "PUT /api/V2/lists/L1", "GET /api/v1/person/P7",
                                               "DELETE /api/list/L9"};
    EXPECT_EQ(requestLines(), expected);
    for (const auto& r : requests()) EXPECT_EQ(r["query"].value("api_key", ""), kKey.toStdString()) << r["path"];

    const std::string plain = kKey.toStdString();
    const std::string encoded = bk::webapi::urlencode(plain);
    const auto files = xmlFiles();
    for (const char* name : {"KlaviyoQueryRequestURL.txt", "KlaviyoUpdateRequest.json", "DeleteRequest.txt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(files.count(name));
        EXPECT_NE(files.at(name).find("api_key=********"), std::string::npos) << files.at(name);
    }
    for (const auto& [name, text] : files) {
        EXPECT_EQ(text.find(plain), std::string::npos) << name;
        EXPECT_EQ(text.find(encoded), std::string::npos) << name;
    }
    EXPECT_FALSE(host.traces.isEmpty());
    for (const QString& line : host.traces) {
        EXPECT_FALSE(line.contains(kKey)) << line.toStdString();
        EXPECT_FALSE(line.contains(QString::fromStdString(encoded))) << line.toStdString();
    }
    for (const QString& kept : {lists->m_cRequestURL, persons->m_cRequestURL, lists->cErrorText(), lists->m_cRequest}) {
        EXPECT_FALSE(kept.contains(kKey)) << kept.toStdString();
        EXPECT_FALSE(kept.contains(QString::fromStdString(encoded))) << kept.toStdString();
    }
}

TEST_F(KlaviyoFake, ListDeletesAnswerByStatusAndRefusedOperationsSendNothing)
{
    struct Case {
        const char* name;
        QString id;
        bool ok;
        bool notFound;
        const char* error;
        const char* sent;
    };
    const Case cases[] = {
        {"a list deleted", QStringLiteral("L2"), true, false, "", "DELETE /api/list/L2"},
        {"a missing list", QStringLiteral("L9"), false, true, "Delete failed: endpoint not found.", "DELETE /api/list/L9"},
        {"no id deletes nothing", QString(), false, false, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        control("reset", nlohmann::json::object());
        control("seed/lists", {{{"list_id", "L2"}, {"list_name", "VIP"}}});
        auto lists = make<wxKVList>();
        EXPECT_EQ(lists->deleteList(c.id), c.ok);
        EXPECT_EQ(lists->m_lDeleteNotFound, c.notFound);
        EXPECT_EQ(lists->cErrorText().toStdString(), c.error);
        EXPECT_EQ(lists->cEndPoint(), QStringLiteral("list"));
        std::vector<std::string> deletes;
        for (const auto& line : requestLines())
            if (line.rfind("DELETE", 0) == 0) deletes.push_back(line);
        EXPECT_EQ(deletes, c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{});
        if (c.ok) EXPECT_TRUE(control("records/lists").empty());
    }

    control("reset", nlohmann::json::object());
    auto person = make<wxKVPerson>();
    EXPECT_FALSE(person->deleteList(QStringLiteral("P7"))) << "persons are not deleted";
    auto lists = make<wxKVList>();
    lists->lAdd_assign(true);
    EXPECT_FALSE(lists->save(bk::Record::make())) << "lists are not added";
    EXPECT_TRUE(lists->cErrorText().isEmpty());
    EXPECT_TRUE(requests().empty());
}

TEST_F(KlaviyoFake, TheOptionsFileIsWrittenWhenMissingAndTheKeyKeptSealed)
{
    QFile::remove(optionsPath());
    {
        auto lists = make<wxKVList>();
        EXPECT_TRUE(lists->m_cAPIKey.isEmpty());
    }
    const nlohmann::json first = readOptions();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(member(first, "cAPIKey"), "");

    writeOptions({{"cAPIKey", kKey}});
    {
        auto lists = make<wxKVList>();
        EXPECT_EQ(lists->m_cAPIKey, kKey);
    }
    const QString stored = QString::fromStdString(member(readOptions(), "cAPIKey").get<std::string>());
    EXPECT_TRUE(bk::SecretBox::isSealed(stored)) << stored.toStdString();
    auto again = make<wxKVPerson>();
    EXPECT_EQ(again->m_cAPIKey, kKey);
    EXPECT_EQ(again->query(QStringLiteral("P7"), false), 1) << "the sealed key opens and is taken";
}
