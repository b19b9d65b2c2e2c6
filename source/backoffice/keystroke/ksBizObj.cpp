/*
 * Exchanges data with Keystroke through files and the command-line programs that write and read
 * them. Before a query, the old import file is removed, the report program is started and its new
 * file awaited; beforeSetRecord then fits incoming text to the cursor's field types. In the other
 * direction, remapToKS turns a record into key=value lines by the data map, and save writes them,
 * starts the import program and waits for its sign of having taken them. init has to run first,
 * since it sets the folder that both directions use.
 */
#include "ksBizObj.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Names.h"
#include "Schema.h"
#include "TextCompare.h"
#include "Win1252.h"
#include "bkCast.h"
#include "bkDataMapper.h"
#include "bkDate.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>

using bk::catalog::settingText;
using namespace bk;

namespace {

std::string trimmed(std::string_view s) { return ksBizObj::trimmed(s); }
std::string textOf(const Record& row, std::string_view field) { return ksBizObj::trimmedText(row, field); }

// A value that is not logical counts as false, so the text "true" in a map row does not set a
// flag.
bool flagOf(const Record& row, std::string_view field)
{
    const Value v = row.get(field);
    return v.isLogical() && v.logical();
}

// Decimals of a map row's length ("10,2" gives 2).
int decimalsOf(const std::string& length)
{
    const auto comma = length.find(',');
    return comma == std::string::npos ? 0 : std::max(0, std::atoi(length.c_str() + comma + 1));
}

// Currency keeps its cents even when whole: Keystroke reads "5.00".
std::string currencyText(Currency c)
{
    const double d = c.toDouble();
    // Units are ten-thousandths, so a remainder by 100 means a part smaller than a cent. 5.00 is
    // 50000 units and gets two decimals; 5.125 is 51250 units and may use up to four.
    const bool fine = c.units % 100 != 0;
    return formatNumber(d, fine ? 4 : 2, !fine);
}

// Gives a value the type named by the map's letter. Text is parsed by bkCast, other kinds are
// converted directly, and an unlisted letter leaves the value as it is. With 'N' and length
// "10,2", 3.14159 becomes 3.14.
Value convertOut(const Value& v, char type, const std::string& length)
{
    static const bkCast cast;
    switch (type) {
    case 'N': return Value(roundDecimal(v.isText() ? cast.toN(v) : v.toDouble(), decimalsOf(length)));
    case 'I': return Value(v.isText() ? cast.toI(v) : v.toInt());
    case 'Y': return Value(v.isText() ? cast.toY(v) : Currency::fromDouble(v.toDouble()));
    case 'L': return Value(v.isText() ? !trimmed(v.text()).empty() : v.toBool());
    case 'D':
        if (v.isDateTime()) return Value(v.dateTime().date());
        if (v.isText()) return Value(parseDate(v.text()));
        return v;
    default: return v;
    }
}

// With the currency flag a numeric value of whatever kind is written as money. Null, objects and
// empty dates give empty text, which makes remapToKS leave the line out.
std::string plainText(const Value& v, bool currency)
{
    if (currency && v.isNumeric()) return currencyText(v.isCurrency() ? v.currency() : Currency::fromDouble(v.toDouble()));
    switch (v.kind()) {
    case Value::Kind::Null: return {};
    case Value::Kind::Text: return v.text();
    case Value::Kind::Integer: return std::to_string(v.integer());
    case Value::Kind::Number: return numberToText(v.number());
    case Value::Kind::Currency: return currencyText(v.currency());
    case Value::Kind::Date: return v.date().isEmpty() ? std::string() : formatDate(v.date(), true);
    case Value::Kind::DateTime: return v.dateTime().isEmpty() ? std::string() : formatDateTime(v.dateTime(), true);
    case Value::Kind::Logical: return v.logical() ? ".T." : ".F.";
    case Value::Kind::Object: return {};
    }
    return {};
}

// Every value stays on its own line: a line break inside a value would
// start a key of its own in the transaction file.
std::string oneLine(std::string s)
{
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

} // namespace

// An empty folder stays empty rather than becoming "/", which would point at the root; save relies
// on this to see that no XML folder is set.
QString ksBizObj::withSeparator(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    return folder;
}

// Cuts blanks and tabs only; line breaks at the ends stay.
std::string ksBizObj::trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}

