/*
 * Turns records into request bodies and answers into cursor rows for web API business objects.
 * load() reads the field map of one resource from a reference table and indexes it by API name and
 * local name; outgoing records pass through remapToREST and serialize, incoming ones from
 * deserialize through fillFromCollection, fillItem and fillRecord to insert. With m_lUseDataMap
 * set, a bkDataMapper does the mapping and the table stays unread. The row pointers in m_lastRows
 * point into m_map, so both must be reset together. The rest builds query strings, converts dates,
 * saves copies of requests and answers, and drives FTP and HTTP transfers.
 */
#include "bkAPIBizObj.h"

#include "Cursor.h"
#include "Names.h"
#include "ReferenceTable.h"
#include "WebApiHost.h"
#include "bkDataMapper.h"
#include "bkDate.h"
#include "bkFTP.h"
#include "bkHTTP.h"
#include "bkRest.h"
#include "bkXMLSerializer.h"
#include "bkwJSONSerializer.h"
#include "jsontext.h"
#include "urlutils.h"
#include "webtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace bk;

namespace {

// The bytes are cast to unsigned char before isspace, which is undefined for the negative values
// that UTF-8 bytes take where char is signed.
std::string trimmed(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string textOf(const Value& v)
{
    if (v.isText()) return trimmed(v.text());
    if (v.isNull()) return {};
    return v.toString();
}

// Texts are compared without regard to case or outer blanks, and a text outside the list counts as
// false, so "on" or "2" is false while ".T." is true.
bool logicalOf(const Value& v)
{
    if (v.isLogical()) return v.logical();
    if (v.isText()) {
        const std::string t = lower(trimmed(v.text()));
        return t == "true" || t == "t" || t == "1" || t == "yes" || t == "y" || t == ".t.";
    }
    return v.toBool();
}

QString q(const std::string& s) { return QString::fromStdString(s); }

// Fixed English names, as an RFC-2822 date needs them whatever the locale; monthNumber reads the
// same table back.
const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// Only the first three letters count, so "Jan" and "January" both give 1. 0 means no month was
// recognised.
int monthNumber(std::string_view name)
{
    const std::string three = lower(name.substr(0, 3));
    for (int i = 0; i < 12; ++i)
        if (lower(kMonths[i]) == three) return i + 1;
    return 0;
}

// "Jan 5, 2015": a month name, the day and a four-digit year, no time.
std::optional<DateTime> readMonthDayYear(const std::string& text)
{
    // A colon means a time is present, and such a text is left to bkDate in transformDate.
    if (text.size() < 8 || text.find(':') != std::string::npos) return std::nullopt;
    const std::string year = text.substr(text.size() - 4);
    if (!std::all_of(year.begin(), year.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const int month = monthNumber(text);
    const std::size_t b1 = text.find(' ');
    if (month == 0 || b1 == std::string::npos) return std::nullopt;
    const std::size_t b2 = text.find(' ', b1 + 1);
    // In "Jan 5, 2015" the blanks are at 3 and 6, so two characters, "5,", are taken and the comma
    // is dropped below. A day the month does not have, such as Feb 30, then fails isValidYmd.
    std::string day = text.substr(b1 + 1, b2 == std::string::npos ? std::string::npos : b2 - b1 - 1);
    day.erase(std::remove(day.begin(), day.end(), ','), day.end());
    const int y = std::atoi(year.c_str()), d = std::atoi(day.c_str());
    if (!Date::isValidYmd(y, month, d)) return std::nullopt;
    return DateTime::fromParts(y, month, d);
}

// The text without its zone: a trailing "Z", "+hh:mm", "+hhmm", "GMT" or "UT".
std::string withoutZone(std::string text)
{
    const auto cut = [&](std::size_t n) { text = trimmed(text.substr(0, text.size() - n)); };
    if (text.empty()) return text;
    const std::string low = lower(text);
    // The blank before the zone is part of the test, but only three letters are cut; the trim
    // inside cut removes the blank.
    if (low.ends_with(" gmt") || low.ends_with(" utc")) {
        cut(3);
        return text;
    }
    // A final Z is taken as a zone only in a text longer than a bare ten-character date that also
    // holds a capital T.
    if (low.back() == 'z' && text.size() > 10 && text.find('T') != std::string::npos) {
        cut(1);
        return text;
    }
    // The hyphens of a date such as 2015-01-05 stand at 4 and 7, so a sign before place 10 is not
    // an offset. In "2015-01-05T10:00:00-0600" the last sign is at 19, the tail "0600" is four
    // digits, and five characters are cut.
    const std::size_t sign = text.find_last_of("+-");
    if (sign == std::string::npos || sign < 10) return text;
    const std::string tail = text.substr(sign + 1);
    const bool zone = (tail.size() == 4 && std::all_of(tail.begin(), tail.end(), ::isdigit)) ||
                      (tail.size() == 5 && tail[2] == ':' && std::isdigit(tail[0]) && std::isdigit(tail[1]) &&
                       std::isdigit(tail[3]) && std::isdigit(tail[4]));
    if (zone) cut(tail.size() + 1);
    return text;
}

std::string offsetHHMM(int minutes, bool colon)
{
    char buf[16];
    // The sign is written apart from the digits: -90 gives a = 90, hence "-01:30" with the colon
    // or "-0130" without. Dividing -90 itself would put a minus into both halves.
    const int a = std::abs(minutes);
    std::snprintf(buf, sizeof buf, colon ? "%c%02d:%02d" : "%c%02d%02d", minutes < 0 ? '-' : '+', a / 60, a % 60);
    return buf;
}

} // namespace

bkAPIBizObj::bkAPIBizObj(QObject* parent) : bkBizObj(parent)
{
    m_name = QStringLiteral("bkAPIBizObj");
    m_cSerializedAs = QStringLiteral("JSON");
}

bkAPIBizObj::~bkAPIBizObj() = default;

bool bkAPIBizObj::init(const QVariantList& values)
{
    // The parameters are added only after the base class has accepted its start values; when it
    // refuses, addParms is not called.
    if (!bkBizObj::init(values)) return false;
    addParms();
    return true;
}

void bkAPIBizObj::load()
{
    bkBizObj::load();
    // The two indexes hold places in m_map and m_lastRows holds pointers into it, so they are
    // emptied along with it. A pointer kept over a reload would refer to a row that is gone.
    m_map.clear();
    m_byApiField.clear();
    m_byWxField.clear();
    m_lastRows.clear();
    m_lastRowsChecked = 0;
    // The map then stays empty, and findRow finds nothing.
    if (m_lUseDataMap || m_cMapAlias.isEmpty()) return;
    const CursorPtr table = loadReferenceTable(m_cMapAlias.toStdString());
    const std::string prefix = m_cMapPrefix.toStdString();
    const std::string resource = upper(m_cResource.toStdString());
    // A column the table does not have reads as empty text, and in the flag below as false, so a
    // table without an optional column still loads.
    const auto text = [&](RecNo r, const std::string& field) {
        const int f = table->fieldIndex(field);
        return f < 0 ? std::string() : textOf(table->value(r, f));
    };
    const auto flag = [&](RecNo r, const std::string& field) {
        const int f = table->fieldIndex(field);
        return f >= 0 && logicalOf(table->value(r, f));
    };
    // Record numbers run from 1 up to and including reccount().
    for (RecNo r = 1; r <= table->reccount(); ++r) {
        if (upper(text(r, "resource")) != resource) continue;
        MapRow row;
        row.resource = text(r, "resource");
        row.wxField = text(r, "wxField");
        row.wxType = upper(text(r, "wxType"));
        row.apiField = text(r, prefix + "Field");
        // Types are held in upper case because the mapping code compares them exactly with "L",
        // "M", "C", "D" and "T".
        row.apiType = upper(text(r, prefix + "Type"));
        row.length = text(r, "length");
        row.booleanNot = flag(r, "booleanNot");
        row.readOnly = flag(r, prefix + "RO");
        m_map.push_back(std::move(row));
    }
    // Every member of every record of a download is looked up here: by name
    // once, not row by row. The first row of a name is the one found.
    for (std::size_t i = 0; i < m_map.size(); ++i) {
        m_byApiField.try_emplace(m_map[i].apiField, i);
        // Rows without a local field are left out here, so that an empty name does not find one of
        // them; they can still be found by API name.
        if (!m_map[i].wxField.empty()) m_byWxField.try_emplace(m_map[i].wxField, i);
    }
}

void bkAPIBizObj::setCAPIPath(const QString& path)
{
    // The address is split once here, and apiHost reads the parts, so m_cAPIPath and m_oURL must
    // change together.
    m_oURL = crackUrl(path.toStdString());
    m_cAPIPath = path;
}

QString bkAPIBizObj::apiHost(int& port) const
{
    QString server = m_oURL && m_oURL->get("cServer").isText() ? q(m_oURL->get("cServer").text()) : QString();
    port = 443;
    const int colon = server.lastIndexOf(QLatin1Char(':'));
    // "store:8443" gives the server "store" and port 8443, and a name without a colon keeps 443. A
    // text ending in "]" is a bracketed IPv6 address without a port, whose colons belong to the
    // address.
    if (colon > 0 && !server.endsWith(QLatin1Char(']'))) {
        port = server.mid(colon + 1).toInt();
        server = server.left(colon);
    }
    return server;
}

// ---------------------------------------------------------------- parameters

namespace {
// The "=" stays in the name, so that "page=" does not match an entry "pagesize=50". A parameter
// without "=" has no name, and addParm appends it without looking for an earlier one.
QString parmName(const QString& parm)
{
    const int eq = parm.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : parm.left(eq + 1);
}
} // namespace

void bkAPIBizObj::addParm(const QString& parm)
{
    const QString name = parmName(parm);
    if (!name.isEmpty()) {
        for (QString& p : m_aParms)
            if (p.startsWith(name, Qt::CaseInsensitive)) {
                // Replaced where it stands, so the order of the query does not change when a value
                // is set again.
                p = parm;
                return;
            }
    }
    // A single blank entry is how clearParms and removeParm leave an empty list; the first real
    // parameter takes its place.
    if (m_aParms.size() == 1 && m_aParms.front().isEmpty()) m_aParms.front() = parm;
    else m_aParms.append(parm);
}

void bkAPIBizObj::removeParm(const QString& name)
{
    const QString key = name.endsWith(QLatin1Char('=')) ? name : name + QLatin1Char('=');
    for (int i = 0; i < m_aParms.size(); ++i)
        if (m_aParms[i].startsWith(key, Qt::CaseInsensitive)) {
            m_aParms.removeAt(i);
            break;
        }
    // The list is not left without entries; getQueryParms skips the blank one.
    if (m_aParms.isEmpty()) m_aParms.append(QString());
}

void bkAPIBizObj::clearParms() { m_aParms = QStringList{QString()}; }

QString bkAPIBizObj::renderPlaceholder(const QString& parm) const
{
    // Only a text with exactly two "@" is looked at, so a value holding one, such as a mail
    // address, goes out as it is. With m_nIterations at 3, "page=@nIterations@" becomes "page=3";
    // an unknown name between the signs leaves the text unchanged.
    if (parm.count(QLatin1Char('@')) != 2) return parm;
    const int a = parm.indexOf(QLatin1Char('@'));
    const int b = parm.indexOf(QLatin1Char('@'), a + 1);
    const QString name = parm.mid(a + 1, b - a - 1);
    QString value;
    if (name.compare(QLatin1String("nIterationBlockSize"), Qt::CaseInsensitive) == 0)
        value = QString::number(m_nIterationBlockSize);
    else if (name.compare(QLatin1String("nIterations"), Qt::CaseInsensitive) == 0)
        value = QString::number(m_nIterations);
    else
        return parm;
    return parm.left(a) + value + parm.mid(b + 1);
}

QString bkAPIBizObj::getQueryParms()
{
    QStringList parts;
    // Placeholders are filled in on a copy, so the stored parameter keeps its "@" marks and the
    // next request gets the counts of that moment. Entries are joined as they stand, without
    // percent-encoding.
    for (const QString& p : m_aParms)
        if (!p.isEmpty()) parts << renderPlaceholder(p);
    if (parts.isEmpty()) return {};
    return QLatin1Char('?') + parts.join(QLatin1Char('&'));
}

QString bkAPIBizObj::parseParm(const QString& name, const QString& query)
{
    const QString key = name.endsWith(QLatin1Char('=')) ? name : name + QLatin1Char('=');
    // For "page" in "?limit=50&page=3" the key "page=" is found at 10, the value starts at 15 and,
    // with no "&" after it, runs to the end: "3". A missing name and an empty value both give an
    // empty string.
    const int at = query.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0) return {};
    const int from = at + int(key.size());
    const int amp = query.indexOf(QLatin1Char('&'), from);
    return amp < 0 ? query.mid(from) : query.mid(from, amp - from);
}

// ---------------------------------------------------------------- bodies

std::string bkAPIBizObj::serialize(const Value& record)
{
    std::string text = getJSON()->serialize(record);
    // A text that already starts with "[" is not wrapped a second time, and an empty one becomes
    // "[]". Escaping comes last, so it covers the finished body.
    if (m_lSerializeAsArray && (text.empty() || text.front() != '[')) text = "[" + text + "]";
    return escape(text);
}

std::string bkAPIBizObj::escape(std::string_view text) const
{
    if (!m_lEscapeOnSerialize) return std::string(text);
    // The host is asked at each call, so a changed lTranslateNBSP applies from the next body on.
    return webapi::escapeNonAscii(text, webapi::WebApiHost::current().lTranslateNBSP());
}

Value bkAPIBizObj::deserialize(std::string_view text)
{
    // Only "XML", in any case, selects the XML reader; any other value of m_cSerializedAs is read
    // as JSON.
    if (m_cSerializedAs.compare(QLatin1String("XML"), Qt::CaseInsensitive) == 0)
        return deserializeXML(text, m_cXMLTag.toStdString());
    return deserializeJSON(text);
}

Value bkAPIBizObj::deserializeJSON(std::string_view text)
{
    // Looked over in place: an answer of many records is not copied to learn
    // that it holds more than blanks.
    const bool blank = std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    // A text without "{" gives an empty Value and is not parsed. That covers a plain-text message
    // and also "[]", so callers get no empty collection for an empty list.
    if (blank || text.find('{') == std::string_view::npos) return {};
    return getJSON()->deserializeJSON(text);
}

Value bkAPIBizObj::deserializeXML(std::string_view text, std::string_view tag)
{
    const std::string t = trimmed(text);
    // The declaration must come first after the blanks are trimmed; an HTML error page, for one,
    // gives an empty Value instead of reaching the parser.
    if (t.empty() || t.rfind("<?xml", 0) != 0) return {};
    return getXML()->deserializeXML(t, tag);
}

std::string bkAPIBizObj::formatJSON(std::string_view text) { return formatjson(text); }

void bkAPIBizObj::stripNulls(const RecordPtr& record)
{
    if (!record) return;
    // Names are collected first and removed afterwards, since removing during the walk would shift
    // the places still to be read.
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < record->size(); ++i)
        if (record->valueAt(i).isNull()) gone.push_back(record->nameAt(i));
    for (const std::string& n : gone) record->remove(n);
}

// ---------------------------------------------------------------- mapping

const bkAPIBizObj::MapRow* bkAPIBizObj::findRow(std::string_view name, bool apiOnly) const
{
    std::string_view n = name;
    while (!n.empty() && std::isspace(static_cast<unsigned char>(n.front()))) n.remove_prefix(1);
    while (!n.empty() && std::isspace(static_cast<unsigned char>(n.back()))) n.remove_suffix(1);
    // An API name wins over a local field of the same name, and with apiOnly the local names are
    // not tried. The pointer returned leads into m_map and is good only until the next load().
    if (const auto it = m_byApiField.find(n); it != m_byApiField.end()) return &m_map[it->second];
    if (apiOnly) return nullptr;
    if (const auto it = m_byWxField.find(n); it != m_byWxField.end()) return &m_map[it->second];
    return nullptr;
}

RecordPtr bkAPIBizObj::getFieldMap(const QString& field)
{
    // Found by API or local name. The record is a copy, so changing it does not alter the map.
    const MapRow* r = findRow(field.toStdString());
    if (!r) return nullptr;
    auto rec = Record::make();
    rec->set("resource", r->resource);
    rec->set("wxField", r->wxField);
    rec->set("wxType", r->wxType);
    rec->set(m_cMapPrefix.toStdString() + "Field", r->apiField);
    rec->set(m_cMapPrefix.toStdString() + "Type", r->apiType);
    rec->set("length", r->length);
    rec->set("booleanNot", r->booleanNot);
    rec->set(m_cMapPrefix.toStdString() + "RO", r->readOnly);
    return rec;
}

QString bkAPIBizObj::getWXField(const QString& apiName)
{
    // Asks for API names only, so a local name passed by mistake is not answered with itself.
    // Empty means either no row or a row without a local field.
    const MapRow* r = findRow(apiName.toStdString(), true);
    return r ? q(r->wxField) : QString();
}

Value bkAPIBizObj::castTo(const Value& v, char type)
{
    // Null and unreadable values become the blank of the type instead of staying null: as 'C' null
    // gives an empty text, as 'N' it gives 0.0. strtod stops at the first character it cannot use,
    // so "12.50 USD" as 'N' is 12.5, and as 'I' it is cut to 12.
    switch (std::toupper(static_cast<unsigned char>(type))) {
    case 'C':
    case 'M':
        if (v.isText()) return v;
        if (v.isNull()) return Value(std::string());
        if (v.kind() == Value::Kind::Integer) return Value(std::to_string(v.integer()));
        if (v.kind() == Value::Kind::Number) return Value(numberToText(v.number()));
        if (v.isLogical()) return Value(std::string(v.logical() ? "true" : "false"));
        if (v.isObject()) return Value(std::string());
        return Value(v.toString());
    case 'N':
    case 'Y':
        if (v.isNumeric()) return type == 'Y' ? Value(Currency::fromDouble(v.toDouble())) : v;
        if (v.isText()) return Value(std::strtod(trimmed(v.text()).c_str(), nullptr));
        return Value(v.isLogical() ? (v.logical() ? 1.0 : 0.0) : 0.0);
    case 'I':
        if (v.kind() == Value::Kind::Integer) return v;
        // Cut toward zero and not rounded: 2.7 gives 2 and -2.7 gives -2, the same as the cast of
        // a text below.
        if (v.isNumeric()) return Value(static_cast<int64_t>(std::trunc(v.toDouble())));
        if (v.isText()) return Value(static_cast<int64_t>(std::strtod(trimmed(v.text()).c_str(), nullptr)));
        return Value(static_cast<int64_t>(v.isLogical() && v.logical() ? 1 : 0));
    case 'L': return Value(logicalOf(v));
    case 'D': return transformDate(v, QStringLiteral("D"));
    case 'T': return transformDate(v, QStringLiteral("T"));
    default: return v;
    }
}

RecordPtr bkAPIBizObj::remapToREST(const RecordPtr& local)
{
    // The data mapper's result is returned as it is; postRemapToREST runs only on a record made
    // from the table.
    if (m_lUseDataMap) return remapOut(local);
    RecordPtr remote = mapByTable(local);
    postRemapToREST(remote);
    return remote;
}

RecordPtr bkAPIBizObj::mapByTable(const RecordPtr& local)
{
    auto remote = Record::make();
    if (!local) return remote;
    for (std::size_t i = 0; i < local->size(); ++i) {
        const MapRow* row = findRow(local->nameAt(i));
        // Fields without a row and fields marked read-only are dropped silently, so they do not
        // reach the request.
        if (!row || row->readOnly) continue;
        Value v = local->valueAt(i);
        const std::string& at = row->apiType;
        const std::string& lt = row->wxType;
        // Memo and character are both plain text, so a field that is one here and the other there
        // is not cast.
        const auto memoOrText = [](const std::string& t) { return t == "M" || t == "C"; };
        // The API flag has the opposite sense of the local one: a local true goes out as false.
        // localValue turns it back on the way in.
        if (at == "L" && row->booleanNot) v = Value(!logicalOf(v));
        else if (!(at == lt || lt.empty() || (memoOrText(at) && memoOrText(lt))) && !at.empty()) v = castTo(v, at[0]);
        // Runs after any cast, so dates whose types already agree are turned into text as well.
        if (at == "D" || at == "T") v = transformDate(v, QStringLiteral("RFC-2822"));
        // Memo text keeps its outer blanks and line ends; other text is trimmed.
        if (v.isText() && lt != "M") v = Value(trimmed(v.text()));
        remote->set(row->apiField, v);
    }
    return remote;
}

RecordPtr bkAPIBizObj::remapToWX(const RecordPtr& remote)
{
    if (m_lUseDataMap) return remapIn(remote);
    auto local = Record::make();
    if (!remote) return local;
    const std::size_t n = remote->size();
    local->reserve(n);
    // Looks up the rows for this record's members by place, so it must run before m_lastRows is
    // read below.
    const bool distinct = placeRows(*remote);
    for (std::size_t i = 0; i < n; ++i) {
        const Value& v = remote->valueAt(i);
        // Nested records and lists have no place in a flat row and are left out.
        if (v.isObject()) continue;
        const MapRow* row = m_lastRows[i].row;
        if (!row) continue;
        if (distinct) local->appendDistinct(localName(*row), localValue(*row, v));
        else local->set(localName(*row), localValue(*row, v));
    }
    return local;
}

bool bkAPIBizObj::placeRows(const Record& remote)
{
    const std::size_t n = remote.size();
    if (m_lastRows.size() < n) m_lastRows.resize(n);
    bool changed = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& name = remote.nameAt(i);
        LastRow& last = m_lastRows[i];
        // Records of one download tend to repeat the same members in the same order, so a name
        // equal to the last one at this place reuses its row without a lookup. A name without a
        // row is remembered too, as a null row.
        if (last.known && name == last.name) continue;
        last = {true, name, findRow(name, true)};
        changed = true;
    }
    // Whether the local names of these places all differ: then each member
    // is added without looking for its name among those added before.
    if (changed) {
        // Compares the places pair by pair, which is costly for wide records but happens only when
        // a name has changed.
        m_lastRowsDistinct = true;
        for (std::size_t i = 0; i < n && m_lastRowsDistinct; ++i)
            for (std::size_t j = 0; j < i && m_lastRowsDistinct; ++j)
                if (m_lastRows[i].row && m_lastRows[j].row &&
                    iequals(localName(*m_lastRows[i].row), localName(*m_lastRows[j].row)))
                    m_lastRowsDistinct = false;
        m_lastRowsChecked = n;
    }
    // A record no longer than the checked length is covered by that check. If a changed record of
    // 5 members follows one of 10, only 5 places are checked; a later record of 10 that brings no
    // change then gets false, and remapToWX uses set(), which copes with repeated names.
    return m_lastRowsDistinct && n <= m_lastRowsChecked;
}

