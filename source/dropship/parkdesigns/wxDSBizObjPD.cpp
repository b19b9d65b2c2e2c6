/*
 * Turns order records into rows of a CSV stage file that several workstations share. init sets the
 * folders, opens a cursor with the fields of the data map and finds or makes the stage file; save
 * then reads the file's header row, places the current record's values under it and appends the
 * row. Changes to the file run inside withLock and go through a temporary copy that is renamed
 * into place. The header object adjusts records copied into it and passes its values to the line
 * object as defaults, so that a line row can also carry the order's address.
 */
#include "wxDSBizObjPD.h"

#include "AppServices.h"
#include "LockFile.h"
#include "bkChilkatCSV.h"
#include "bkDataMapper.h"
#include "bkRuntimeError.h"
#include "bkwCursorAdapter.h"
#include "procutils.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cctype>
#include <filesystem>
#include <cstdio>

using bk::RecordPtr;
using bk::Value;

namespace {

// The header values every line of an order carries.
const char* const kHeaderFields[] = {"date",        "invoiceNumber",  "memo",         "poNumber",   "shippingMethod",
                                     "residential", "recipient",      "shipToStreet", "shipToStreet2", "shipToCity",
                                     "shipToState", "shipToPostalCode", "shipToCountry", "shipToPhone"};

std::string rtrimmed(std::string t)
{
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
    return t;
}

} // namespace

wxDSBizObjPD::wxDSBizObjPD(QObject* parent) : bkAPIBizObj(parent)
{
    m_name = QStringLiteral("wxDSBizObjPD");
    m_cPlatform = QStringLiteral("ParkDesigns");
    // Platform and resource select the data map, so they must be set before init asks for the
    // fields.
    m_lUseDataMap = true;
    m_cResource = QStringLiteral("Order");
}

bool wxDSBizObjPD::init(const QVariantList& values)
{
    if (!bkAPIBizObj::init(values)) return false;
    QString global = bk::AppServices::current().cGlobalPath();
    // Both "/srv/shop" and "/srv/shop/" lead to "/srv/shop/data/dropship/". An empty path stays
    // empty and leaves the folder relative to the working directory.
    if (!global.isEmpty() && !global.endsWith(QLatin1Char('/'))) global += QLatin1Char('/');
    m_cPath = global + QStringLiteral("data/dropship/");
    m_cPathArchive = m_cPath + QStringLiteral("archive/");
    const QString fields = getFields();
    if (!fields.isEmpty()) createCursor(fields);
    // The folders must exist before getStageFile, which puts its lock and a new stage file there.
    checkPaths();
    m_cStageFile = getStageFile();
    return true;
}

void wxDSBizObjPD::checkPaths()
{
    QDir().mkpath(m_cPath);
    QDir().mkpath(m_cPathArchive);
}

// The null test comes first, so an empty value gives an empty cell whatever the type, and a null
// logical does not become "N".
std::string wxDSBizObjPD::cellText(const Value& v, const std::string& outType)
{
    if (v.isNull()) return {};
    // Only the first letter counts, in either case: "logical" is read as L. An empty type is taken
    // as C.
    const char type = outType.empty() ? 'C' : char(std::toupper(static_cast<unsigned char>(outType[0])));
    if (type == 'L') return v.toBool() ? "Y" : "N";
    // A value that is no date passes on to the rules below even when its out type is D or T. Month
    // 3 and day 7 are written as "03/07/" and the four-digit year; an empty date gives an empty
    // cell.
    if ((type == 'D' || type == 'T') && (v.isDate() || v.isDateTime())) {
        const bk::Date d = v.isDate() ? v.date() : v.dateTime().date();
        if (d.isEmpty()) return {};
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month(), d.day(), d.year());
        return buf;
    }
    // Integers are written directly, since a detour through double would lose digits beyond 2^53.
    if (v.kind() == Value::Kind::Integer) return std::to_string(v.integer());
    if (v.isNumeric()) return bk::numberToText(v.toDouble());
    if (v.isText()) return rtrimmed(v.text());
    return v.toString();
}