std::string ksBizObj::trimmedText(const Record& record, std::string_view field)
{
    // Read in place: an export row's every cell is read this way, some many
    // times, and a copy of the value would be made only to be cut.
    const int i = record.indexOf(field);
    // A missing field and a value that is not text both give empty text, so callers cannot tell
    // them apart.
    if (i < 0) return {};
    const Value& v = record.valueAt(std::size_t(i));
    return v.isText() ? trimmed(v.text()) : std::string();
}

ksBizObj::ksBizObj(QObject* parent) : bkCursorFromCSV(parent)
{
    m_name = QStringLiteral("ksBizObj");
    m_cPlatform = QStringLiteral("Keystroke");
    m_cDelimiter = QStringLiteral("\t");
    m_lUseDataMap = true;
}

ksBizObj::~ksBizObj() = default;

bool ksBizObj::init(const QVariantList& values)
{
    if (!bkCursorFromCSV::init(values)) return false;
    m_cImportPath = keystrokeFolder();
    m_cKSCueID = settingText("oBackOfficeApp", "cKSCueID");
    return true;
}

QString ksBizObj::keystrokeFolder()
{
    return withSeparator(settingText("oBackOfficeApp", "cKeystrokePath", QStringLiteral("c:\\keystrok\\")).trimmed());
}

// A bare program name is placed in the Keystroke folder, so "ksr.exe" becomes
// "c:\keystrok\ksr.exe" with the default path. A name that holds a slash or backslash is used as
// it stands, and a blank setting gives the fallback.
QString ksBizObj::programPath(const QString& setting, const QString& fallback)
{
    QString program = settingText("oBackOfficeApp", setting.toLatin1().constData(), fallback).trimmed();
    if (program.isEmpty()) program = fallback;
    if (!program.contains(QLatin1Char('/')) && !program.contains(QLatin1Char('\\'))) program = keystrokeFolder() + program;
    return program;
}

void ksBizObj::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    // Keystroke's keys carry blanks; the map spells them with underscores
    // where a field is named after its key.
    if (member && keyLower == QLatin1String("datamap")) member->setProperty("lReplaceSpaceWithUnderscore", true);
    bkCursorFromCSV::afterGetObjectRef(keyLower, member);
}

// Converts the record in place. Only text meant for a field of another type is changed; names the
// cursor does not have, and values that are already typed, pass through untouched.
void ksBizObj::beforeSetRecord(const RecordPtr& record)
{
    CursorPtr c = cursor();
    if (!c || !record) return;
    static const bkCast cast;
    // Names are collected here and removed after the loop, because removing one inside it would
    // shift the positions still to be visited.
    std::vector<std::string> drop;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const int f = c->schema().indexOf(record->nameAt(i));
        if (f < 0) continue;
        Value& v = record->valueAt(i);
        const FieldType type = c->schema()[std::size_t(f)].type;
        const bool textField = type == FieldType::Character || type == FieldType::Memo;
        if (v.isObject()) {
            // A nested element has no place in a flat row.
            drop.push_back(record->nameAt(i));
            continue;
        }
        if (!v.isText() || textField) continue;
        switch (type) {
        case FieldType::Numeric: v = Value(cast.toN(v)); break;
        case FieldType::Integer: v = Value(cast.toI(v)); break;
        case FieldType::Currency: v = Value(cast.toY(v)); break;
        case FieldType::Logical: {
            const std::string t = lower(trimmed(v.text()));
            // Text outside this list, empty text included, becomes false. Case and surrounding
            // blanks do not matter.
            v = Value(t == "true" || t == "y" || t == "yes" || t == "1" || t == ".t." || t == "t");
            break;
        }
        case FieldType::Date:
        case FieldType::DateTime: {
            bkDate d;
            d.load(v);
            v = type == FieldType::Date ? Value(d.toD()) : Value(d.toT());
            break;
        }
        default: break;
        }
    }
    for (const std::string& name : drop) record->remove(name);
}