const bkAPIBizObj::MapRow* bkAPIBizObj::placedRow(std::size_t place) const
{
    return place < m_lastRows.size() ? m_lastRows[place].row : nullptr;
}

Value bkAPIBizObj::localValue(const MapRow& row, const Value& v)
{
    if (row.apiType == "L" && row.booleanNot) return Value(!logicalOf(v));
    // The local type counts only when the row also has a local field; otherwise the API type is
    // used. With neither, the value passes unchanged.
    const std::string& type = !row.wxField.empty() && !row.wxType.empty() ? row.wxType : row.apiType;
    // Wire texts become the field's type: the cursor holds typed values only.
    return type.empty() ? v : castTo(v, type[0]);
}

RecordPtr bkAPIBizObj::remapOut(const RecordPtr& local, bool noBlanks)
{
    bkDataMapper* m = getDataMap();
    // Without a mapper the result is an empty record and not null, here and in remapIn, so callers
    // can go on without a test.
    return m ? m->mapOut(local, noBlanks).native : Record::make();
}

RecordPtr bkAPIBizObj::remapIn(const RecordPtr& remote)
{
    bkDataMapper* m = getDataMap();
    return m ? m->mapIn(remote) : Record::make();
}

QString bkAPIBizObj::getFields(const QString& delimiter)
{
    if (m_lUseDataMap) {
        bkDataMapper* m = getDataMap();
        return m ? m->getFields(delimiter) : QString();
    }
    QStringList parts;
    for (const MapRow& r : m_map) {
        QString def;
        // A row with field cSku, type C and length 50 gives "cSku C(50)". A row lacking a local
        // name or type is described by its API side, with colons removed, so "g:price" of type N
        // gives "gprice N".
        if (!r.wxField.empty() && !r.wxType.empty()) {
            def = q(r.wxField) + QLatin1Char(' ') + q(r.wxType);
        } else {
            std::string name = r.apiField;
            name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
            def = q(name) + QLatin1Char(' ') + q(r.apiType);
        }
        if (!r.length.empty()) def += QLatin1Char('(') + q(r.length) + QLatin1Char(')');
        parts << def;
    }
    return parts.join(delimiter);
}

