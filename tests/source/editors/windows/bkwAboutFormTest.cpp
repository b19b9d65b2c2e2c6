// The about box: its first page from the application's settings, the change
// log kept to the configured web store and back office, the notes following
// the grid's row, and the change log's toggle growing the window around its
// centre and putting it back.

#include "EditorsTestSupport.h"

#include "ReferenceTable.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkPageFrame.h"
#include "bkwAboutForm.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace editorstest;

namespace {

// The first line defines the fields, the others are rows. A blank web or backoffice column means
// the row suits any system, and the quotes keep a comma inside one field. The builds are out of
// order on purpose for the checks: results are expected sorted by build.
const char* const kLog =
    "build C(12),desc C(60),notes M,web C(40),backoffice C(40)\n"
    "0.3,Everywhere,\"All systems, all builds\",,\n"
    "0.1,Shopify only,Shopify notes,Shopify,\n"
    "0.2,BigCommerce and Shopify,Both stores,\"bigcommerce,shopify\",\n"
    "0.5,QuickBooks only,QB notes,,QuickBooks Desktop\n"
    "0.4,Shopify into Celerant,SC notes,shopify,celerant\n"
    "0.6,Square back office,Square notes,,Square\n";

// Each test starts with this log in a directory of its own and with BigCommerce and QuickBooks
// configured, which selects builds 0.2, 0.3 and 0.5.
class AboutForm : public EditorsTest {
protected:
    void SetUp() override
    {
        EditorsTest::SetUp();
        QFile f(tables.filePath(QStringLiteral("changeLog.csv")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kLog);
        f.close();
        // changeLogTable() returns a reference to a setting that outlives the test, so the path
        // written here must be taken back in TearDown, before the directory it points into is
        // removed.
        bkwAboutForm::changeLogTable() = tables.filePath(QStringLiteral("changeLog.csv"));
        oApp->set("cWebApp", bk::Value("BigCommerce"));
        oApp->set("cPOSSystem", bk::Value("QuickBooks"));
        oApp->set("cVersion", bk::Value("7.2.0345"));
        oApp->set("cSupportPhone", bk::Value("(555) 010-4477"));
        oApp->set("cCompanyName", bk::Value("Wexmora Software Ltd"));
    }
    void TearDown() override
    {
        bkwAboutForm::changeLogTable() = QStringLiteral("changeLog");
        EditorsTest::TearDown();
    }
    // Reads the first column from top to bottom, so comparing the result checks the order of the
    // rows as well as which are there.
    QStringList builds(const bkwAboutForm* form) const
    {
        QStringList out;
        for (int r = 0; r < form->grdChangeLog->rowCount(); ++r) out << form->grdChangeLog->item(r, 0)->text();
        return out;
    }
    QTemporaryDir tables;
};

} // namespace

TEST_F(AboutForm, ChangeLogKeepsTheRowsOfTheConfiguredSystems)
{
    // Both columns must suit. With Shopify and Celerant, 0.4 stays as it names both, while Square
    // drops it. Case is ignored, a list such as "bigcommerce,shopify" matches either name, and
    // QuickBooks matches the longer "QuickBooks Desktop". B2B Wave with Axis is named nowhere, so
    // only 0.3 with its two blanks remains.
    const struct {
        const char* web;
        const char* backOffice;
        QStringList builds;
    } cases[] = {
        {"BigCommerce", "QuickBooks", {"0.2", "0.3", "0.5"}},
        {"Shopify", "Celerant", {"0.1", "0.2", "0.3", "0.4"}},
        {"SHOPIFY", "square", {"0.1", "0.2", "0.3", "0.6"}},
        {"B2B Wave", "Axis", {"0.3"}},
    };
    for (const auto& c : cases) {
        QStringList got;
        for (const auto& row : bkwAboutForm::changeLogFor(QString::fromLatin1(c.web), QString::fromLatin1(c.backOffice)))
            got << row.build;
        EXPECT_EQ(got, c.builds) << c.web << " " << c.backOffice;
    }
}

TEST_F(AboutForm, ShowsTheApplicationsVersionNoticeAndSupportLineWithOnlyOK)
{
    DialogPtr held(dialog<bkwAboutForm>(QStringLiteral("bkwAboutForm")));
    auto* form = qobject_cast<bkwAboutForm*>(held.get());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->lblVersion->text(), QStringLiteral("Version 7.2.0345"));
    EXPECT_TRUE(form->lblNotice->text().startsWith(QStringLiteral("\u00A9 ")));
    EXPECT_TRUE(form->lblNotice->text().endsWith(QStringLiteral("Wexmora Software Ltd")));
    EXPECT_TRUE(form->lblPhone->text().contains(QStringLiteral("(555) 010-4477")));
    EXPECT_FALSE(form->imgLogo->pixmap().isNull());
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no title bar";
    // The cancel button still exists in the shared button control and is only hidden, so OK is the
    // one choice shown.
    EXPECT_TRUE(form->ctrOKCancel->cmdCancel->isHidden());
    EXPECT_EQ(form->pgfAbout->activePage(), 1);
    EXPECT_EQ(form->cmdChangeLog->text(), QStringLiteral("View Change Log"));
    EXPECT_EQ(builds(form), (QStringList{"0.2", "0.3", "0.5"})) << "Shopify-only rows are not listed";
    screenshot(form, QStringLiteral("about-box"));
}

