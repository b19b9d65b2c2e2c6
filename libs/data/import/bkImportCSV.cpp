/*
 * Imports a CSV file in two passes. First the header is parsed and each column typed from the
 * target cursor's field of the same name, which gives the field list for a new cursor; then the
 * file is read again and appended to it. Position joins the two passes, so each header column
 * yields one definition, even an unnamed one. If the target knows none of the columns, the list is
 * empty and the import stops.
 */
#include "bkImportCSV.h"

#include "AppServices.h"
#include "Csv.h"
#include "Names.h"
#include "bkCursorFromCSV.h"
#include "memoutils.h"
#include "procutils.h"

#include <QFileInfo>

using namespace bk;

bkImportCSV::bkImportCSV(QObject* parent) : bkImport(parent)
{
    m_name = QStringLiteral("bkImportCSV");
    m_cExt = QStringLiteral("Comma Separated Values (.csv, .txt):csv,txt");
}

bool bkImportCSV::createCursor()
{
    const QString fields = getFields();
    if (fields.isEmpty()) {
        m_cErrorText = QStringLiteral("No valid columns in header. Import failed.");
        return false;
    }
    AppServices::current().trace(QStringLiteral("Creating cursor ") + alias() + QStringLiteral(":\r\n\tlcFields = \r\n\t\t'") +
                                     fields + QLatin1Char('\''),
                                 m_name, true, false);
    bkBizObj::createCursor(fields);
    return true;
}

QString bkImportCSV::getFields(const QString& delimiter)
{
    const QString d = delimiter.isEmpty() ? QStringLiteral(",") : delimiter;
    CsvTable csv;
    // A missing or unreadable file has an empty header: nothing matches.
    if (QFileInfo(m_cImportFile).isFile()) {
        CsvReader reader = CsvReader::fromFile(m_cImportFile.toStdString());
        std::vector<std::string> fields;
        while (reader.next(fields)) {
            // The first record is the header. The later rows are gathered for the hook alone;
            // nothing below reads them.
            if (csv.columns.empty() && csv.rows.empty()) csv.columns = fields;
            else csv.rows.push_back(fields);
        }
    }
    postCSVLoadFileHook(csv);

    auto* target = qobject_cast<bkRecordInterface*>(m_oTargetCursor);
    QStringList defs;
    bool matched = false;
    for (const std::string& column : csv.columns) {
        const QString name = QString::fromStdString(column).trimmed();
        if (name.isEmpty()) {
            // Keeps the column's place so the next values land in their own fields.
            defs << uniqueToken() + QStringLiteral(" C(1)");
            continue;
        }
        // Without a target cursor no column can match, so the result is null text however good the
        // header is.
        RecordPtr meta = target ? target->getMeta(name) : nullptr;
        if (!meta) {
            // A column unknown to the target is kept as wide text, because dropping it would shift
            // the columns after it.
            defs << name + (name.compare(QLatin1String("webimage"), Qt::CaseInsensitive) == 0 ? QStringLiteral(" M")
                                                                                             : QStringLiteral(" C(254)"));
            continue;
        }
        matched = true;
        const std::string type = meta->get("type").isText() ? meta->get("type").text() : std::string("C");
        const int width = int(meta->get("length").toInt());
        // For N the width grows by five, room for the point and four decimals: a target length of
        // 8 gives N(13,4).
        if (type == "C")
            defs << name + QStringLiteral(" C(%1)").arg(width);
        else if (type == "N")
            defs << name + QStringLiteral(" N(%1,4)").arg(width + 5);
        else
            defs << name + QLatin1Char(' ') + QString::fromStdString(type);
    }
    return matched ? defs.join(d) : QString();
}

void bkImportCSV::readImportFile()
{
    guard("readImportFile", [&] {
        SessionScope scope(workSession());
        appendck(m_cImportFile.toStdString(), ',', alias().toStdString(), false);
        // Counted after the append, so that the count covers the rows just read.
        setNFilterCount(int(requireCursor().reccount()));
        requireCursor().goTop();
        checkRecordPointer();
    });
}