// ---------------------------------------------------------------- filling

RecordPtr bkAPIBizObj::appendUncounted(const RecordPtr& record)
{
    // The order matters: the new row gets its defaults first and the record's values are written
    // over them. The record is dereferenced, so it must not be null.
    return guard("insert", [&]() -> RecordPtr {
        Cursor& c = requireCursor();
        c.append();
        setFieldDefaultValues();
        if (m_lStripBlankFieldsOnSetRecord) stripBlanks(record);
        beforeSetRecord(record);
        c.fromRecord(*record);
        return nullptr;
    });
}

void bkAPIBizObj::fillRecord(const RecordPtr& remote) { insert(remapToWX(remote)); }

void bkAPIBizObj::fillFromCollection(const Value& payload)
{
    if (!payload.isObject() || !payload.object()) return;
    // The shared pointer keeps the list alive while events are processed between items, when a
    // handler could drop the payload. Items count from 1, and a payload that is not a collection
    // is treated as a single item.
    if (auto list = std::dynamic_pointer_cast<Collection>(payload.object())) {
        for (int i = 1; i <= list->count(); ++i) {
            fillItem(list->item(i));
            QCoreApplication::processEvents();
        }
        return;
    }
    fillItem(payload);
}

void bkAPIBizObj::fillItem(const Value& item)
{
    const Value node = getDataNode(item);
    // The hook sees the unwrapped node and can skip the item by returning false. It also runs for
    // nodes that are not records, which are then ignored.
    if (!fillHook(node)) return;
    const auto rec = node.isObject() ? std::dynamic_pointer_cast<Record>(node.object()) : nullptr;
    if (rec) fillRecord(rec);
}