TEST_F(AboutForm, ViewThenHideChangeLogRestoresSizeAndPlace)
{
    DialogPtr held(dialog<bkwAboutForm>(QStringLiteral("bkwAboutForm")));
    auto* form = qobject_cast<bkwAboutForm*>(held.get());
    ASSERT_TRUE(form);
    // A fixed place away from the screen's corner leaves room to grow up and to the left, and
    // gives the later comparison with the old rectangle a known start.
    form->setGeometry(300, 200, form->width(), form->height());
    const QRect before = form->geometry();
    EXPECT_EQ(form->property("nWidth").toInt(), before.width());

    form->cmdChangeLog->click();
    const QRect grown = form->geometry();
    // The growth is even in both directions, so half goes to each side: 110 to the left and 75
    // upwards, which moves the corner from (300, 200) to (190, 125) and leaves the centre where it
    // was.
    EXPECT_EQ(grown.size(), before.size() + QSize(220, 150));
    EXPECT_EQ(grown.center(), before.center()) << "grown around its centre";
    EXPECT_EQ(form->pgfAbout->activePage(), 2);
    EXPECT_EQ(form->cmdChangeLog->text(), QStringLiteral("Hide Change Log"));
    EXPECT_EQ(form->grdChangeLog->currentRow(), 0);
    // Opening the page selects the first row without a click. After sorting that is build 0.2,
    // whose note is "Both stores"; row 1 is then 0.3.
    EXPECT_EQ(form->edtNotes->toPlainText(), QStringLiteral("Both stores"));
    EXPECT_TRUE(form->edtNotes->isReadOnly());
    form->grdChangeLog->setCurrentCell(1, 0);
    EXPECT_EQ(form->edtNotes->toPlainText(), QStringLiteral("All systems, all builds")) << "the notes follow the row";
    screenshot(form, QStringLiteral("about-box-change-log"));
    // The grown rectangle is set again after the screenshot, so that hiding starts from exactly
    // the geometry compared above.
    form->setGeometry(grown);

    form->cmdChangeLog->click();
    // The whole rectangle is compared, position included, so growing and shrinking must cancel out
    // without a pixel of drift.
    EXPECT_EQ(form->geometry(), before);
    EXPECT_EQ(form->pgfAbout->activePage(), 1);
    EXPECT_EQ(form->cmdChangeLog->text(), QStringLiteral("View Change Log"));
}

TEST_F(AboutForm, ShippedChangeLogAlwaysListsTheRowsForEverySystem)
{
    // SetUp pointed the table at the test's own CSV. This puts back the normal name, so the log
    // read here is the one that comes with the program.
    bkwAboutForm::changeLogTable() = QStringLiteral("changeLog");
    const auto rows = bkwAboutForm::changeLogFor(QStringLiteral("B2B Wave"), QStringLiteral("Axis"));
    ASSERT_FALSE(rows.empty());
    for (const auto& r : rows) EXPECT_FALSE(r.build.isEmpty() || r.desc.isEmpty());
}

TEST_F(AboutForm, ChangeLogWithoutRowsForTheSystemsShowsAnEmptyGrid)
{
    // Opening for writing only truncates the file SetUp wrote. It has to happen before the dialog
    // is made, and the one row left is for Shopify while BigCommerce is configured.
    QFile f(tables.filePath(QStringLiteral("changeLog.csv")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("build C(12),desc C(60),notes M,web C(40),backoffice C(40)\n0.1,Shopify only,n,Shopify,\n");
    f.close();
    DialogPtr held(dialog<bkwAboutForm>(QStringLiteral("bkwAboutForm")));
    auto* form = qobject_cast<bkwAboutForm*>(held.get());
    ASSERT_TRUE(form);
    // Showing the page with no rows must also work: there is no first row to select and so no note
    // to show.
    form->cmdChangeLog->click();
    EXPECT_EQ(form->grdChangeLog->rowCount(), 0);
    EXPECT_TRUE(form->edtNotes->toPlainText().isEmpty());
}
