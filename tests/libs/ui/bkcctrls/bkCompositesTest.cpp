#include "../UiTestSupport.h"
#include "Cursor.h"
#include "DataSession.h"
#include "GridColumns.h"
#include "bkBrowser.h"
#include "bkColumn.h"
#include "bkCopyButton.h"
#include "bkGetButton.h"
#include "bkTextControls.h"
#include "RecordingOpener.h"
#include "bkContainers.h"
#include "bkGridCells.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkRecord.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkWaitMessage.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace bk;

namespace {

class EditHost : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void edit() { ++edits; }
    Q_INVOKABLE void gridRightClick() { ++rightClicks; }
    int edits = 0;
    int rightClicks = 0;
};

class Composites : public uitest::UiTest {};

} // namespace

TEST_F(Composites, ClearingTheFilterBoxRestoresThePlaceholderAndFiltersAgain)
{
    bkClearableTextbox filter;
    filter.setTextBoxLabel(QStringLiteral("Find"));
    EXPECT_EQ(filter.lblTextBox->text(), QStringLiteral("Find"));
    EXPECT_EQ(filter.tmrFind->interval(), 600);
    EXPECT_FALSE(filter.tmrFind->enabled());
    EXPECT_EQ(filter.txtFind->width(), filter.width() - 25);
    // Every change starts the wait again; the filter runs at the timer's
    // tick (given here rather than waited for) with the text as it is then.
    QStringList filtered;
    filter.filterWhenSettled(&filter, [&](const QString& value) { filtered << value; }, "test.filter");
    filter.txtFind->setValue(QStringLiteral("boots "));
    EXPECT_TRUE(filter.lblTextBox->text().isEmpty());
    EXPECT_TRUE(filter.tmrFind->isActive());
    ASSERT_TRUE(QMetaObject::invokeMethod(filter.tmrFind, "timeout"));
    EXPECT_EQ(filtered, QStringList{QStringLiteral("BOOTS")});
    EXPECT_FALSE(filter.tmrFind->isActive());
    QTest::mouseClick(filter.imgX, Qt::LeftButton);
    EXPECT_EQ(filter.txtFind->text(), QString());
    EXPECT_EQ(filter.lblTextBox->text(), QStringLiteral("Find"));
    EXPECT_TRUE(filter.tmrFind->isActive());
    EXPECT_EQ(filtered.size(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(filter.tmrFind, "timeout"));
    EXPECT_EQ(filtered, (QStringList{QStringLiteral("BOOTS"), QString()}));
}

TEST_F(Composites, SelfLabellingShowsItsLabelUntilAValueIsTyped)
{
    DataSession session;
    SessionScope scope(session);
    auto customers = Cursor::create("company C(30)", "customers");
    customers->append({Value("")});
    session.open(customers);
    bkTextBoxSelfLabeling box;
    box.setProperty("cControlSource", QStringLiteral("customers.company"));
    box.setProperty("cLabelCaption", QStringLiteral("Company"));
    box.init();
    box.show();
    EXPECT_TRUE(box.lblSelfLabeling->isVisible());
    EXPECT_EQ(box.lblSelfLabeling->text(), QStringLiteral("Company"));
    EXPECT_TRUE(box.txtSelfLabeling->toolTip().isEmpty());
    box.txtSelfLabeling->setFocus();
    QTest::keyClicks(box.txtSelfLabeling, QStringLiteral("Acme"));
    EXPECT_FALSE(box.lblSelfLabeling->isVisible());
    EXPECT_EQ(box.txtSelfLabeling->toolTip(), QStringLiteral("Company"));
    EXPECT_EQ(QString::fromStdString(customers->get("company").text()).trimmed(), QStringLiteral("Acme"));
}

TEST_F(Composites, WaitBarTimeOutHidesItAndQuietShowsNothing)
{
    QWidget form;
    form.resize(300, 200);
    auto* wait = new bkWaitMessage(&form);
    wait->init();
    form.show();
    EXPECT_EQ(wait->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(wait->width(), 301);
    EXPECT_FALSE(wait->isVisible());
    wait->waitMessage(QStringLiteral("Loading..."));
    EXPECT_TRUE(wait->isVisible());
    EXPECT_EQ(wait->text(), QStringLiteral("Loading..."));
    EXPECT_FALSE(wait->isEnabled());
    wait->waitMessage(QStringLiteral("Saved"), 1, true);
    EXPECT_FALSE(wait->isVisible());
    wait->setProperty("lQuiet", true);
    wait->waitMessage(QStringLiteral("Batch step"), 1);
    EXPECT_EQ(wait->text(), QStringLiteral("Saved"));
    EXPECT_FALSE(wait->isVisible());
    wait->setProperty("lQuiet", false);
    wait->waitMessage(QStringLiteral("Again"));
    wait->clear();
    EXPECT_FALSE(wait->isVisible());
}

TEST_F(Composites, APauseEndsAtTheFirstKeyPress)
{
    ui::setPauseScale(1);
    QWidget target;
    target.show();
    // The press comes from the events the pause keeps going; the pause is
    // long enough that nothing else could end it within a test's run.
    QTimer::singleShot(0, &target, [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(&target, &press);
    });
    EXPECT_TRUE(ui::interruptiblePause(3600));
    // Cut to nothing, a pause returns without running a single event.
    ui::setPauseScale(0);
    bool ran = false;
    QTimer::singleShot(0, &target, [&] { ran = true; });
    EXPECT_FALSE(ui::interruptiblePause(3600));
    EXPECT_FALSE(ran);
}

TEST_F(Composites, AFolderGainsItsSeparatorWhenLeft)
{
    EXPECT_EQ(bkGetDir::withSeparator(QStringLiteral("/srv/images")), QStringLiteral("/srv/images/"));
    EXPECT_EQ(bkGetDir::withSeparator(QStringLiteral("/srv/images/")), QStringLiteral("/srv/images/"));
    EXPECT_EQ(bkGetDir::withSeparator(QString()), QString());
    QWidget form;
    auto* dir = new bkGetDir(&form);
    auto* other = new QLineEdit(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    dir->txtGetDir->setFocus();
    dir->txtGetDir->setValue(QStringLiteral("/srv/feeds"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(dir->txtGetDir->text(), QStringLiteral("/srv/feeds/"));
    // Two pickers on one form each fill their own box.
    auto* file1 = new bkGetPictureFile(&form);
    auto* file2 = new bkGetFile(&form);
    ui::writeTarget(file2->cmdGetFile, QStringLiteral("txtGetFile.value"), QStringLiteral("/tmp/b.csv"));
    EXPECT_EQ(file2->txtGetFile->text(), QStringLiteral("/tmp/b.csv"));
    EXPECT_TRUE(file1->txtGetFile->text().isEmpty());
    EXPECT_EQ(file1->cmdGetFile->property("cText").toString(), QStringLiteral("Image"));
}

TEST_F(Composites, GridCellsOfTheSelectionGrid)
{
    EditHost host;
    auto* cell = new bkGridTextBox(&host);
    cell->setProperty("cRightClickMethod", QStringLiteral("gridRightClick"));
    QTest::keyClick(cell, Qt::Key_Return);
    EXPECT_EQ(host.edits, 1);
    QTest::mouseClick(cell, Qt::RightButton);
    EXPECT_EQ(host.rightClicks, 1);
    EXPECT_TRUE(cell->isReadOnly());

    // The adapter's cell kinds name the classes "bkGrid" + kind.
    DataSession session;
    SessionScope scope(session);
    auto people = Cursor::create("email C(40),active L", "people");
    people->append({Value(""), Value(true)});
    session.open(people);
    bkSelectionGrid grid;
    GridColumns columns;
    columns.addGridColumn(QStringLiteral("email"), QStringLiteral("E-mail"), 150, QStringLiteral("emailTextBox"));
    columns.addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 40, QStringLiteral("checkBox"));
    columns.setupSelectGrid(grid, QStringLiteral("people"));
    ASSERT_EQ(grid.columnCount(), 2);
    EXPECT_NE(qobject_cast<bkGridEmailTextBox*>(grid.column(1)->cell()), nullptr);
    EXPECT_NE(qobject_cast<bkGridCheckBox*>(grid.column(2)->cell()), nullptr);
    EXPECT_FALSE(grid.showGrid());
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);

    auto* label = new bkGridCheckLabel(&host);
    label->setProperty("controlsource", QStringLiteral("people.active"));
    label->init();
    EXPECT_EQ(label->text(), QStringLiteral("\u2714"));
}

// An address from outside (a web order, a customer record) is one
// recipient however it reads: nothing in it becomes a header, a second
// recipient or an attachment.
TEST_F(Composites, MailLinksCarryTheWholeAddressAsTheOneRecipient)
{
    for (const char* address : {"ann@shop.test", "a@b.test?bcc=c@d.test", "x@y.test&attach=/etc/passwd",
                                "p%3F@q.test", "r@s.test#frag", " t@u.test?subject=hi&body=x "}) {
        SCOPED_TRACE(address);
        const QString typed = QString::fromLatin1(address);
        for (const QString& link : {bk::ui::mailtoLink(typed), weblinkTextbox::linkFor(typed)}) {
            const QUrl url(link, QUrl::StrictMode);
            ASSERT_TRUE(url.isValid()) << link.toStdString();
            EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
            EXPECT_FALSE(url.hasQuery()) << link.toStdString();
            EXPECT_FALSE(url.hasFragment()) << link.toStdString();
            EXPECT_EQ(url.path(QUrl::FullyDecoded), typed.trimmed());
        }
    }
    EXPECT_EQ(bk::ui::mailtoLink(QStringLiteral("  ")), QString());
    // The grid's cell and the address label open it so.
    bk::test::RecordingOpener opener(tmp.qpath());
    bkGridEmailTextBox cell;
    cell.setText(QStringLiteral("a@b.test?bcc=c@d.test"));
    QTest::mouseClick(&cell, Qt::LeftButton);
    bkEmailAddressLabel label;
    label.setText(QStringLiteral("a@b.test?cc=e@f.test"));
    label.click();
    EXPECT_EQ(opener.opened(2), (QStringList{QStringLiteral("mailto:a@b.test%3Fbcc=c@d.test"),
                                             QStringLiteral("mailto:a@b.test%3Fcc=e@f.test")}));
}

TEST_F(Composites, EmptyAddressInAnEmailCellOpensNothing)
{
    bk::test::RecordingOpener opener(tmp.qpath());
    bkGridEmailTextBox empty;
    QTest::mouseClick(&empty, Qt::LeftButton);
    // The opener runs detached, so its absence is seen through a cell with
    // an address clicked after it: its address comes alone.
    bkGridEmailTextBox filled;
    filled.setText(QStringLiteral("ann@shop.example"));
    QTest::mouseClick(&filled, Qt::LeftButton);
    EXPECT_EQ(opener.opened(1), QStringList{QStringLiteral("mailto:ann@shop.example")});
}

TEST_F(Composites, CopyNoticeShowsAndGoes)
{
    bkDisplayTextBoxWithCopyButton copy;
    copy.init();
    copy.txtDisplay->setValue(QStringLiteral("  SKU-12  "));
    copy.show();
    QTest::mouseClick(copy.cmdCopy, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("SKU-12"));
    EXPECT_FALSE(copy.lblMessage->isVisible());
    EXPECT_EQ(copy.lblMessage->text(), QStringLiteral("Copied to clipboard"));
}

TEST_F(Composites, PropertyBagTakesAnObjectsProperties)
{
    QObject source;
    source.setProperty("cSku", QStringLiteral("A1"));
    source.setProperty("nQty", 4);
    bkRecord bag;
    bag.init({QVariant::fromValue<QObject*>(&source)});
    EXPECT_EQ(bag.property("cSku").toString(), QStringLiteral("A1"));
    bag.newProperty(QStringLiteral("nQty"), 5);
    bag.newProperty(QStringLiteral("lNew"), true);
    EXPECT_EQ(bag.property("nQty").toInt(), 5);
    EXPECT_TRUE(bag.property("lNew").toBool());
}

#include "bkCompositesTest.moc"