// ---------------------------------------------------------------- dates

Value bkAPIBizObj::transformDate(const Value& value, const QString& outTypeIn, bool ignoreOffsets)
{
    const QString outType = outTypeIn.toUpper();
    static const QStringList kTypes{"T", "D", "RFC-2822", "XML", "YYYY-MM-DD"};
    // An unknown output type hands the value back untouched, not blanked.
    if (!kTypes.contains(outType)) return value;

    DateTime t;
    if (value.isDateTime()) {
        t = value.dateTime();
    } else if (value.isDate()) {
        t = DateTime::fromDate(value.date());
    } else if (value.isText()) {
        std::string text = trimmed(value.text());
        // Dropping the zone keeps the clock time as written: "2015-01-05T10:00:00-06:00" is read
        // as 10:00.
        if (ignoreOffsets) text = withoutZone(text);
        if (const auto mdy = readMonthDayYear(text)) {
            t = *mdy;
        } else if (!text.empty()) {
            bkDate reader;
            reader.load(Value(text));
            t = reader.toT();
        }
    } else if (!value.isNull()) {
        // Numbers, logicals and objects are not dates and pass through; null goes on with t empty
        // and ends as a blank of the output type.
        return value;
    }

    if (outType == "T") return Value(t);
    if (outType == "D") return Value(t.isEmpty() ? Date{} : t.date());
    // The text formats have no form for a blank date, so it becomes an empty text, while T and D
    // above return an empty typed value.
    if (t.isEmpty()) return Value(std::string());
    const Date d = t.date();
    // Taken for the date's own moment, as a zone with daylight saving has two offsets in a year.
    const int offset = bkDate::offsetAtLocal(t.secs);
    char buf[64];
    if (outType == "RFC-2822") {
        // kDays starts at Sunday, so dayOfWeek() has to count Sunday as 1. 5 January 2015 at 10:00
        // with an offset of -360 minutes gives "Mon, 5 Jan 2015 10:00:00 -0600".
        std::snprintf(buf, sizeof buf, "%s, %d %s %04d %02d:%02d:%02d %s", kDays[d.dayOfWeek() - 1], d.day(),
                      kMonths[d.month() - 1], d.year(), t.hour(), t.minute(), t.second(),
                      offsetHHMM(offset, false).c_str());
    } else if (outType == "XML") {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", d.year(), d.month(), d.day(), t.hour(),
                      t.minute(), t.second(), offsetHHMM(offset, true).c_str());
    } else {
        // Month and day carry no leading zeros: 5 January 2015 gives "2015-1-5".
        std::snprintf(buf, sizeof buf, "%d-%d-%d", d.year(), d.month(), d.day());
    }
    return Value(std::string(buf));
}

