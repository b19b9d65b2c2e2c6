#include "../UiTestSupport.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkSettingBinding.h"
#include "bkSpinner.h"
#include "bkTextBox.h"

#include <QDialog>
#include <QTest>

#include <memory>

using namespace bk;
using bk::ui::bindSetting;

namespace {

// A settings object with one declared property of each kind; others are
// added as dynamic properties by the tests.
class Settings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cCompanyName MEMBER cCompanyName)
    Q_PROPERTY(bool lAudit MEMBER lAudit)
    Q_PROPERTY(int nMessageTimeout MEMBER nMessageTimeout)
    Q_PROPERTY(QString cWebApp MEMBER cWebApp)
public:
    QString cCompanyName;
    bool lAudit = false;
    int nMessageTimeout = 0;
    QString cWebApp;
};

// A host window that carries its own settings object, as the options
// dialog carries its merchant-feed settings.
class Host : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oMerchantFeeds MEMBER oMerchantFeeds)
public:
    QObject* oMerchantFeeds = nullptr;
};

class SettingBinding : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        app = std::make_unique<Settings>();
        global.emplace("oApp", QObjectAdapter::wrap(app.get()));
        host.show();
        // Leaving a box is a focus change, which needs the window active.
        host.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    }
    void TearDown() override
    {
        global.reset();
        uitest::UiTest::TearDown();
    }
    // Focus into the box, type, and leave it.
    static void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<Settings> app;
    std::optional<GlobalScope> global;
    Host host;
};

TEST(SettingNames, OnlyTwoPlainIdentifiersBind)
{
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"oApp.cCompanyName", true},   {" oapp.CCOMPANYNAME ", true}, {"oApp", false},
        {"oApp.a.b", false},           {"oApp.x+1", false},           {"EVALUATE('x').y", false},
        {"oApp.c; quit", false},       {".cName", false},             {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bk::ui::parseSettingName(QString::fromLatin1(c.text)).valid(), c.valid) << c.text;
}

TEST_F(SettingBinding, TextBoxWritesOnlyWhenLeftAndNamesIgnoreCase)
{
    auto* box = new bkTextBox();
    auto* other = new bkTextBox();
    box->setParent(&host);
    other->setParent(&host);
    other->move(0, 40);
    box->show();
    other->show();
    app->cCompanyName = QStringLiteral("Old");
    ASSERT_TRUE(bindSetting(box, QStringLiteral("OAPP.ccompanyname")));
    EXPECT_EQ(box->text(), QStringLiteral("Old"));
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Acme"));
    EXPECT_EQ(app->cCompanyName, QStringLiteral("Old")) << "written before the box was left";
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(app->cCompanyName, QStringLiteral("Acme"));
}

TEST_F(SettingBinding, CheckBoxListAndSpinnerWriteAtOnceInTheHeldType)
{
    auto* check = new bkCheckBox(&host);
    auto* list = new bkCombobox(&host);
    auto* spin = new bkSpinner(&host);
    list->addItems({QStringLiteral("B2BWave"), QStringLiteral("BigCommerce"), QStringLiteral("Shopify")});
    app->cWebApp = QStringLiteral("bigcommerce");
    ASSERT_TRUE(bindSetting(check, QStringLiteral("oApp.lAudit")));
    ASSERT_TRUE(bindSetting(list, QStringLiteral("oApp.cWebApp")));
    ASSERT_TRUE(bindSetting(spin, QStringLiteral("oApp.nMessageTimeout")));
    EXPECT_EQ(list->currentText(), QStringLiteral("BigCommerce")) << "the list finds its entry whatever the case";
    check->click();
    EXPECT_TRUE(app->lAudit);
    list->setCurrentIndex(2);
    emit list->activated(2);
    EXPECT_EQ(app->cWebApp, QStringLiteral("Shopify"));
    spin->stepUp();
    EXPECT_EQ(app->nMessageTimeout, 1);

    // A dynamic number typed into a text box stays a number.
    app->setProperty("nAutoPurgeDays", 90);
    auto* days = new bkTextBox(&host);
    auto* next = new bkTextBox(&host);
    days->show();
    next->show();
    ASSERT_TRUE(bindSetting(days, QStringLiteral("oApp.nAutoPurgeDays")));
    typeAndLeave(days, QStringLiteral("30"), next);
    EXPECT_EQ(app->property("nAutoPurgeDays").metaType().id(), QMetaType::Int);
    EXPECT_EQ(app->property("nAutoPurgeDays").toInt(), 30);
}

TEST_F(SettingBinding, ShowingTheSettingWritesNothingBack)
{
    auto* spin = new bkSpinner(&host);
    auto* check = new bkCheckBox(&host);
    app->nMessageTimeout = 7;
    app->lAudit = true;
    ASSERT_TRUE(bindSetting(spin, QStringLiteral("oApp.nMessageTimeout")));
    ASSERT_TRUE(bindSetting(check, QStringLiteral("oApp.lAudit")));
    // A refresh shows another object's value; it must not copy the old one over.
    Settings remade;
    remade.nMessageTimeout = 3;
    remade.lAudit = false;
    GlobalScope swapped("oApp", QObjectAdapter::wrap(&remade));
    spin->refresh();
    check->refresh();
    EXPECT_EQ(spin->value(), 3);
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(app->nMessageTimeout, 7);
    EXPECT_TRUE(app->lAudit);
}

TEST_F(SettingBinding, ARemadeRootIsFollowedAtTheNextWrite)
{
    auto* check = new bkCheckBox(&host);
    ASSERT_TRUE(bindSetting(check, QStringLiteral("oApp.lAudit")));
    Settings remade;
    GlobalScope swapped("oApp", QObjectAdapter::wrap(&remade));
    check->click();
    EXPECT_TRUE(remade.lAudit);
    EXPECT_FALSE(app->lAudit);
}

TEST_F(SettingBinding, HostSettingsAreFoundOnTheWindowAndMaskedValuesStayOutOfTheDump)
{
    Settings feeds;
    feeds.setProperty("cGooglePassword", QStringLiteral("old"));
    host.oMerchantFeeds = &feeds;
    auto* page = new QWidget(&host);
    auto* password = new bkTextBox(page);
    auto* next = new bkTextBox(page);
    password->setPasswordChar(QStringLiteral("*"));
    page->show();
    password->show();
    next->show();
    ASSERT_TRUE(bindSetting(password, QStringLiteral("oMerchantFeeds.cGooglePassword")));
    EXPECT_EQ(password->text(), QStringLiteral("old"));
    typeAndLeave(password, QStringLiteral("s3cr3tValue"), next);
    EXPECT_EQ(feeds.property("cGooglePassword").toString(), QStringLiteral("s3cr3tValue"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password->getObjectDump().contains(QStringLiteral("s3cr3tValue")));

    // Without a root nothing is written and nothing breaks.
    host.oMerchantFeeds = nullptr;
    typeAndLeave(password, QStringLiteral("other"), next);
    EXPECT_EQ(feeds.property("cGooglePassword").toString(), QStringLiteral("s3cr3tValue"));
}

} // namespace

#include "bkSettingBindingTest.moc"
