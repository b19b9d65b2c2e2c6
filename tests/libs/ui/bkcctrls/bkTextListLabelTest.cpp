#include "../UiTestSupport.h"
#include "DataSession.h"
#include "RecordingOpener.h"
#include "bkLabels.h"
#include "bkListControls.h"
#include "bkTextControls.h"

#include <QLineEdit>
#include <QTest>

using namespace bk;

namespace {

class TextListLabel : public uitest::UiTest {};

} // namespace

TEST_F(TextListLabel, IncrementalComboSearchesByThePrefixAndBackspace)
{
    bkIncSearchCombobox combo;
    combo.addItems({QStringLiteral("Banana"), QStringLiteral("apricot"), QStringLiteral("Apple")});
    combo.setCurrentIndex(0);
    combo.show();
    combo.setFocus();
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("AP"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.lineEdit()->text(), QStringLiteral("apricot"));
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("ricot"));
    QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("pricot"));
    // No row begins with the prefix: the choice stays.
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), QStringLiteral("zq"));
    EXPECT_EQ(combo.currentIndex(), 1);
}

TEST_F(TextListLabel, IncrementalComboSwitchesExactOffWhileFocused)
{
    DataSession session;
    SessionScope scope(session);
    session.settings().exact = true;
    QWidget form;
    auto* combo = new bkIncSearchCombobox(&form);
    auto* other = new QLineEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    combo->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(session.settings().exact);
    EXPECT_EQ(combo->property("cOldExact").toString(), QStringLiteral("ON"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(session.settings().exact);
}

TEST_F(TextListLabel, CommaListTidying)
{
    EXPECT_EQ(bkCommaDelimitedEditBox::tidy(QStringLiteral(" red , green ,  blue  ,big  box \r\n")),
              QStringLiteral("red,green,blue,big box "));
    EXPECT_EQ(bkCommaDelimitedEditBox::tidy(QStringLiteral("a ,b")), QStringLiteral("a,b"));
}

TEST_F(TextListLabel, EmailRules)
{
    struct Case {
        const char* address;
        bool ok;
    };
    for (const Case& c : {Case{"", true}, Case{"ann@shop.com", true}, Case{"ann@shop", false},
                          Case{"@shop.com", false}, Case{"ann.shop.com", false}, Case{"a.b@c.d", true}})
        EXPECT_EQ(bkTextBoxEmail::plausible(QString::fromLatin1(c.address)), c.ok) << c.address;
}

TEST_F(TextListLabel, HyperlinkInCapitalsOpensUnchanged)
{
    EXPECT_EQ(ui::webLink(QStringLiteral(" HTTPS://Shop.Example/Sale ")), QStringLiteral("HTTPS://Shop.Example/Sale"));
    EXPECT_EQ(ui::webLink(QStringLiteral("shop.example")), QStringLiteral("http://shop.example"));
    EXPECT_EQ(weblinkTextbox::linkFor(QStringLiteral("ann@shop.com ")), QStringLiteral("mailto:ann@shop.com"));
    bk::test::RecordingOpener opener(tmp.qpath());
    bkHyperlinkLabel label;
    label.setText(QStringLiteral("HTTPS://Shop.Example"));
    label.click();
    EXPECT_EQ(opener.opened(1), QStringList{QStringLiteral("HTTPS://Shop.Example")});
}

TEST_F(TextListLabel, HelpButtonSetLateIsNeverVisible)
{
    QWidget form;
    auto* late = new bkHelpButton(&form);
    late->init();
    late->setProperty("cHelpURL", QStringLiteral("https://help.example"));
    late->refresh();
    auto* early = new bkHelpButton(&form);
    early->setProperty("cHelpURL", QStringLiteral("https://help.example"));
    early->init();
    form.show();
    EXPECT_FALSE(late->isVisible());
    EXPECT_TRUE(early->isVisible());
    EXPECT_FALSE(early->pixmap().isNull());
}

TEST_F(TextListLabel, TwentyFourthSpinShowsTheFirstPictureAgain)
{
    bkSpinnerImage spinner;
    spinner.init();
    EXPECT_TRUE(spinner.picture().endsWith(QStringLiteral("spinner24.gif")));
    EXPECT_FALSE(spinner.pixmap().isNull());
    for (int n = 1; n < 24; ++n) spinner.spin();
    EXPECT_TRUE(spinner.picture().endsWith(QStringLiteral("spinner24.gif")));
    spinner.spin();
    EXPECT_EQ(spinner.nCurrentImage(), 1);
    EXPECT_TRUE(spinner.picture().endsWith(QStringLiteral("spinner01.gif")));
    EXPECT_FALSE(spinner.pixmap().isNull());
}

TEST_F(TextListLabel, FixedListsAndTheCheckList)
{
    bkComboBoxMapDriveLetter drives;
    EXPECT_EQ(drives.count(), 22);
    EXPECT_EQ(drives.itemText(0), QString());
    EXPECT_EQ(drives.itemText(21), QStringLiteral("Z:"));
    bkFileTypeCombobox types;
    EXPECT_EQ(types.itemText(1), QStringLiteral("DB"));

    DataSession session;
    SessionScope scope(session);
    auto links = Cursor::create("catid I", "links");
    links->append({Value(7)});
    links->addTag("catid", "catid");
    session.open(links);
    QWidget form;
    form.setProperty("aCategoryList", QVariantList{QVariantList{QStringLiteral("Shoes"), 7}, QVariantList{QStringLiteral("Hats"), 8}});
    auto* list = new bkCheckListBox(&form);
    list->setProperty("cBoundAlias", QStringLiteral("links"));
    list->setProperty("cFK", QStringLiteral("catid"));
    list->init();
    EXPECT_EQ(list->aRowSelected(), (QVector<int>{1, 0}));
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->aRowSelected(), (QVector<int>{1, 1}));
}