// The program runs detached, so true means only that it started. Its outcome has to be learned
// from the file it leaves, which is why callers go on to waitForFile.
bool ksBizObj::runProgram(const QString& program, const QStringList& arguments)
{
    if (QProcess::startDetached(program, arguments, m_cImportPath)) return true;
    m_cErrorText = QStringLiteral("Unable to start ") + program + QStringLiteral(".");
    AppServices::current().trace(m_cErrorText, m_name, true, false);
    return false;
}

bool ksBizObj::waitForFile(const QString& path)
{
    // The timeout is used as a number of attempts, at least one, with m_nWaitInterval milliseconds
    // between them. A value of 5 gives five tries and four waits, since the last failed try ends
    // the loop at once; zero or less gives a single try.
    const int attempts = std::max(1, m_nTimeoutSeconds);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) return true;
        if (attempt == attempts) break;
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < m_nWaitInterval) {
            const int left = int(m_nWaitInterval - elapsed.elapsed());
            // Events are handled during the wait, so other slots of the application can run before
            // this method returns.
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, left);
            // processEvents returns early when nothing is pending, so the short sleep keeps the
            // loop from spinning. The clamp also stops a remainder that has just gone below zero
            // from turning into a huge unsigned time.
            QThread::msleep(ulong(std::clamp(left, 0, 10)));
        }
    }
    return false;
}

// Succeeds once the import file can be opened for reading. A file left from before would pass that
// test too, so it has to be removed before the call, as preQueryHook does.
bool ksBizObj::ksExport()
{
    const QString folder = keystrokeFolder();
    const QString data = settingText("oBackOfficeApp", "cKeystrokeData", QStringLiteral("data"));
    AppServices::current().trace(QStringLiteral("Requesting export from Keystroke:\r\n\tImport path: ") + folder +
                                     QStringLiteral("\r\n\tDataset: ") + data,
                                 m_name, true, false);
    const QStringList arguments{QStringLiteral("/d"), data, QStringLiteral("/NOP"), QStringLiteral("DISPLAY=0"),
                                QStringLiteral("cueid=\"") + m_cKSCueID + QLatin1Char('"')};
    if (!runProgram(programPath(QStringLiteral("cKSReportProgram"), QStringLiteral("ksr.exe")), arguments)) return false;
    return waitForFile(m_cImportPath + m_cImportFile);
}

void ksBizObj::preQueryHook()
{
    // With this flag set, a file already in the folder is kept and no export is requested.
    if (m_lNoExport) return;
    QFile::remove(m_cImportPath + m_cImportFile);
    ksExport();
}

// Right-aligns a key in the width of its cursor field: "123" in a field of width 10 gets seven
// blanks in front. Text longer than the field is not cut, and without a cursor or a matching field
// nothing is padded.
QString ksBizObj::fixKey(const RecordPtr& record, const QString& field)
{
    return guard("fixKey", [&] {
        const Value v = record ? record->get(field.toStdString()) : Value();
        const std::string text = v.isText() ? trimmed(v.text()) : plainText(v, false);
        int width = int(text.size());
        if (CursorPtr c = cursor()) {
            const int f = c->schema().indexOf(field.toStdString());
            if (f >= 0) width = c->schema()[std::size_t(f)].width;
        }
        const int pad = std::max(0, width - int(text.size()));
        return QString::fromStdString(std::string(std::size_t(pad), ' ') + text);
    });
}

