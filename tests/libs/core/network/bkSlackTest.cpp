/*
 * Checks the JSON that bkSlack builds, first as plain text and then as posted to a local fake web
 * server. Text, pretext, channel and attachments are collected on the object, buildMessage turns
 * them into one string, and sendMessage posts it, returns the answer and clears text and
 * attachments. Whole strings are compared, so a change in member order or line ends fails the
 * tests.
 */
#include "FakeServer.h"
#include "Globals.h"
#include "bkSlack.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Stands after the username and before the channel in the expected messages.
const std::string kIcon = "\"icon_url\":\"https://www.wexmora.com/imagehost/WexmoraHead_256x256.png\"";

TEST(SlackMessage, MembersByCase)
{
    struct Case {
        const char* label;
        const char* channel;
        const char* pretext;
        std::string json;
    };
    // An empty channel or pretext is left out, not sent as an empty member. A channel without "#"
    // gets one, so "bugs" becomes "#bugs", while "#ops" is not doubled.
    const Case cases[] = {
        {"plain", "", "", "{\"color\":\"#FF9866\",\"text\":\"Hi\",\"username\":\"Wexmora\"," + kIcon + "}"},
        {"channel gets #", "bugs", "",
         "{\"color\":\"#FF9866\",\"text\":\"Hi\",\"username\":\"Wexmora\"," + kIcon + ",\"channel\":\"#bugs\"}"},
        {"channel keeps #", "#ops", "Note",
         "{\"color\":\"#FF9866\",\"text\":\"Hi\",\"pretext\":\"Note\",\"username\":\"Wexmora\"," + kIcon +
             ",\"channel\":\"#ops\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        bkSlack slack;
        slack.cChannel = c.channel;
        slack.cPreText = c.pretext;
        slack.cText = "Hi";
        EXPECT_EQ(slack.buildMessage(), c.json);
    }
}

TEST(SlackMessage, OneAttachmentManyFields)
{
    bkSlack slack;
    slack.addAttachment("Number", "1105", true, std::string("Error"), std::string("#FF0000"));
    // Joins the attachment opened by the first call as a second field. Pretext and colour stay
    // those of the first call, so "ignored" and "#000000" must not show up.
    slack.addAttachment("Method", "save", false, std::string("ignored"), std::string("#000000"));
    slack.cText = "x";
    EXPECT_EQ(slack.buildMessage(),
              "{\"color\":\"#FF9866\",\"text\":\"x\",\"username\":\"Wexmora\"," + kIcon +
                  ",\"attachments\":[{\"pretext\":\"Error\",\"color\":\"#FF0000\",\"fields\":["
                  "{\"title\":\"Number\",\"value\":\"1105\",\"short\":true},"
                  "{\"title\":\"Method\",\"value\":\"save\",\"short\":false}]}]}");
}

class SlackWebhook : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_fake.start("http_fake.py", {})) << m_fake.why().toStdString();
    }
    std::string hook() const { return "http://127.0.0.1:" + std::to_string(m_fake.port()) + "/raw/services/T0/B0/x"; }
    FakeServer m_fake;
};

TEST_F(SlackWebhook, PostsExactJsonAndKeepsACopy)
{
    QTemporaryDir logs;
    auto app = bk::Record::make();
    app->set("cXMLPath", logs.path().toStdString());
    auto remote = bk::Record::make();
    remote->set("cSlackWebhookWexmora", hook());
    // Both globals have to be in place before the bkSlack below is made, as its cWebhookURL is
    // filled right after construction.
    bk::GlobalScope appScope("oApp", bk::Value(std::shared_ptr<bk::Object>(app)));
    bk::GlobalScope remoteScope("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));

    bkSlack slack;
    EXPECT_EQ(slack.cWebhookURL, hook());
    slack.cChannel = "bugs";
    // Each addText ends its line with CR LF, the last one too, so three calls give three line
    // ends.
    slack.addText("Error 1105");
    slack.addText("in save");
    slack.addText("line 12");
    slack.addAttachment("Company", "Acme", true, std::string("Details"), std::string("#FF0000"));
    const std::string expected =
        "{\"color\":\"#FF9866\",\"text\":\"Error 1105\\r\\nin save\\r\\nline 12\\r\\n\",\"username\":\"Wexmora\"," +
        kIcon + ",\"channel\":\"#bugs\",\"attachments\":[{\"pretext\":\"Details\",\"color\":\"#FF0000\",\"fields\":["
                "{\"title\":\"Company\",\"value\":\"Acme\",\"short\":true}]}]}";
    EXPECT_EQ(slack.sendMessage(), expected); // the fake answers with what it got

    // The copy goes to the folder in cXMLPath and holds the same bytes that were posted.
    QFile copy(logs.filePath("Slack.json"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll().toStdString(), expected);

    // The next notice starts empty; a given message stands alone.
    EXPECT_EQ(slack.sendMessage(), "{\"color\":\"#FF9866\",\"text\":\"\",\"username\":\"Wexmora\"," + kIcon +
                                       ",\"channel\":\"#bugs\"}");
    // Text passed to sendMessage replaces the collected text. The channel is a setting and stays
    // through all three sends.
    slack.addText("dropped");
    EXPECT_EQ(slack.sendMessage("Only this"), "{\"color\":\"#FF9866\",\"text\":\"Only this\",\"username\":\"Wexmora\"," +
                                                  kIcon + ",\"channel\":\"#bugs\"}");
}

TEST_F(SlackWebhook, FailedPostStillClearsAndWritesNoCopyWithoutApp)
{
    bkSlack slack;
    // This test sets up no globals, so the address is given by hand. The fake answers this path
    // with status 500.
    slack.cWebhookURL = "http://127.0.0.1:" + std::to_string(m_fake.port()) + "/status/500";
    slack.addText("a");
    slack.addAttachment("t", "v", false);
    // A failed post returns the status in place of the server's answer, yet clears text and
    // attachments as a successful one does, so they do not turn up in the next notice.
    EXPECT_EQ(slack.sendMessage(), "status 500");
    EXPECT_EQ(slack.cText, "");
    EXPECT_FALSE(slack.hasAttachments());
    // The path of a Slack webhook is what permits posting, so the error message must not contain
    // it.
    EXPECT_EQ(slack.getHTTP()->cErrorMsg.find("/status/500"), std::string::npos);
}

} // namespace
