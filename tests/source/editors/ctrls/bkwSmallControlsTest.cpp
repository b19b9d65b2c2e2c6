// The buttons and small controls against a product host: the audit log of
// the record, the view-online link rules, the image preview's file rule,
// the display expression and the plus sign's action.

#include "host/HostTestSupport.h"

#include "ControlKit.h"
#include "bkObjectFactory.h"
#include "bkWaitMessage.h"
#include "bkwSmallControls.h"

#include <QFile>

using namespace editorstest;
using bk::Value;

namespace {

// What the audit-log viewer and the image preview were started with.
struct Opened {
    static inline QVariantList values;
    static inline QString file;
    static inline int shown = 0;
};

// Serves as both the audit-log viewer and the image preview. The file name arrives through the
// cImageFile property and is copied to Opened only by show, so a preview that is prepared but not
// shown leaves no trace.
class StandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cImageFile MEMBER m_file)
public:
    Q_INVOKABLE void show(int) { ++Opened::shown; Opened::file = m_file; }
    QString m_file;
};

class SmallControls : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The one second of "Invalid URL" passes at once.
        bk::ui::setPauseScale(0);
        Opened::values.clear();
        Opened::file.clear();
        Opened::shown = 0;
        // Under the class the lookup names for the viewer's key: the real one is
        // the forms library's, which these tests do not link.
        bkObjectFactory::registerClass(QStringLiteral("bkwAuditLogViewer"), [](const QVariantList& v) -> QObject* {
            // These are the creation arguments the button passes; the audit-log test expects the
            // table name and then the record's key.
            Opened::values = v;
            return new StandIn;
        });
        bkObjectFactory::registerClass(QStringLiteral("bkwImagePreview"), [](const QVariantList&) -> QObject* { return new StandIn; });
        // The opener belongs to the class, not to one button, and captures this fixture.
        bkwViewOnlineButton::setOpener([this](const QString& link) { links << link; });
        oWebApp->set("cStorefrontURL", Value("https://shop.example"));
    }
    void TearDown() override
    {
        // Has to be reset while the fixture still exists: a link opened later would otherwise be
        // added to the list of a destroyed object.
        bkwViewOnlineButton::setOpener({});
        bk::ui::setPauseScale(1);
        HostTest::TearDown();
    }
    QStringList links;
};

} // namespace

TEST_F(SmallControls, AuditLogOpensTheRecordsRows)
{
    product(11);
    auto h = host(11);
    auto* button = new cmdAuditLog(h->bkPage2);
    press(button);
    EXPECT_EQ(Opened::shown, 1);
    // An ASSERT, because the next lines index the list and must not run on a shorter one.
    ASSERT_EQ(Opened::values.size(), 2);
    EXPECT_EQ(Opened::values[0].toString(), QStringLiteral("product"));
    EXPECT_EQ(Opened::values[1].toLongLong(), 11);
}

TEST_F(SmallControls, ViewOnlineLinksTheStoreFrontAndRefusesOtherSchemes)
{
    // A path is joined to the store front with exactly one slash, whether or not it starts with
    // one. A full http or https address is taken as it stands, the scheme in either case. Trailing
    // blanks are dropped, and a different scheme is refused.
    const struct {
        const char* url;
        const char* link; // empty: nothing opened
    } cases[] = {
        {"shoes/red-shoe/", "https://shop.example/shoes/red-shoe/"},
        {"/red-shoe/   ", "https://shop.example/red-shoe/"},
        {"HTTPS://Other.example/x", "HTTPS://Other.example/x"},
        {"http://plain.example/", "http://plain.example/"},
        {"ftp://files.example/a", ""},
    };
    int64_t pk = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        links.clear();
        // Each case has a product of its own, 21 to 25, so a changed record could not affect the
        // next case.
        product(++pk, {"url"}, {Value(c.url)});
        auto h = host(pk);
        auto* button = new bkwViewOnlineButton(h->bkPage2);
        ASSERT_TRUE(button->init());
        button->refresh();
        EXPECT_FALSE(button->isHidden());
        // Holds for the ftp address too: the scheme is judged on opening, not on refresh.
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->viewOnline(), *c.link != 0);
        EXPECT_EQ(links, *c.link ? QStringList{QString::fromLatin1(c.link)} : QStringList());
        if (!*c.link) EXPECT_EQ(h->oWait->text(), QStringLiteral("Invalid URL"));
        EXPECT_EQ(text(*h, "bkproduct", "url"), QString::fromLatin1(c.url).trimmed()) << "the record is never changed";
        EXPECT_EQ(bk::editors::trimmedText(stored("product", "url", pk)), QString::fromLatin1(c.url).trimmed());
    }
}