void bkAPIBizObj::transformDates(const RecordPtr& record)
{
    if (!record) return;
    for (std::size_t i = 0; i < record->size(); ++i) {
        const MapRow* row = findRow(record->nameAt(i), true);
        // Converts in place, and only members whose API type is T or D; the names must still be
        // API names, so this belongs before the remapping.
        if (!row || (row->apiType != "T" && row->apiType != "D")) continue;
        if (record->valueAt(i).isObject()) continue;
        record->valueAt(i) = transformDate(record->valueAt(i), q(row->apiType));
    }
}

// ---------------------------------------------------------------- logs

QString bkAPIBizObj::logPath(const QString& fileName) const
{
    // Any folder in the name is dropped, so the file lies directly in the host's folder, whose
    // path already ends with a separator.
    return webapi::WebApiHost::current().cXMLPath() + QFileInfo(fileName).fileName();
}

void bkAPIBizObj::saveJSON(const QString& text, const QString& fileName)
{
    // A name with a slash is used as a path of its own; a bare one goes to the host's folder.
    const QString path = fileName.contains(QLatin1Char('/')) ? fileName : logPath(fileName);
    // A copy of the last request or answer, rewritten with every request:
    // written over in place, as a new file made, synced and renamed each
    // time costs more than the request itself. Opened to read and write (to
    // write alone empties it) and cut to its length after the write: a file
    // emptied and written again is flushed to the disk on close.
    QFile f(path);
    // The folder is created only after a failed open, which spares the check on the usual run. If
    // the second try fails too, nothing is written but the trace below still goes out.
    if (!f.open(QIODevice::ReadWrite)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        f.open(QIODevice::ReadWrite);
    }
    // The bytes and the trace line are made in buffers kept with their room
    // from one copy to the next: a large answer is not written into fresh
    // memory (a page fault every few kilobytes) twice over for every block.
    thread_local QByteArray bytes;
    thread_local QString line;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // requiredSpace is an upper bound; the buffer is cut to the bytes really written afterwards.
    bytes.resize(utf8.requiredSpace(text.size()));
    char* const end = utf8.appendToBuffer(bytes.data(), text);
    // A lone surrogate is written as toUtf8 writes it.
    if (utf8.hasError()) bytes = text.toUtf8();
    else bytes.truncate(end - bytes.data());
    // Cut only after a complete write and only when the old copy was longer: 300 bytes over an old
    // 900 leave 600 stale ones that must go.
    if (f.isOpen() && f.write(bytes) == bytes.size() && f.size() > bytes.size()) f.resize(bytes.size());
    // Built in one piece: an answer of many records is copied once, not at
    // every join.
    const QLatin1String crlf("\r\n");
    // Emptied with its room kept, unless the host holds on to the last one.
    line.resize(0);
    // 32 is the fixed text: 12 for "Saved file: ", 11 for the contents label with its tabs, 3 more
    // tabs and three line ends of 2.
    line.reserve(path.size() + text.size() + 32);
    line += QLatin1String("Saved file: ");
    line += path;
    line += crlf;
    line += QLatin1String("\t\tContents:");
    line += crlf;
    line += QLatin1String("\t\t\t");
    line += text;
    line += crlf;
    // Handed on as a copy of its own: a trace that saves another copy on the
    // way makes a new line, not one written over this.
    const QString traced = line;
    traceText(traced, true);
}

