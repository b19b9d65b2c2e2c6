// ParkDesigns drop-ship orders: order lines queued onto the shared stage
// file (made, appended, shared by processes), the refusals, and the upload
// to the SFTP fake.

#include "../orders/DropShipOrderWorld.h"

#include "AppServices.h"
#include "bkChilkatCSV.h"
#include "QObjectAdapter.h"
#include "bkExecScript.h"
#include "wxDSBizObjPD.h"
#include "wxDSOrderPD.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

using namespace dsordertest;

namespace {

// The fixture files both ParkDesigns lines and the drop-ship order under this row number, and the
// tests address the row's status by it.
constexpr int64_t kPDRow = 12;
const QString kSftpUser = QStringLiteral("parks");
const QString kSftpPassword = QStringLiteral("Sftp&Pw-1");

// A file that cannot be opened reads as empty text, so a comparison with the expected rows fails
// with a readable difference instead of stopping the test.
QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The stage file is compared as whole text, so column order and the closing CR LF both count. The
// 19 names here must stay in step with the 19 values that row() writes.
const char* const kHeaderRow =
    "Order Date,Invoice Number,PO Number,Memo,Ship Method,Residential,Ship To Name,Ship To Address 1,"
    "Ship To Address 2,Ship To City,Ship To State,Ship To Zip,Ship To Country,Ship To Phone,Item Number,SKU,"
    "Description,Quantity,Price\r\n";

// Points the application's global path into the test's own directory, so each test starts without
// a stage file and never sees one made by another. The order it prepares has two lines for the
// supplier, PD-1 with quantity 2 and PD-2 with quantity 1.
class ParkDesignsOrders : public DropShipOrders {
protected:
    void SetUp() override
    {
        DropShipOrders::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before the order world is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The global path belongs to the whole process. It is read before being replaced, so that
        // TearDown can put it back for the tests that follow.
        previousGlobal = bk::AppServices::current().cGlobalPath();
        bk::AppServices::current().setGlobalPath(QString::fromStdString(dir.file("global/")));
        // Two ParkDesigns lines; every line of the web order has its MPN.
        line(5, "PD-1", 2, kPDRow);
        line(6, "PD-2", 1, kPDRow);
        world->dropShip(kPDRow, kOrder, 3);
        setRow(kPDRow, "feedName", text("ParkDesigns"));
        setRow(kPDRow, "completed", bk::Value(false));
        // There is no where clause, so the store's own line gets an MPN as well; one line without
        // it would refuse the order. PD-1 gets M-PD-1, which row() expects as the item number.
        store().exec("update invoiceDetail set mpn = 'M-' || sku, price = 10.5", {});
        // The comma and the quotes force CSV quoting: the field must be enclosed in quotes and its
        // inner quotes doubled, as row() spells out.
        store().exec("update invoice set shipToStreet2 = 'Suite 5, \"Back door\"'", {});
    }
    void TearDown() override
    {
        bk::AppServices::current().setGlobalPath(previousGlobal);
        DropShipOrders::TearDown();
    }
    QString stageFolder() const { return QString::fromStdString(dir.file("global/data/dropship/")); }
    // Sorted by name, so index 0 is the alphabetically first file. A folder that does not exist
    // yet gives an empty list.
    QStringList stageFiles() const
    {
        return QDir(stageFolder()).entryList({QStringLiteral("ParkDesigns*.csv")}, QDir::Files, QDir::Name);
    }
    // Taken from the fixture's clock and not from the system's, so the expected text cannot change
    // at midnight. Month and day are padded to two digits.
    std::string date() const
    {
        const bk::Date d = clock.date();
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month(), d.day(), d.year());
        return buf;
    }
    // One stage-file row of order 512.
    std::string row(const char* sku, int quantity) const
    {
        // Memo, country and phone are the empty cells. Only the SKU and the quantity differ
        // between lines; the other values come from the order header, the clock or the updates in
        // SetUp.
        return date() + ",W512-DropShip,W512-DS-PD,,FEDEX HOME GND,Y,Ann Lee,1 Main St,\"Suite 5, \"\"Back door\"\"\","
                        "Austin,TX,78751-1234,,,M-" + sku + "," + sku + ",Item " + sku + "," + std::to_string(quantity) +
               ",10.5\r\n";
    }
    // Makes a new order object for each call, so every placement has to find the stage file again.
    // The object is gone on return, and a test that reads oResult() must make its own. False means
    // a refused order or an object that could not be made.
    bool place()
    {
        auto order = orderObject(QStringLiteral("PD"));
        return order && order->sync(QStringLiteral("512"));
    }