TEST_F(SmallControls, ViewOnlineWithoutAnAddress)
{
    product(30, {"url"}, {Value("")});
    auto h = host(30);
    auto* button = new bkwViewOnlineButton(h->bkPage2);
    ASSERT_TRUE(button->init());
    button->refresh();
    EXPECT_FALSE(button->isHidden());
    // An empty url leaves the button visible but disabled, while a table with no such field, as
    // below, hides it already at init.
    EXPECT_FALSE(button->isEnabled()) << "no URL";
    row("status", {"pk", "name"}, {Value(int64_t(1)), Value("Open")});
    auto brands = host(1, QStringLiteral("Status"));
    auto* none = new bkwViewOnlineButton(brands->bkPage2);
    ASSERT_TRUE(none->init());
    EXPECT_TRUE(none->isHidden()) << "a table without a url field";
}

TEST_F(SmallControls, ImageBoxPreviewsByThePhotoTablesRule)
{
    const QString folder = QString::fromStdString(dir.file("images/"));
    QDir().mkpath(folder);
    oApp->set("cSourceImagesFolder", Value(folder.toStdString()));
    const QString bare = folder + QStringLiteral("shoe.jpg");
    const QString elsewhere = QString::fromStdString(dir.file("other/boot.jpg"));
    QDir().mkpath(QFileInfo(elsewhere).path());
    for (const QString& f : {bare, elsewhere}) {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A bare name is looked up in the source images folder, and a full path is used as it is. A
    // missing file or an empty text opens nothing.
    const struct {
        QString value, previewed;
    } cases[] = {{QStringLiteral("shoe.jpg"), bare}, {elsewhere, elsewhere}, {QStringLiteral("missing.jpg"), {}}, {QString(), {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        Opened::file.clear();
        Opened::shown = 0;
        bkwImageTextBox box;
        EXPECT_TRUE(box.isReadOnly());
        EXPECT_EQ(box.toolTip(), QStringLiteral("Double-click for preview"));
        box.setText(c.value);
        box.preview();
        EXPECT_EQ(Opened::shown, c.previewed.isEmpty() ? 0 : 1);
        EXPECT_EQ(Opened::file, c.previewed);
    }
}

TEST_F(SmallControls, LinkBoxEvaluatesItsExpressionAtEveryRefresh)
{
    product(40, {"sku", "upc"}, {Value("SH-1"), Value("0123")});
    auto h = host(40);
    auto* box = new bkwLinkTextBox(h->bkPage2);
    // The names refer to the host's cursors. The test gives no product name, so "Red shoe" comes
    // from the product helper.
    box->setProperty("cDisplayExpression",
                     QStringLiteral("'SKU/UPC: ' + ALLTRIM(bkproduct.sku) + '/' + ALLTRIM(bkproduct.upc) + ' - ' + ALLTRIM(bkproduct.name)"));
    box->refresh();
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->text(), QStringLiteral("SKU/UPC: SH-1/0123 - Red shoe"));
    // Changes the open cursor and not the store; the next refresh has to evaluate the expression
    // again to show SH-2.
    h->privateSession()->find("bkproduct")->replace("sku", Value("SH-2"));
    box->refresh();
    EXPECT_EQ(box->text(), QStringLiteral("SKU/UPC: SH-2/0123 - Red shoe"));
}

TEST_F(SmallControls, PlusSignRunsTheHostsActionOrSaysThereIsNone)
{
    bkwLblPlusSign plus;
    EXPECT_EQ(plus.text(), QStringLiteral("+"));
    plus.click();
    EXPECT_EQ(services.messages, QStringList{QStringLiteral("No action specified")});
    int ran = 0;
    // Once an action is set it replaces the message, so the count of messages stays at 1.
    plus.onAction = [&] { ++ran; };
    plus.click();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(services.messages.size(), 1) << "the host's action instead";
}

#include "bkwSmallControlsTest.moc"