// Without a record the current one is used. The hooks around the whole text and around each line
// let a derived class add to or change the result; without a data map only the two outer hooks
// contribute.
QString ksBizObj::remapToKS(RecordPtr record)
{
    return guard("remapToKS", [&]() -> QString {
        if (!record) record = getRecord();
        if (!record) return {};
        QString text = beforeRemapToKS(record, QString());
        auto* mapper = qobject_cast<bkDataMapper*>(getObjectRef(QStringLiteral("datamap")));
        CursorPtr map = mapper ? mapper->cursor() : nullptr;
        if (!map) return afterRemapToKS(record, text);
        std::vector<RecordPtr> rows;
        for (RecNo r : mapper->visibleRows()) rows.push_back(map->rowRecord(r));
        // The sort is stable, so map rows with the same outOrdinal keep the order in which the map
        // lists them.
        std::stable_sort(rows.begin(), rows.end(), [](const RecordPtr& a, const RecordPtr& b) {
            return a->get("outOrdinal").toInt() < b->get("outOrdinal").toInt();
        });
        for (const RecordPtr& row : rows) {
            const std::string in = textOf(*row, "inField");
            std::string out = textOf(*row, "outField");
            // Undoes the underscore spelling of the map, so "item_no" is written as the key "item
            // no".
            std::replace(out.begin(), out.end(), '_', ' ');
            if (in.empty() || !allowSerialize(QString::fromStdString(in)) || !record->hasProperty(in) ||
                flagOf(*row, "outRO") || out.empty())
                continue;
            Value value = record->get(in);
            const std::string outType = upper(textOf(*row, "outType"));
            const std::string inType = upper(textOf(*row, "inType"));
            // A map row without an out type counts as character, which means no conversion. A
            // missing in type is taken from the value itself.
            const char outLetter = outType.empty() ? 'C' : outType[0];
            const char inLetter = inType.empty() ? value.typeLetter() : inType[0];
            if (outLetter == 'L' && flagOf(*row, "booleanNot") && value.isLogical()) value = Value(!value.logical());
            if (outLetter != 'C' && outLetter != 'M' && outLetter != inLetter)
                value = convertOut(value, outLetter, textOf(*row, "length"));
            // Money format follows the in type, not the out type: a 5 from a 'Y' field mapped to
            // 'C' is still written as "5.00".
            std::string shown = plainText(value, inLetter == 'Y');
            if (inLetter == 'Y') shown = trimmed(shown);
            if (flagOf(*row, "outTrimmed")) shown = rtrim(shown);
            // A blank value writes no line at all, rather than a key with nothing after it.
            if (trimmed(shown).empty()) continue;
            const QString line = QString::fromStdString(out + "=" + oneLine(shown) + "\r\n");
            text += beforeRemapToKSField(record, line);
        }
        return afterRemapToKS(record, text);
    });
}

// Returns true only after the import program's .tmp file has appeared. The request text is kept in
// m_cRequest from the start, so a caller can still read it after a failure.
bool ksBizObj::save()
{
    return guardOr("save", false, [&] {
        m_cErrorText.clear();
        m_cRequest = remapToKS();
        const QString file = m_cImportPath + m_cSaveFile;
        // The size check below counts these converted bytes, not the characters of the request,
        // since the two can differ.
        const QByteArray bytes = QByteArray::fromStdString(utf8ToWin1252(m_cRequest.toStdString()));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            m_cErrorText = QStringLiteral("Unable to write ") + file + QStringLiteral(".");
            return false;
        }
        // Closed before the program starts, so that buffered bytes are in the file by the time it
        // is read.
        out.close();
        const QString xmlFolder = withSeparator(settingText("oApp", "cXMLPath"));
        if (!xmlFolder.isEmpty()) {
            // This copy is an extra; if it cannot be opened, the save goes on without an error.
            QFile copy(xmlFolder + QStringLiteral("Keystroke") + m_cResource + QStringLiteral(".txt"));
            if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) copy.write(bytes);
        }
        const QFileInfo info(file);
        // Only the last suffix is replaced: "order.1.txt" gives "order.1.tmp", in the same folder.
        const QString taken = withSeparator(info.path()) + info.completeBaseName() + QStringLiteral(".tmp");
        // A .tmp file left by an earlier order would end the wait at once and count this one as
        // taken, so it has to go before the program is started.
        QFile::remove(taken);
        const QString data = settingText("oBackOfficeApp", "cKeystrokeData", QStringLiteral("data"));
        const QStringList arguments{QStringLiteral("/d"), data, QStringLiteral("/NOP"), QStringLiteral("DISPLAY=0"),
                                    QStringLiteral("/FILENAME=") + m_cSaveFile};
        if (!runProgram(programPath(QStringLiteral("cKSImportProgram"), QStringLiteral("imptrn.exe")), arguments))
            return false;
        return waitForFile(taken);
    });
}