bool wxDSBizObjPD::withLock(const QString& file, const std::function<bool()>& fn)
{
    // Another workstation holds the file only for one load-append-save.
    QDeadlineTimer deadline(kLockWaitMs);
    for (;;) {
        try {
            // The lock lives as long as this variable, so it covers all of fn and is freed on
            // return.
            bk::LockFile lock(file.toStdString(), true);
            return fn();
        } catch (const bkRuntimeError&) {
            // Checked after a failed attempt, so the lock is tried at least once even if the wait
            // is already over. Attempts repeat about every 5 ms for up to 30 seconds.
            if (deadline.hasExpired()) {
                m_cErrorText = QStringLiteral("The stage file ") + file + QStringLiteral(" stays locked by another workstation.");
                return false;
            }
            QThread::msleep(5);
        }
    }
}

bool wxDSBizObjPD::writeWhole(const QString& file, bkChilkatCSV& csv)
{
    // The token keeps the temporary files of two workstations apart. The ending ".tmp" keeps them
    // out of the "ParkDesigns*.csv" pattern that getStageFile searches, and the same folder lets
    // the rename replace the file without copying.
    const QString temporary = file + bk::uniqueToken() + QStringLiteral(".tmp");
    if (!csv.saveFile(temporary.toStdString())) {
        m_cErrorText = QString::fromStdString(csv.cErrorText);
        QFile::remove(temporary);
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        m_cErrorText = QStringLiteral("The stage file ") + file + QStringLiteral(" cannot be replaced.");
        QFile::remove(temporary);
        return false;
    }
    return true;
}

QString wxDSBizObjPD::getStageFile()
{
    // Looked for and made under one lock of the folder: two workstations
    // that meet no file make one between them, not one each.
    QString file;
    // The stage file's name is not known yet, so the lock is taken on a fixed name that is the
    // same for every workstation.
    withLock(m_cPath + QStringLiteral("ParkDesigns"), [&] {
        // Sorted by name, so that all workstations settle on the same file when several match.
        const QStringList found = QDir(m_cPath).entryList({QStringLiteral("ParkDesigns*.csv")}, QDir::Files, QDir::Name);
        if (!found.isEmpty()) {
            file = m_cPath + found.first();
            return true;
        }
        file = m_cPath + QStringLiteral("ParkDesigns") + bk::uniqueToken() + QStringLiteral(".csv");
        bkChilkatCSV csv;
        bkDataMapper* map = getDataMap();
        // Map columns count from 1 and CSV columns from 0. The loop ends at the first number
        // without a map row, so the column numbers must have no gaps: after 1, 2, 3 and 5 only
        // three columns are written.
        for (int n = 1; map; ++n) {
            const RecordPtr row = map->getFieldMapByColumn(n);
            if (!row) break;
            csv.setColumnName(n - 1, rtrimmed(row->get("outField").toString()));
        }
        return writeWhole(file, csv);
    });
    return file;
}

bool wxDSBizObjPD::save()
{
    if (m_cStageFile.isEmpty() || eof()) return false;
    return withLock(m_cStageFile, [&] {
        // The file only grows: its header row places the cells, and the new
        // row is added to a copy of the file, so a line costs about one copy
        // of the file however many rows it holds.
        QFile file(m_cStageFile);
        if (!file.open(QIODevice::ReadOnly)) {
            m_cErrorText = QStringLiteral("The stage file ") + m_cStageFile + QStringLiteral(" cannot be read.");
            return false;
        }
        // Only the header line is read; the existing rows are never parsed.
        const QByteArray header = file.readLine();
        file.close();
        bkChilkatCSV row;
        if (header.trimmed().isEmpty() || !row.loadFromString(header.toStdString())) {
            m_cErrorText = QStringLiteral("The stage file ") + m_cStageFile + QStringLiteral(" has no header row.");
            return false;
        }
        addRow(0, row);
        // The names are needed by addRow to find the columns, so they are switched off only
        // afterwards. The saved text then holds the data row without a second header.
        row.lHasColumnNames = false;
        return appendWhole(m_cStageFile, row.saveToString());
    });
}

