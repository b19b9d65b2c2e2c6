/*
 * Checks when the qbXML layer asks the user for a company file and what it does with the answer. A
 * fake dialog is registered under the program's dialog key; the test sets its answer beforehand
 * and afterwards reads how often it was shown, its filters and the file name that reached the
 * simulated company.
 */
#include "QbTestSupport.h"
#include "bkQBXVendor.h"

#include <QObject>

using namespace qbtest;

namespace {

// The program's open-file dialog as the qbXML layer drives it by name.
class PickingDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cTitleBarText MEMBER cTitleBarText)
    Q_PROPERTY(int nFileCount MEMBER nFileCount)
    Q_PROPERTY(QString cFilePath MEMBER cFilePath)
    Q_PROPERTY(QString cFileName MEMBER cFileName)

public:
    Q_INVOKABLE void addFilter(const QString& description, const QString& patterns) { filters << description + "|" + patterns; }
    Q_INVOKABLE void showDialog()
    {
        ++shown;
        // An empty answer plays the cancelled dialog: nFileCount stays 0 and both name parts stay
        // empty.
        if (!answer.isEmpty()) {
            nFileCount = 1;
            cFilePath = answer.section(QLatin1Char('\\'), 0, -2) + QLatin1Char('\\');
            cFileName = answer.section(QLatin1Char('\\'), -1);
        }
    }

    QString cTitleBarText;
    int nFileCount = 0;
    QString cFilePath;
    QString cFileName;
    // Static because the factory makes the dialog inside the program and the test never holds the
    // object.
    static inline QStringList filters;
    static inline int shown = 0;
    static inline QString answer;
};

class QbCompanyFile : public QbTest {
protected:
    void SetUp() override
    {
        QbTest::SetUp();
        bkObjectFactory::registerClass(QStringLiteral("commonDialog"), [](const QVariantList&) -> QObject* { return new PickingDialog(); });
        // The answer is not reset here, so each test sets or clears it before it connects.
        PickingDialog::filters.clear();
        PickingDialog::shown = 0;
        // With a company file in the profile empty, the name has to come from the dialog.
        profile.companyFile.clear();
    }
    void TearDown() override
    {
        // Without the maintenance forms' dialog the key names no class.
        bkObjectFactory::registerClass(QStringLiteral("commonDialog"), [](const QVariantList&) -> QObject* { return nullptr; });
        QbTest::TearDown();
    }
};

} // namespace

TEST_F(QbCompanyFile, InteractiveRunAsksForTheFileAndQuietRunNever)
{
    services.quiet = false;
    PickingDialog::answer = QStringLiteral("C:\\QuickBooks\\Wexmora Sample.qbw");
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    EXPECT_TRUE(vendors->lConnected());
    EXPECT_EQ(PickingDialog::shown, 1);
    EXPECT_EQ(PickingDialog::filters, QStringList{QStringLiteral("QuickBooks company file|*.qbw")});
    // The second logged call carries the file name, joined again from the dialog's two parts.
    EXPECT_EQ(company->log()[1].first, "C:\\QuickBooks\\Wexmora Sample.qbw");
    owned[0]->release();

    services.quiet = true;
    auto* quiet = make<bkQBXVendor>(QStringLiteral("QBVendor"), false);
    EXPECT_FALSE(quiet->connect());
    // Still 1 from the interactive run: the quiet connect failed without showing a dialog.
    EXPECT_EQ(PickingDialog::shown, 1);
}

TEST_F(QbCompanyFile, CancelledDialogPassesTheEmptyNameOn)
{
    services.quiet = false;
    PickingDialog::answer.clear();
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    // QuickBooks takes an empty name as the company file it has open.
    EXPECT_TRUE(vendors->lConnected());
    EXPECT_EQ(company->log()[1].first, "");
}

#include "bkQuickBooksXMLCompanyFileTest.moc"