    QString previousGlobal;
};

// Follows one row through three attempts: a first placement that makes the file, a refused one
// while the row is queued, and a repeat after its status is cleared.
TEST_F(ParkDesignsOrders, AFirstOrderMakesTheStageFileAndASecondAppends)
{
    EXPECT_TRUE(stageFiles().isEmpty());
    auto order = orderObject(QStringLiteral("PD"));
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->sync(QStringLiteral("512"))) << messages.join(QLatin1Char('|')).toStdString();
    const QStringList files = stageFiles();
    ASSERT_EQ(files.size(), 1);
    // The nine characters after the underscore are not fixed, so the tests find the file by
    // listing the folder and never by a known name.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ParkDesigns_[A-Z0-9]{9}\\.csv$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    const QString file = stageFolder() + files[0];
    // The header row from the map, the header's values on every line.
    EXPECT_EQ(readAll(file).toStdString(), kHeaderRow + row("PD-1", 2) + row("PD-2", 1));

    const bk::RecordPtr result = order->oResult();
    EXPECT_TRUE(result->get("success").toBool());
    EXPECT_EQ(bk::rtrim(result->get("status").text()), "Queued for upload");
    EXPECT_EQ(bk::rtrim(result->get("poNumber").text()), "W512-DS-PD");
    EXPECT_EQ(bk::rtrim(result->get("dsOrderNumber").text()), "W512-DropShip");
    EXPECT_EQ(result->get("ordered").dateTime(), clock);
    EXPECT_EQ(bk::rtrim(result->get("acknowledgment").text()), "");
    // Putting the result on the row gives it the status that makes the next sync answer "No action
    // required". Without this step the second attempt would queue the lines again.
    storeResult(*order.get(), kPDRow);

    // Queued: nothing for a sync to do.
    messages.clear();
    EXPECT_FALSE(place());
    EXPECT_EQ(messages, QStringList{QStringLiteral("No action required")});

    // Placed again (the row made free), the same file grows.
    setRow(kPDRow, "status", text(""));
    ASSERT_TRUE(place());
    EXPECT_EQ(stageFiles(), files);
    // The header row is written once, at creation. Rows are not compared with those already there,
    // so the repeat leaves four rows for the two lines.
    EXPECT_EQ(readAll(file).toStdString(), kHeaderRow + row("PD-1", 2) + row("PD-2", 1) + row("PD-1", 2) + row("PD-2", 1));
}