void bkAPIBizObj::setResponse(std::string_view reply)
{
    // An empty answer, a leading byte-order mark and bytes that are not UTF-8
    // take the way of fromUtf8 itself.
    if (!reply.empty() && !reply.starts_with("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // No more UTF-16 units than bytes; the room of the last answer is
        // reused unless someone shares it.
        m_cResponse.resize(static_cast<qsizetype>(reply.size()));
        QChar* const begin = m_cResponse.data();
        QChar* const end = utf8.appendToBuffer(begin, QByteArrayView(reply.data(), static_cast<qsizetype>(reply.size())));
        // Multi-byte characters need fewer units than bytes, so the string is cut to its real end.
        // On an error the partly filled string is overwritten by fromUtf8 below.
        if (!utf8.hasError()) {
            m_cResponse.truncate(end - begin);
            return;
        }
    }
    m_cResponse = QString::fromUtf8(reply.data(), static_cast<qsizetype>(reply.size()));
}

void bkAPIBizObj::traceText(const QString& text, bool verbose) const
{
    webapi::WebApiHost::current().trace(text, m_name, verbose);
}

// ---------------------------------------------------------------- FTP and downloads

bool bkAPIBizObj::ftpLogin()
{
    bkFTP* ftp = getFTP();
    if (!ftp) return false;
    // The settings are copied at each login, so a changed server or password applies from the next
    // one. ftpConnect returns 0 for success, and m_cErrorText is written only on failure.
    ftp->lPassiveFTP = true;
    ftp->cServer = m_cServer.toStdString();
    ftp->cUsername = m_cUsername.toStdString();
    ftp->cPassword = m_cPassword.toStdString();
    m_ftpOpen = ftp->ftpConnect() == 0;
    if (!m_ftpOpen) m_cErrorText = q(ftp->cErrorMsg);
    return m_ftpOpen;
}

void bkAPIBizObj::ftpLogout()
{
    if (bkFTP* ftp = getFTP()) ftp->ftpClose();
    m_ftpOpen = false;
}

bool bkAPIBizObj::lFTPLoggedIn()
{
    // Does not open a first session: until ftpLogin has succeeded, this and the file methods that
    // call it return false.
    if (!m_ftpOpen) return false;
    bkFTP* ftp = getFTP();
    if (!ftp) return m_ftpOpen = false;
    if (ftp->ftpCommand("NOOP") != 0) {
        const QString why = q(ftp->cErrorMsg);
        // A session that was ended or timed out is opened again, and ftpLogin sets m_ftpOpen to
        // the outcome. The test relies on the wording of bkFTP's messages, so the two must be
        // changed together. Any other error marks the session closed.
        if (why.startsWith(QLatin1String("The FTP session was terminated")) ||
            why.startsWith(QLatin1String("The operation timed out"))) {
            ftpLogin();
        } else {
            m_cErrorText = why;
            m_ftpOpen = false;
        }
    }
    return m_ftpOpen;
}

bool bkAPIBizObj::ftpSetFolder(const QString& folder)
{
    bkFTP* ftp = getFTP();
    // Trusts the flag alone and sends no NOOP, so a session that has ended unnoticed is not
    // reopened here.
    return ftp && m_ftpOpen && ftp->ftpSetDirectory(folder.toStdString()) == 0;
}

bool bkAPIBizObj::ftpDelete(const QString& remoteFile)
{
    if (!lFTPLoggedIn()) return false;
    // The client needs no null test here, as lFTPLoggedIn returns true only after finding one;
    // ftpDownload and ftpIsFile rely on the same.
    return getFTP()->ftpDeleteFile(remoteFile.toStdString()) == 0;
}

bool bkAPIBizObj::ftpDownload(const QString& remoteFile, const QString& localFile)
{
    if (!lFTPLoggedIn()) return false;
    return getFTP()->ftpGetFileEx(remoteFile.toStdString(), localFile.toStdString()) == 0;
}

bool bkAPIBizObj::ftpIsFile(const QString& name)
{
    if (!lFTPLoggedIn()) return false;
    std::vector<std::string> entries;
    getFTP()->ftpGetDirectory(entries, name.toStdString());
    // An empty listing still holds its one blank entry.
    return std::any_of(entries.begin(), entries.end(), [](const std::string& e) { return !e.empty(); });
}

bool bkAPIBizObj::httpDownload(const QString& url, const QString& localFile)
{
    // A client of its own, so headers added to the shared http member are not sent with the
    // download.
    bkHTTP client;
    client.nConnectTimeout = m_nHTTPTimeout;
    const bool ok = client.httpGetToFile(url.toStdString(), localFile.toStdString());
    // The transfer alone is not enough: a 404 page that arrives whole still gives false.
    return ok && client.cResultCode == "200";
}

// ---------------------------------------------------------------- members

bkHTTP* bkAPIBizObj::getHTTP() { return qobject_cast<bkHTTP*>(getObjectRef(QStringLiteral("http"))); }

bkwJSONSerializer* bkAPIBizObj::getJSON()
{
    // qobject_cast gives null when the member is missing or of another class, here and in the
    // other getters.
    return qobject_cast<bkwJSONSerializer*>(getObjectRef(QStringLiteral("json")));
}

bkXMLSerializer* bkAPIBizObj::getXML() { return qobject_cast<bkXMLSerializer*>(getObjectRef(QStringLiteral("XML"))); }

bkFTP* bkAPIBizObj::getFTP() { return qobject_cast<bkFTP*>(getObjectRef(QStringLiteral("FTP"))); }

bkDataMapper* bkAPIBizObj::getDataMap()
{
    return qobject_cast<bkDataMapper*>(getObjectRef(m_cDataMapClassKey, QStringLiteral("oDataMap")));
}

void bkAPIBizObj::afterGetObjectRef(const QString& key, QObject* member)
{
    // Members are set up only when new, so settings a caller changes later are not overwritten at
    // the next request for the member.
    if (member && lIsNewObjRef()) {
        // "JSON" gives "application/json", used both for what is sent and for what is accepted.
        const std::string mime = "application/" + lower(m_cSerializedAs.toStdString());
        if (key == QLatin1String("http")) {
            if (auto* http = qobject_cast<bkHTTP*>(member)) {
                http->cContentType = mime;
                http->nConnectTimeout = m_nHTTPTimeout;
                http->addHeader("Accept", mime);
            }
        } else if (auto* rest = qobject_cast<bkRest*>(member)) {
            rest->addHeader("Content-Type", mime);
            rest->addHeader("Accept", mime);
            // This client counts in milliseconds, so a timeout of 30 becomes 30000.
            rest->nConnectTimeoutMs = m_nHTTPTimeout * 1000;
        } else if (key.startsWith(QLatin1String("datamap"))) {
            if (auto* m = qobject_cast<bkDataMapper*>(member)) {
                // Copied once when the mapper is made; a resource or platform changed on this
                // object afterwards is not passed on from here.
                m->setCPlatform(m_cPlatform);
                m->setCResource(m_cResource);
                m->setCParseSubNodes(m_cParseSubNodes);
                m->setLMapNullValues(m_lMapNullValues);
            }
        } else if (key == QLatin1String("ftp")) {
            if (auto* ftp = qobject_cast<bkFTP*>(member)) {
                ftp->lPassiveFTP = true;
                ftp->cServer = m_cServer.toStdString();
                ftp->cUsername = m_cUsername.toStdString();
                ftp->cPassword = m_cPassword.toStdString();
            }
        } else if (key == QLatin1String("xml")) {
            if (auto* x = qobject_cast<bkXMLSerializer*>(member)) x->lIncludeRootTagAsProperty = false;
        }
    }
    // The base class is told in either case, also of a null or already known member, and sees it
    // after the setup above.
    bkBizObj::afterGetObjectRef(key, member);
}

void bkAPIBizObj::cleanup()
{
    // Comes before the base cleanup, because ftpLogout still fetches the FTP member through
    // getObjectRef.
    if (m_cSerializedAs.compare(QLatin1String("XML"), Qt::CaseInsensitive) == 0 && m_ftpOpen) ftpLogout();
    bkBizObj::cleanup();
}
