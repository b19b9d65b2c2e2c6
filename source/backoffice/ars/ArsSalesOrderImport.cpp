/*
 * Delivers an orders document either into the container's tables or to an outside program as a
 * temporary file. makeImport chooses the way, through the maker if one is set; both imports clear
 * the error text first and report failure by false plus that text. amount turns the document's
 * decimal text into currency units for the container import.
 */
#include "ArsSalesOrderImport.h"

#include "CatalogTransactions.h"
#include "DataSession.h"
#include "SqliteDatabase.h"
#include "Value.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryFile>

#include <sstream>

using bk::Value;

namespace bk::ars {

namespace {

ImportMaker& maker()
{
    static ImportMaker m;
    return m;
}

// A missing attribute gives an empty string, which amount turns into 0.
std::string attr(const pugi::xml_node& n, const char* name) { return n.attribute(name).as_string(); }

} // namespace

// Collects digits as units of 1/10000 and applies the sign last, which makes the rounding go away
// from zero: "-12.34565" gives 123456, the fifth decimal raises it to 123457, and the result is
// -12.3457. "100.00" is padded from 10000 to 1000000. Reading stops at the first other character.
bk::Currency amount(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int64_t units = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) units = units * 10 + (text[i] - '0');
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
            if (decimals < 4) {
                units = units * 10 + (text[i] - '0');
                ++decimals;
            } else if (decimals == 4) {
                if (text[i] >= '5') ++units;
                ++decimals;
            }
        }
    }
    if (!digits) return {};
    for (; decimals < 4; ++decimals) units *= 10;
    return bk::Currency::fromUnits(negative ? -units : units);
}

bool ArsContainerImport::processXml(const pugi::xml_document& document)
{
    m_errorText.clear();
    try {
        // The session's connection, which its lookups read through: a second
        // one would wait on their locks.
        SqliteDatabase* db = &CatalogTransactions::of(DataSession::current()).connection(m_file.toStdString());
        SqliteDatabase::Transaction tx(*db);
        // An empty table counts as 0, so the first order gets id 1; with a highest id of 7 the
        // next orders get 8 and 9.
        int64_t next = db->select("select ifnull(max(id_SOCtlg), 0) from SOCTLG")->value(1, 0).toInt();
        // A document without an "orders" root yields no orders and still succeeds.
        for (pugi::xml_node order : document.child("orders").children("order")) {
            const Value number(attr(order, "orderno"));
            db->exec("insert into SOCTLG (id_SOCtlg, orderno) values (?1, ?2)", {Value(++next), number});
            db->exec("insert into SALEHDR (orderno) values (?1)", {number});
            for (pugi::xml_node item : order.child("items").children("item")) {
                const Value netSale(amount(attr(item, "netsale")));
                db->exec("insert into SODTL (id_soCtlg, netSale) values (?1, ?2)", {Value(next), netSale});
            }
        }
        tx.commit();
    } catch (const bkRuntimeError& e) {
        m_errorText = QString::fromStdString(e.message());
        return false;
    }
    return true;
}

bool ArsCommandImport::processXml(const pugi::xml_document& document)
{
    m_errorText.clear();
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("arsorders_XXXXXX.xml")));
    if (!file.open()) {
        m_errorText = QStringLiteral("The orders file cannot be written: ") + file.errorString();
        return false;
    }
    std::ostringstream text;
    document.save(text, "  ");
    file.write(QByteArray::fromStdString(text.str()));
    // Closing writes out what is buffered before the program reads it. The file object must
    // outlive the process, because its destructor removes the file.
    file.close();
    QProcess process;
    process.start(m_program, QStringList(m_arguments) << file.fileName());
    // Blocks the caller until the program ends or the time is up. A program that fails to start
    // takes the same path.
    if (!process.waitForStarted() || !process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished();
        m_errorText = QStringLiteral("The import command did not run to its end: ") + m_program;
        return false;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_errorText = QStringLiteral("The import command answered ") + QString::number(process.exitCode());
        return false;
    }
    return true;
}

std::unique_ptr<ArsSalesOrderImport> makeImport(const QString& containerFile)
{
    // A set maker's answer is returned as it is; setting an empty maker brings the built-in import
    // back.
    if (maker()) return maker()(containerFile);
    return std::make_unique<ArsContainerImport>(containerFile);
}

void setImportMaker(ImportMaker m) { maker() = std::move(m); }

} // namespace bk::ars
