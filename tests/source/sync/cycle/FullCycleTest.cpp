#include "ProgramRun.h"
#include "QbSimCompany.h"
#include "SqliteBackend.h"
#include "SyncRunLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

const QStringList kSyncAllLines{"---SyncAll complete---",      "Completed web sync.",
                                "Completed back office sync.", "Completed back office invoice sync.",
                                "Completed web invoice sync.", "---SyncAll begins---"};

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped program with the QuickBooks simulator for its processor, run
// cycle after cycle as a scheduler runs it, over one simulated company file
// that each run leaves for the next.
class FullCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(WEXMORA_FIXTURES_DIR "/qbdesktop/cycle.xml"), companyFile()));
        QFile::setPermissions(companyFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // A first start writes the option files; the back office is then set
        // as a user would in the options dialog.
        ASSERT_EQ(run({}).code, 0);
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "possystem", "QuickBooks");
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "possku", "Name");
        setOption(globalPath() + QStringLiteral("WexmoraGlobal.xml"), "synccustomers", "Y");
        // The back office's own options are written by the next start. The
        // shipping and gift-certificate items the orders name are
        // non-inventory items.
        ASSERT_EQ(run({}).code, 0);
        setOption(globalPath() + QStringLiteral("quickbooks.xml"), "includenoninventory", "Y");
        setOption(root.filePath(QStringLiteral("user/Wexmora/Wexmora.xml")), "qbfilename",
                  "C:\\QuickBooks\\Wexmora Sample.qbw");
    }

    shelltest::Outcome run(const QStringList& args)
    {
        return shelltest::runProgram(QStringLiteral(WEXMORA_CYCLE_PROGRAM), root, args, {},
                                     {{QStringLiteral("WEXMORA_QBSIM_COMPANY"), companyFile()}});
    }
    // One Sync All, with what every cycle must leave behind.
    void cycle(const char* title)
    {
        SCOPED_TRACE(title);
        QFile::remove(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt")));
        const shelltest::Outcome r = run({QStringLiteral("/SyncAll")});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The daily chain runs between the pull and the push once a day: in
        // the first cycle always (nothing is stamped yet).
        QStringList lines = autoRunLines();
        for (const char* step : {"Daily Photo Maintenance completed.", "Daily Text Template Maintenance completed.",
                                 "Daily Product Maintenance completed."}) {
            const qsizetype chain = lines.removeAll(QString::fromLatin1(step));
            EXPECT_LE(chain, 1) << step;
            if (m_firstCycle) EXPECT_EQ(chain, 1) << step;
        }
        m_firstCycle = false;
        EXPECT_EQ(lines, kSyncAllLines);
        const QString json = QString::fromUtf8(readAll(globalPath() + QStringLiteral("Wexmora.json")));
        for (const char* stamp : {"tlastpossync", "tlastwebinvoicesync"})
            EXPECT_TRUE(json.contains(QRegularExpression(QStringLiteral("\"%1\"\\s*:\\s*\"20\\d\\d-").arg(stamp)))) << stamp;
        // The run lock was given back.
        bk::sync::SyncRunLock::Place place;
        place.logBase = globalPath() + QStringLiteral("SyncLog");
        EXPECT_EQ(bk::sync::SyncRunLock::holder(place), bk::sync::SyncRunLock::Holder::Nobody);
    }

    QString companyFile() const { return root.filePath(QStringLiteral("company.xml")); }
    bool m_firstCycle = true;
    QString globalPath() const { return root.filePath(QStringLiteral("shared/Documents/Wexmora/")); }
    std::string catalogue() const { return (globalPath() + QStringLiteral("data/riRadUdira.wxdb")).toStdString(); }

    QStringList autoRunLines() const
    {
        QStringList lines;
        for (const QString& l : QString::fromUtf8(readAll(root.filePath(QStringLiteral("user/Wexmora/Logs/AutoRun.log.txt"))))
                                    .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.section(QStringLiteral("] "), 1);
        return lines;
    }
    static void setOption(const QString& file, const char* name, const char* value)
    {
        QString text = QString::fromUtf8(readAll(file));
        const QString tag = QString::fromLatin1(name);
        const QRegularExpression element(QStringLiteral("<%1>[^<]*</%1>|<%1 */>").arg(tag));
        ASSERT_TRUE(text.contains(element)) << file.toStdString() << " " << name;
        text.replace(element, QStringLiteral("<%1>%2</%1>").arg(tag, QString::fromLatin1(value).toHtmlEscaped()));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    // The company as the last run left it.
    std::shared_ptr<QbSimCompany> company() const
    {
        auto c = std::make_shared<QbSimCompany>(std::string(WEXMORA_FAKES_DIR) + "/tables");
        EXPECT_TRUE(c->loadFixture(companyFile().toStdString()));
        return c;
    }
    std::map<std::string, int> salesOrders() const
    {
        std::map<std::string, int> out;
        const std::shared_ptr<QbSimCompany> c = company();
        for (const auto& r : c->records())
            if (r.type == "SalesOrder") out[r.fields.at("RefNumber")] += 1;
        return out;
    }

    bk::Value stored(const std::string& sql, const std::vector<bk::Value>& args = {}) const
    {
        bk::SqliteBackend db(catalogue());
        bk::CursorPtr c = db.select(sql, args);
        return c && c->reccount() ? c->value(1, 0) : bk::Value();
    }
    // A web order as the orders step stores it: completed, sent to nobody yet.
    void webOrder(int64_t number, const std::vector<std::pair<std::string, double>>& lines, double shipping)
    {
        bk::SqliteBackend db(catalogue());
        double subTotal = 0;
        for (const auto& l : lines) subTotal += l.second;
        db.exec("insert into invoice (invoiceNumber, enterDate, status, channelName, recipient, shipToStreet, shipToCity, "
                "shipToState, shipToPostalCode, shipping, subTotal, tax, synced, syncError, merchantNotes) values "
                "(?1, ?2, 'Completed', 'BigCommerce', 'Pat Doe', '2 Side St', 'Austin', 'TX', '78701', ?3, ?4, 0, 0, 0, "
                "'Gift wrap')",
                {bk::Value(number), bk::Value(bk::DateTime::fromParts(2026, 12, 20, 9, 0, 0)), bk::Value(shipping),
                 bk::Value(subTotal)});
        const int64_t pk = db.select("select pk from invoice where invoiceNumber = ?1", {bk::Value(number)})->value(1, 0).toInt();
        for (const auto& [sku, amount] : lines)
            db.exec("insert into invoiceDetail (fkInvoice, sku, name, quantity, price, extended, isFFLShipOnly, "
                    "fkInvoiceDropShip) values (?1, ?2, ?2, 1, ?3, ?3, 0, 0)",
                    {bk::Value(pk), bk::Value(sku), bk::Value(amount)});
    }

    QTemporaryDir root;
};

} // namespace

TEST_F(FullCycle, EachStoredWebOrderReachesQuickBooksOnceOverFourCycles)
{
    cycle("1: the pull");
    const std::shared_ptr<QbSimCompany> pulled = company();
    // The caps on the web are in the catalogue, linked to their items; the
    // one kept off the web is not.
    for (const auto& [type, item] : std::vector<std::pair<std::string, std::string>>{
             {"ItemInventory", "Hats:Caps:Red Cap"}, {"ItemInventory", "Hats:Caps:Green Cap"},
             {"ItemInventory", "Hats:Caps:White Cap"}, {"ItemNonInventory", "SHIPPING"}}) {
        SCOPED_TRACE(item);
        const QbSimCompany::Record* r = pulled->find(type, item);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(stored("select count(*) from product where rtrim(posPK) = ?1", {bk::Value(r->fields.at("ListID"))}).toInt(), 1);
    }
    EXPECT_EQ(stored("select count(*) from product where rtrim(name) like '%blue cap'").toInt(), 0);
    EXPECT_EQ(stored("select rtrim(upc) from product where rtrim(posPK) = ?1",
                     {bk::Value(pulled->find("ItemInventory", "Hats:Caps:Red Cap")->fields.at("ListID"))})
                  .toString(),
              "012345678905");
    EXPECT_EQ(stored("select rtrim(posPK) from customer where rtrim(customerNumber) = 'WEBNOTAX'").toString(),
              pulled->find("Customer", "WEBNOTAX")->fields.at("ListID"));
    EXPECT_TRUE(salesOrders().empty());

    webOrder(101, {{"Red Cap", 12}, {"Green Cap", 14}}, 5.5);
    cycle("2: the first order");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}}));
    const std::shared_ptr<QbSimCompany> first = company();
    const QbSimCompany::Record* w101 = first->find("SalesOrder", "W101");
    ASSERT_NE(w101, nullptr);
    EXPECT_EQ(w101->fields.at("CustomerRef/ListID"), first->find("Customer", "WEBNOTAX")->fields.at("ListID"));
    EXPECT_EQ(w101->lines, 3) << "two caps and the shipping";
    EXPECT_EQ(stored("select synced from invoice where invoiceNumber = 101").toInt(), 1);
    EXPECT_EQ(stored("select syncError from invoice where invoiceNumber = 101").toInt(), 0);
    EXPECT_EQ(stored("select merchantNotes from invoice where invoiceNumber = 101").toString(), "Gift wrap\r\n");

    webOrder(102, {{"White Cap", 11}}, 0);
    cycle("3: the second order");
    EXPECT_EQ(salesOrders(), (std::map<std::string, int>{{"W101", 1}, {"W102", 1}}));
    EXPECT_EQ(stored("select count(*) from invoice where synced = 1").toInt(), 2);

    // Nothing new: the company is left exactly as it was.
    const QByteArray before = readAll(companyFile());
    cycle("4: nothing new");
    EXPECT_EQ(readAll(companyFile()), before);
}