// Call it with the file's lock held. Between the copy and the rename, a row added by someone else
// would be lost. Until the rename succeeds the stage file itself is untouched.
bool wxDSBizObjPD::appendWhole(const QString& file, const std::string& lines)
{
    const QString temporary = file + bk::uniqueToken() + QStringLiteral(".tmp");
    std::error_code failed;
    std::filesystem::copy_file(QFile::encodeName(file).toStdString(), QFile::encodeName(temporary).toStdString(), failed);
    QFile out(temporary);
    // Reading is needed to look at the last byte. Append mode sends each write to the end,
    // wherever the seek below has left the position.
    bool written = !failed && out.open(QIODevice::ReadWrite | QIODevice::Append);
    if (written && out.size() > 0) {
        // A file that another program saved without a last line end.
        out.seek(out.size() - 1);
        // Without this line end the new row would run on in the last existing one.
        if (out.read(1) != "\n") written = out.write("\r\n") == 2;
    }
    // The byte count and the flush are both checked, so an incomplete copy never replaces the
    // stage file.
    written = written && out.write(lines.data(), qint64(lines.size())) == qint64(lines.size()) && out.flush();
    out.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0) {
        m_cErrorText = QStringLiteral("The stage file ") + file + QStringLiteral(" cannot be written.");
        QFile::remove(temporary);
        return false;
    }
    return true;
}

void wxDSBizObjPD::addRow(int row, bkChilkatCSV& csv)
{
    bkDataMapper* map = getDataMap();
    // Names the base class on purpose of the call: the header's own getRecord would also hand
    // defaults to the line object.
    const RecordPtr record = bkAPIBizObj::getRecord();
    if (!map || !record) return;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const RecordPtr mapRow = map->getFieldMap(QString::fromStdString(record->nameAt(i)), QStringLiteral("IN"));
        // A field the map does not know is left out of the row.
        if (!mapRow) continue;
        csv.setCellByName(row, rtrimmed(mapRow->get("outField").toString()),
                          cellText(record->valueAt(i), rtrimmed(mapRow->get("outType").toString())));
    }
}

// ---------------------------------------------------------------- header and lines

wxDSOrderHeaderPD::wxDSOrderHeaderPD(QObject* parent) : wxDSBizObjPD(parent)
{
    m_name = QStringLiteral("wxDSOrderHeaderPD");
    m_alias = QStringLiteral("pdHeader");
}

bool wxDSOrderHeaderPD::init(const QVariantList& values)
{
    if (!wxDSBizObjPD::init(values)) return false;
    // The line object is made here, together with its header, because getRecord passes the
    // defaults to exactly this object.
    auto* line = qobject_cast<bkBizObj*>(getObjectRef(QStringLiteral("dsOrderDetailPD"), QStringLiteral("oDetail")));
    if (line && !line->isOpen()) line->createCursor();
    return true;
}

// Changes the given record in place. The residential default must come before the shipping method,
// which is chosen from it.
void wxDSOrderHeaderPD::beforeSetRecord(const RecordPtr& record)
{
    if (!record) return;
    record->set("date", Value(bkwCursorAdapter::now().date()));
    const Value number = record->get("invoiceNumber");
    // Only a number is rewritten: 1042 becomes "W1042-DropShip". Text stays as it is, so a
    // finished number does not get the prefix twice.
    if (number.isNumeric())
        record->set("invoiceNumber", Value("W" + bk::numberToText(number.toDouble()) + "-DropShip"));
    if (!record->hasProperty("residential")) record->set("residential", Value(true));
    // An existing method is replaced whatever it says: residential gives "FEDEX HOME GND",
    // otherwise "FedEx Ground". A record without the field does not get one.
    if (record->hasProperty("shippingMethod"))
        record->set("shippingMethod",
                    Value(std::string(record->get("residential").toBool() ? "FEDEX HOME GND" : "FedEx Ground")));
}

// Besides returning the record, this sets the line object's defaults, so it has to run before
// lines are appended.
RecordPtr wxDSOrderHeaderPD::getRecord(bool blank, bool trim)
{
    const RecordPtr record = wxDSBizObjPD::getRecord(blank, trim);
    auto* line = qobject_cast<bkRecordInterface*>(m_oDetail);
    if (line && record)
        for (const char* name : kHeaderFields)
            if (record->hasProperty(name)) line->setFieldDefault(QString::fromLatin1(name), record->get(name));
    return record;
}

wxDSOrderDetailPD::wxDSOrderDetailPD(QObject* parent) : wxDSBizObjPD(parent)
{
    m_name = QStringLiteral("wxDSOrderDetailPD");
    m_alias = QStringLiteral("pdDetail");
}