TEST_F(ParkDesignsOrders, OfTwoStageFilesTheFirstIsUsed)
{
    // No order has been placed yet, so the folder must be made before the files can be put in it.
    QDir().mkpath(stageFolder());
    // The first one as another program may save it, without a last line end.
    for (const char* name : {"ParkDesigns_BBBBBBBBB.csv", "ParkDesigns_AAAAAAAAA.csv"}) {
        QFile f(stageFolder() + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // "ParkDesigns_" has 12 characters, so index 12 is the first letter that varies. The A
        // file loses its final two bytes, the CR LF. B is written first, so the choice of A cannot
        // come from the order of creation.
        f.write(QByteArray(kHeaderRow).chopped(name[12] == 'A' ? 2 : 0));
    }
    ASSERT_TRUE(place());
    // The missing line end has to be supplied before the first new row; otherwise that row would
    // run on from the "Price" heading.
    EXPECT_EQ(readAll(stageFolder() + "ParkDesigns_AAAAAAAAA.csv").toStdString(), kHeaderRow + row("PD-1", 2) + row("PD-2", 1));
    EXPECT_EQ(readAll(stageFolder() + "ParkDesigns_BBBBBBBBB.csv").toStdString(), kHeaderRow);
}

TEST_F(ParkDesignsOrders, ALineWithoutMPNRefusesTheOrderNamingItsSKU)
{
    // The store's own line: every line of the web order counts.
    store().exec("update invoiceDetail set mpn = '' where sku = 'HOUSE-1'", {});
    EXPECT_FALSE(place());
    EXPECT_EQ(messages, QStringList{QStringLiteral("MPN missing for SKU HOUSE-1.")});
    // The loop accepts either outcome, no stage file or one with nothing but the header. What must
    // not be there is a row from the refused order, not even for PD-1 and PD-2, which have their
    // MPN.
    for (const QString& f : stageFiles()) EXPECT_EQ(readAll(stageFolder() + f).toStdString(), kHeaderRow);
    // The status stays blank, so the row is still free to be placed once the MPN is filled in.
    EXPECT_EQ(bk::rtrim(rowValue(kPDRow, "status").text()), "");
}

TEST(ParkDesignsStageFile, ValuesAreWrittenByTheMapsOutTypes)
{
    struct Case {
        bk::Value value;
        const char* type;
        const char* text;
    };
    // A date with a time loses the time, so 9:05 on December 28 is written as 12/28/2026. A whole
    // number of type N has neither decimals nor an exponent, trailing blanks are cut, and a null
    // becomes an empty cell.
    const Case cases[] = {
        {bk::Value(bk::Date::fromYmd(2026, 3, 7)), "D", "03/07/2026"},
        {bk::Value(bk::DateTime::fromParts(2026, 12, 28, 9, 5)), "D", "12/28/2026"},
        {bk::Value(true), "L", "Y"},
        {bk::Value(false), "L", "N"},
        {bk::Value(int64_t(3)), "I", "3"},
        {bk::Value(10.5), "N", "10.5"},
        {bk::Value(1234567.0), "N", "1234567"},
        {bk::Value(std::string("Ann  ")), "C", "Ann"},
        {bk::Value(), "C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wxDSBizObjPD::cellText(c.value, c.type), c.text);
    }
}

// Forks so that two real processes compete for the file, which a lock known only inside one
// process could not settle. Both run the same lambda and queue 50 rows each under their own
// prefix.
TEST_F(ParkDesignsOrders, TwoProcessesQueueingAtOnceLoseNoRow)
{
    // Each process makes its record object, and so looks for the stage file
    // or makes it, at the same moment as the other.
    const auto queue = [&](const std::string& who) {
        auto made = suppliertest::Owned<wxDSBizObjPD>(
            qobject_cast<wxDSBizObjPD*>(bkObjectFactory::instance().make(QStringLiteral("dsOrderDetailPD"))));
        if (!made) return false;
        bool all = true;
        for (int i = 1; i <= 50; ++i) {
            made->appendBlank();
            made->replace(QStringLiteral("sku"), bk::Value(who + "-" + std::to_string(i)));
            // save() stands on the left of &&, so it still runs after an earlier failure and the
            // remaining rows are attempted.
            all = made->save() && all;
        }
        return all;
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running destructors or exit handlers, so it cannot remove the
    // directory or close down the fixture the parent is still using.
    if (child == 0) _exit(queue("child") ? 0 : 1);
    const bool parentQueued = queue("parent");
    int status = 0;
    // The child must have ended before the file is read, or its last rows could still be missing.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(parentQueued);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    ASSERT_EQ(stageFiles().size(), 1) << stageFiles().join(QLatin1Char(' ')).toStdString();
    bkChilkatCSV csv;
    ASSERT_TRUE(csv.loadFile((stageFolder() + stageFiles()[0]).toStdString())) << csv.cErrorText;
    ASSERT_EQ(csv.numRows(), 100);
    std::set<std::string> skus;
    for (int r = 0; r < csv.numRows(); ++r) skus.insert(csv.getCellByName(r, "SKU"));
    // The count of 100 rows alone would also pass if one row were written twice in place of
    // another; 100 different SKUs rule that out.
    EXPECT_EQ(skus.size(), 100u);
    EXPECT_TRUE(skus.count("child-50") && skus.count("parent-50"));
}

// Adds an SFTP server to the queued order. The server writes below root, keys holds its host keys
// and the known_hosts file, and the settings lead the uploader to both.
class ParkDesignsUpload : public ParkDesignsOrders {
protected:
    void SetUp() override
    {
        ParkDesignsOrders::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(root.isValid() && keys.isValid());
        // This folder exists so that a test can show the upload does not go into it but into the
        // account's home.
        QDir(root.path()).mkdir(QStringLiteral("CV_Admin"));
        ASSERT_TRUE(sftp.start(QStringLiteral("sftp_fake.py"),
                               {QStringLiteral("--root"), root.path(), QStringLiteral("--user"), kSftpUser,
                                QStringLiteral("--password"), kSftpPassword, QStringLiteral("--host-key"),
                                keys.filePath(QStringLiteral("host")), QStringLiteral("--other-key"),
                                keys.filePath(QStringLiteral("other.pub"))}))
            << sftp.why().toStdString();
        // The entry contains the port, which is known only once the server has started.
        knownHosts(QStringLiteral("host.pub"));
        dropShipSettings()->setProperty("cParkDesignsSFTPServer", bk::Value(std::string("127.0.0.1")));
        dropShipSettings()->setProperty("cParkDesignsKnownHostsFile",
                                        bk::Value(keys.filePath(QStringLiteral("known_hosts")).toStdString()));
        remote->set("cFeedPDUsername", bk::Value(kSftpUser.toStdString()));
        remote->set("cFeedPDPassword", bk::Value(kSftpPassword.toStdString()));
    }
    // Writes a single entry in the bracketed host and port form that known_hosts uses for a port
    // other than 22. Truncating drops the earlier key, so a second call changes which host key is
    // accepted.
    void knownHosts(const QString& publicKey)
    {
        QFile pub(keys.filePath(publicKey));
        ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
        QFile known(keys.filePath(QStringLiteral("known_hosts")));
        ASSERT_TRUE(known.open(QIODevice::WriteOnly | QIODevice::Truncate));
        known.write(QStringLiteral("[127.0.0.1]:%1 ").arg(sftp.port()).toUtf8() + pub.readAll().trimmed() + "\n");
    }
    suppliertest::Owned<wxDSOrderPD> uploader()
    {
        auto o = orderObject(QStringLiteral("PD"));
        auto* pd = qobject_cast<wxDSOrderPD*>(o.get());
        if (pd) pd->m_nSFTPPort = sftp.port();
        // Ownership passes to the returned holder. Without clearing the pointer here, both holders
        // would release the same object.
        o.p = nullptr;
        return suppliertest::Owned<wxDSOrderPD>(pd);
    }

    QTemporaryDir root, keys;
    FakeServer sftp;
};

TEST_F(ParkDesignsUpload, TheStageFileLandsInTheAccountsHome)
{
    ASSERT_TRUE(place());
    const QString name = stageFiles().value(0);
    auto order = uploader();
    ASSERT_TRUE(order);
    ASSERT_TRUE(order->uploadStageFile()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(readAll(root.filePath(name)), readAll(stageFolder() + name));
    EXPECT_FALSE(QFile::exists(root.filePath(QStringLiteral("CV_Admin/")) + name));
    // The stage file stays as it was.
    EXPECT_EQ(stageFiles(), QStringList{name});
}

TEST_F(ParkDesignsUpload, AChangedHostKeyIsRefusedNamingTheStep)
{
    ASSERT_TRUE(place());
    // The server keeps its key and the client's record of it changes, which looks the same to the
    // client as a server whose key was replaced.
    knownHosts(QStringLiteral("other.pub"));
    // Placing the order may have left messages; clearing them makes the count of one below refer
    // to the upload alone.
    messages.clear();
    auto order = uploader();
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->uploadStageFile());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Connect failed: "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("host key"))) << messages[0].toStdString();
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("ParkDesigns*")}, QDir::Files).isEmpty());
}

TEST_F(ParkDesignsUpload, AScriptMakesTheOrderObjectAndSendsTheOrders)
{
    ASSERT_TRUE(place());
    const QString name = stageFiles().value(0);
    // The scope must outlive the run, because the script finds oFactory as a global name.
    std::optional<bk::GlobalScope> factory;
    factory.emplace("oFactory", bk::QObjectAdapter::wrap(&bkObjectFactory::instance()));
    bkExecScript runner;
    // The script throws when sendOrders() answers false, which turns a failed upload into a failed
    // runScript().
    runner.loadScript(QStringLiteral("var pd = oFactory.make('dsOrderPD');\n"
                                     "pd.nSFTPPort = %1;\n"
                                     "if (!pd.sendOrders()) throw new Error('the upload failed');\n")
                          .arg(sftp.port()));
    EXPECT_TRUE(runner.runScript()) << runner.lastFault().message.toStdString();
    EXPECT_EQ(readAll(root.filePath(name)), readAll(stageFolder() + name));
}

} // namespace
