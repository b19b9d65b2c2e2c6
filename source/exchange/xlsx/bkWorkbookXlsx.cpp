/*
 * Reads xlsx packages into a model of workbooks, sheets and cells, changes values there and writes
 * the model back as a new package. openXlsx unzips the parts and reads styles and shared strings
 * before the sheets, since cells point into both by index. The value methods work on the model
 * alone, with sheet, row and column numbers that count from 1. saveWorkbook builds the parts again
 * in an order that matters: sheets first, then the workbook part, then the strings. Parts the
 * model does not interpret are carried along from opening to saving.
 */
#include "bkWorkbookXlsx.h"

#include "XlsxWriter.h"
#include "bkRuntimeError.h"
#include "xmlescape.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

using namespace bk::xlsx;
using bk::Value;
using bk::XlsxWriter;

namespace {

constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelTypeBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr const char* kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                                     "\n";
// The serial of 1970-01-01 in the 1900 system. getCellValue subtracts it to get days since 1970:
// serial 45292 gives 45292 - 25569 = 19723, which is 2024-01-01.
constexpr double kUnixEpochSerial = 25569.0;
constexpr double k1904Days = 1462.0; // the serial of 1904-01-01 in the 1900 system
// Taken off a column width on reading and added again on writing, so the two places must use the
// same value or widths drift with each round trip.
constexpr double kColumnPadding = 0.7109375;
// pugixml drops text made of blanks alone by default; parse_ws_pcdata keeps it, so that a string
// of spaces survives. The price is that blank text nodes can turn up between elements, which loops
// over all children have to skip.
constexpr unsigned int kParse = pugi::parse_default | pugi::parse_ws_pcdata;

std::string esc(std::string_view s) { return XlsxWriter::xmlText(s); }
std::string num(double v) { return bk::numberToText(v); }

// Skips leading blanks and ignores what follows the digits, so "210mm" gives 210, which the paper
// sizes in readSheetXML rely on. Text without a leading number, or a number too large for an int,
// gives the fallback.
int toInt(std::string_view s, int otherwise = 0)
{
    int v = otherwise;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    if (s.empty()) return otherwise;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : otherwise;
}

// Independent of the locale: the decimal sign is the point, as in the file. Characters after the
// number are ignored; isNumberText is the strict test.
double toDouble(std::string_view s, double otherwise = 0)
{
    if (s.empty()) return otherwise;
    double v = otherwise;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() ? v : otherwise;
}

// The length is not limited, so a text can pass here and still overflow an int64; getCellValue
// tests for that separately. "1.0" and "1E5" do not pass.
bool isWholeNumberText(std::string_view s)
{
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number must fill the whole text: "12.5" passes, "12.5 kg" and "#N/A" do not.
bool isNumberText(std::string_view s)
{
    if (s.empty()) return false;
    double v;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Works byte by byte, so a letter that takes several bytes in UTF-8 is not folded.
std::string lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The letters before the first digit give the column.
int columnOfLetters(std::string_view ref)
{
    // Letters count as digits from 1 to 26 with no zero: "AB12" gives 1 * 26 + 2 = 28. A "$" is
    // passed over, so absolute references work too, and a text that starts with a digit gives 0.
    int col = 0;
    for (char c : ref) {
        if (c == '$') continue;
        if (c >= 'a' && c <= 'z') c = char(c - 32);
        if (c < 'A' || c > 'Z') break;
        col = col * 26 + (c - 'A' + 1);
    }
    return col;
}

std::string reference(int row, int column) { return XlsxWriter::columnName(column) + std::to_string(row); }

// What a number format shows a cell's number as.
CellType kindOfFormat(int id, const std::string& code)
{
    // Built-in formats are known by their number alone, as the style sheet normally holds no code
    // for them. Custom formats are judged by their code further down, and a number with neither
    // counts as General.
    if (id >= 14 && id <= 17) return CellType::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return CellType::Time;
    if (id == 22) return CellType::DateTime;
    if (id == 9 || id == 10) return CellType::Percent;
    if (code.empty()) return CellType::General;
    // Quoted text, escaped characters and bracketed colours or locales say
    // nothing of the kind; an elapsed-hours bracket does.
    std::string plain;
    // Builds the code without its literal parts. For 0.0" days" only 0.0 is left, so the d and y
    // inside the quotes do not make it a date.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') {
            const auto end = code.find('"', i + 1);
            if (end == std::string::npos) break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            // These three take the next character as a literal, a width or a filler, so it is
            // skipped as well.
            ++i;
        } else if (c == '[') {
            const auto end = code.find(']', i);
            if (end == std::string::npos) break;
            const std::string inner = lower(code.substr(i + 1, end - i - 1));
            if (!inner.empty() && (inner[0] == 'h' || inner[0] == 'm' || inner[0] == 's')) plain += 'h';
            i = end;
        } else {
            plain += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    // The letter m means months as well as minutes and therefore decides nothing: d or y tells a
    // date, h or s a time. mm/dd/yyyy hh:mm:ss has both and gives DateTime, mm:ss gives Time
    // through its s.
    const bool date = plain.find_first_of("dy") != std::string::npos;
    const bool time = plain.find_first_of("hs") != std::string::npos;
    if (date && time) return CellType::DateTime;
    if (date) return CellType::Date;
    if (time) return CellType::Time;
    if (plain.find('%') != std::string::npos) return CellType::Percent;
    return CellType::General;
}

std::string stateName(SheetState s)
{
    return s == SheetState::Hidden ? "hidden" : s == SheetState::VeryHidden ? "veryHidden" : "visible";
}

// The sheet name as a formula names it: quoted unless it is a plain word.
std::string sheetRefName(const std::string& name)
{
    bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '.' || c >= 0x80)) plain = false;
    if (plain) return name;
    std::string out = "'";
    // An apostrophe inside the name is doubled: Year's end becomes 'Year''s end'. parseNameFormula
    // undoes this.
    for (char c : name) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// "'My sheet'!$A$1:$C$3" -> sheet name and the two ends; false for any
// other formula.
bool parseNameFormula(const std::string& text, std::string& sheet, int& r1, int& c1, int& r2, int& c2)
{
    // The last exclamation mark is taken because a quoted sheet name may contain one itself.
    const auto bang = text.rfind('!');
    if (bang == std::string::npos || bang == 0) return false;
    std::string s = text.substr(0, bang);
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') {
        std::string u;
        for (std::size_t i = 1; i + 1 < s.size(); ++i) {
            // Of a doubled apostrophe the first is kept and the second skipped, which turns
            // 'Year''s end' back into Year's end.
            u += s[i];
            if (s[i] == '\'' && s[i + 1] == '\'') ++i;
        }
        s = u;
    } else if (s.find_first_of("'(),\" ") != std::string::npos) {
        // An unquoted name cannot hold these characters, so this is part of a larger formula:
        // SUM(Sheet1!$A$1) leaves "SUM(Sheet1" before the mark.
        return false;
    }
    // Reads one end of the range, with or without "$". A part that is absent stays 0: $A$1 gives
    // row 1, column 1, the whole column $A gives row 0, column 1, and the whole row $3 gives row
    // 3, column 0. writeWorkbookXML writes the zeros back the same way.
    auto part = [](std::string_view p, int& row, int& col) {
        std::size_t i = 0;
        if (i < p.size() && p[i] == '$') ++i;
        col = 0;
        while (i < p.size() && std::isalpha(static_cast<unsigned char>(p[i])))
            col = col * 26 + (std::toupper(static_cast<unsigned char>(p[i++])) - 'A' + 1);
        if (i < p.size() && p[i] == '$') ++i;
        row = 0;
        const std::string_view digits = p.substr(i);
        // Whatever follows the letters must be digits to the end, so A1*2 is refused here and kept
        // as a formula by the caller.
        if (!digits.empty() && !isWholeNumberText(digits)) return false;
        if (!digits.empty()) row = toInt(digits);
        return row > 0 || col > 0;
    };
    const std::string ref = text.substr(bang + 1);
    const auto colon = ref.find(':');
    // A second end of 0, 0 marks a reference to a single cell, which has no colon.
    r2 = c2 = 0;
    if (!part(std::string_view(ref).substr(0, colon), r1, c1)) return false;
    if (colon != std::string::npos && !part(std::string_view(ref).substr(colon + 1), r2, c2)) return false;
    sheet = s;
    return true;
}

std::string nodeXml(const pugi::xml_document& doc)
{
    // Raw output adds no indentation, which would otherwise put blank text between the elements.
    // pugixml writes an XML declaration itself when the document holds none.
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

// Closes the archive on every way out of readPackage. Discarding instead of closing suits an
// archive opened for reading, since there is nothing to write back.
struct ZipReader {
    zip_t* z = nullptr;
    ~ZipReader()
    {
        if (z) zip_discard(z);
    }
};

// Unpacks the whole package into memory, keyed by part name without a leading slash. On failure it
// answers false with the error set, and parts may already hold the entries read before; openXlsx
// drops them.
bool readPackage(const std::string& path, std::map<std::string, std::string>& parts, std::string& error)
{
    int zerr = 0;
    ZipReader r;
    r.z = zip_open(path.c_str(), ZIP_RDONLY, &zerr);
    if (!r.z) {
        error = "Cannot open the workbook " + path;
        return false;
    }
    const zip_int64_t n = zip_get_num_entries(r.z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(r.z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        const std::string name = st.name;
        // A name that ends in a slash is a folder entry and has no content.
        if (!name.empty() && name.back() == '/') continue;
        zip_file_t* f = zip_fopen_index(r.z, zip_uint64_t(i), 0);
        if (!f) {
            error = "Cannot read " + name + " of the workbook " + path;
            return false;
        }
        std::string data;
        char buf[65536];
        zip_int64_t got;
        while ((got = zip_fread(f, buf, sizeof buf)) > 0) data.append(buf, std::size_t(got));
        zip_fclose(f);
        // zip_fread answers 0 at the end of the entry and a negative number on failure, so the
        // last count tells a complete entry from a damaged one. The entry is closed before either
        // way.
        if (got < 0) {
            error = "Cannot read " + name + " of the workbook " + path;
            return false;
        }
        parts[name] = std::move(data);
    }
    return true;
}

// "xl/workbook.xml" + "worksheets/sheet1.xml" -> "xl/worksheets/sheet1.xml".
std::string resolveTarget(const std::string& sourcePart, const std::string& target)
{
    // A leading slash means the root of the package; part names are kept without it.
    if (!target.empty() && target[0] == '/') return target.substr(1);
    std::string base = sourcePart.substr(0, sourcePart.rfind('/') + 1);
    std::string t = target;
    // Each "../" takes one folder off the base. From xl/worksheets/sheet1.xml the target
    // ../comments1.xml starts with the base xl/worksheets/, cuts it to xl/ and gives
    // xl/comments1.xml. At the root the base stays empty.
    while (t.rfind("../", 0) == 0) {
        t = t.substr(3);
        if (!base.empty()) base.pop_back();
        base = base.substr(0, base.rfind('/') + 1);
    }
    return base + t;
}

// The relationships of a part lie in a _rels folder beside it: xl/workbook.xml has
// xl/_rels/workbook.xml.rels.
std::string relsPathOf(const std::string& part)
{
    const auto slash = part.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    return dir + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// One relationship of a part. The target of an internal one is already resolved to a part name, so
// it can be looked up in the parts directly.
struct Rel {
    std::string id, type, target;
};

// Text that is empty or does not parse gives an empty list, so callers can pass the relationships
// of a part that has none.
std::vector<Rel> readRels(const std::string& xml, const std::string& sourcePart)
{
    std::vector<Rel> out;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size(), kParse)) return out;
    for (pugi::xml_node r : doc.document_element().children("Relationship"))
        out.push_back({r.attribute("Id").value(), r.attribute("Type").value(),
                       std::string(r.attribute("TargetMode").value()) == "External"
                           ? r.attribute("Target").value()
                           : resolveTarget(sourcePart, r.attribute("Target").value())});
    return out;
}

// Relationship types are compared by their last segment, because the strict and the transitional
// form of the format put different namespaces before it.
bool endsWith(const std::string& s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The text of a node's t children, of the node itself and of its runs.
std::string inlineText(pugi::xml_node is)
{
    std::string out = is.child("t").text().get();
    for (pugi::xml_node r : is.children("r")) out += r.child("t").text().get();
    return out;
}

// Puts a no-break space, the two bytes C2 A0 in UTF-8, in place of each blank. The result is for a
// run's text; sharedStringsXML writes the run's source, which keeps the plain blanks.
std::string replaceBlanks(const std::string& s)
{
    std::string out;
    for (char c : s) out += c == ' ' ? std::string("\xC2\xA0") : std::string(1, c);
    return out;
}

} // namespace

bkWorkbookXlsx::bkWorkbookXlsx(QObject* parent) : bkCustom(parent) {}

// Null for a number that is not open; the methods below test for it before they go on.
Workbook* bkWorkbookXlsx::workbook(int workbook)
{
    auto it = m_workbooks.find(workbook);
    return it == m_workbooks.end() ? nullptr : &it->second;
}

// A sheet's number is its place in the workbook's list, counted from 1. A sheet marked deleted
// keeps its place and is still answered, so the numbers of the sheets after it do not change.
Sheet* bkWorkbookXlsx::sheet(int workbook, int sheet)
{
    Workbook* wb = this->workbook(workbook);
    if (!wb || sheet < 1 || sheet > int(wb->sheets.size())) return nullptr;
    return &wb->sheets[std::size_t(sheet - 1)];
}

// Looks up without creating. A cell marked deleted is still found, so the caller has to test the
// mark, as getCellValue does.
Cell* bkWorkbookXlsx::cell(int workbook, int sheet, int row, int column)
{
    Sheet* sh = this->sheet(workbook, sheet);
    if (!sh) return nullptr;
    auto it = sh->cells.find({row, column});
    return it == sh->cells.end() ? nullptr : &it->second;
}

// Answers row first, then column: both "B12" and "$B$12" give {12, 2}. A reference that lacks the
// letters or the digits gives {0, 0}, which callers take as no reference.
std::pair<int, int> bkWorkbookXlsx::parseReference(std::string_view ref)
{
    const int col = columnOfLetters(ref);
    const auto digit = ref.find_first_of("0123456789");
    if (col == 0 || digit == std::string_view::npos) return {0, 0};
    std::size_t end = digit;
    while (end < ref.size() && ref[end] >= '0' && ref[end] <= '9') ++end;
    return {toInt(ref.substr(digit, end - digit)), col};
}

int bkWorkbookXlsx::newWorkbook(const std::string& sheetName)
{
    const int number = m_nextWorkbook++;
    Workbook& wb = m_workbooks[number];
    wb.number = number;
    wb.stylesXml = XlsxWriter::standardStyles();
    // Must follow the assignment of the style sheet: setCellValue and styleOfKind look for date
    // styles in the list filled here.
    readStyles(wb);
    addSheet(number, sheetName);
    return number;
}

// Answers the new sheet's number, or 0 when there is no such workbook. The number has to equal the
// place in the list, because sheet() finds by place and writeWorkbookXML checks that the two
// agree.
int bkWorkbookXlsx::addSheet(int workbook, const std::string& name, SheetState state)
{
    Workbook* wb = this->workbook(workbook);
    if (!wb) return 0;
    Sheet sh;
    sh.number = int(wb->sheets.size()) + 1;
    sh.name = name;
    sh.state = state;
    wb->sheets.push_back(std::move(sh));
    return int(wb->sheets.size());
}

// Fills styleKinds with one kind per xf of cellXfs, in their order, so that the style index of a
// cell is also its index here. If the style sheet does not parse the list stays empty and numbers
// are read as plain numbers.
void bkWorkbookXlsx::readStyles(Workbook& wb)
{
    wb.styleKinds.clear();
    pugi::xml_document doc;
    if (!doc.load_buffer(wb.stylesXml.data(), wb.stylesXml.size(), kParse)) return;
    const pugi::xml_node root = doc.document_element();
    std::map<int, std::string> codes;
    for (pugi::xml_node f : root.child("numFmts").children("numFmt"))
        codes[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    for (pugi::xml_node xf : root.child("cellXfs").children("xf")) {
        const int id = xf.attribute("numFmtId").as_int();
        // A format without an entry in numFmts is handed on with an empty code, and kindOfFormat
        // then goes by the number.
        wb.styleKinds.push_back(kindOfFormat(id, codes.count(id) ? codes[id] : std::string()));
    }
}

// Answers the index of the first style of the kind and adds one if there is none, so repeated
// dates share a style. The style sheet text and styleKinds have to grow together, or the index
// would point to another style.
int bkWorkbookXlsx::styleOfKind(Workbook& wb, CellType kind)
{
    for (std::size_t i = 0; i < wb.styleKinds.size(); ++i)
        if (wb.styleKinds[i] == kind) return int(i);
    // The workbook has no such style yet: one is added to its style sheet.
    pugi::xml_document doc;
    if (!doc.load_buffer(wb.stylesXml.data(), wb.stylesXml.size(), kParse)) {
        wb.stylesXml = XlsxWriter::standardStyles();
        readStyles(wb);
        // The search starts over on the standard style sheet. This relies on that one being well
        // formed, as the call would otherwise repeat without end.
        return styleOfKind(wb, kind);
    }
    pugi::xml_node root = doc.document_element();
    // Built-in formats that kindOfFormat maps back to the same kind, so a saved workbook reads
    // with the types it was written with.
    int fmt = kind == CellType::Date ? 14 : kind == CellType::Time ? 21 : kind == CellType::Percent ? 10 : 0;
    if (kind == CellType::DateTime) {
        pugi::xml_node fmts = root.child("numFmts");
        // The schema wants numFmts as the first child of the style sheet, hence prepend.
        if (!fmts) fmts = root.prepend_child("numFmts");
        fmt = 164;
        // Custom format numbers start at 164 and the new one must be free: with 164 and 170
        // present, fmt goes to 165 and then to 171.
        for (pugi::xml_node f : fmts.children("numFmt")) fmt = std::max(fmt, f.attribute("numFmtId").as_int() + 1);
        pugi::xml_node f = fmts.append_child("numFmt");
        f.append_attribute("numFmtId") = fmt;
        f.append_attribute("formatCode") = "mm/dd/yyyy hh:mm:ss";
        // Removed and added again because the attribute may be missing; the count is taken after
        // the new format was appended.
        fmts.remove_attribute("count");
        fmts.prepend_attribute("count") = int(std::distance(fmts.children("numFmt").begin(), fmts.children("numFmt").end()));
    }
    pugi::xml_node xfs = root.child("cellXfs");
    // Without a list of cell styles there is nothing to extend; the changed document is dropped
    // and the default style answered.
    if (!xfs) return 0;
    pugi::xml_node xf = xfs.append_child("xf");
    xf.append_attribute("numFmtId") = fmt;
    // The new style uses the first font, fill and border, so a cell that is switched to it does
    // not keep the look of its former style.
    xf.append_attribute("fontId") = 0;
    xf.append_attribute("fillId") = 0;
    xf.append_attribute("borderId") = 0;
    xf.append_attribute("xfId") = 0;
    xf.append_attribute("applyNumberFormat") = 1;
    xfs.remove_attribute("count");
    // styleKinds has not grown yet at this point, so the count is its size and one for the xf just
    // added.
    xfs.prepend_attribute("count") = int(wb.styleKinds.size() + 1);
    wb.stylesXml = nodeXml(doc);
    wb.styleKinds.push_back(kind);
    return int(wb.styleKinds.size() - 1);
}

// Answers the index of the text in the shared strings and adds it if it is new. Strings are
// appended and not removed here, so indexes already held by cells stay valid. Formatted strings
// are not in plainStrings: a plain text equal to one of them gets an entry of its own and does not
// take over its formatting.
int bkWorkbookXlsx::addString(Workbook& wb, const std::string& text)
{
    auto it = wb.plainStrings.find(text);
    if (it != wb.plainStrings.end()) return it->second;
    SharedString s;
    s.index = int(wb.strings.size());
    s.key = text;
    s.text = text;
    s.escaped = bk::xmlescape(text);
    wb.strings.push_back(std::move(s));
    wb.plainStrings.emplace(text, int(wb.strings.size() - 1));
    wb.lastStringIndex = int(wb.strings.size()) - 1;
    return int(wb.strings.size()) - 1;
}

// Replaces the workbook's string table. It has to run before the sheets are read, since
// readSheetXML turns indexes into texts at once. The new table is built aside, so a failure leaves
// the old one in place.
bool bkWorkbookXlsx::readSharedStringsXML(const std::string& partText, int workbook)
{
    emit status(1, QStringLiteral("Reading shared strings"));
    Workbook* wb = this->workbook(workbook);
    if (!wb) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(partText.data(), partText.size(), kParse) || !doc.document_element()) {
        fail("The shared strings do not parse");
        return false;
    }
    std::vector<SharedString> strings;
    // The runs of all strings go into one list, tied to their string by stringIndex;
    // sharedStringsXML groups them again.
    std::vector<Run> runs;
    for (pugi::xml_node si : doc.document_element().children()) {
        // Blank text between the elements comes through with kParse and must not count as a
        // string, or the indexes after it would shift.
        if (si.type() != pugi::node_element) continue;
        SharedString s;
        s.index = int(strings.size());
        if (!si.child("r")) {
            const pugi::xml_node t = si.child("t");
            if (!t) {
                fail("A shared string holds no text");
                return false;
            }
            s.text = t.text().get();
            s.preserveSpace = bool(t.attribute("xml:space"));
        } else {
            int number = 0;
            for (pugi::xml_node r : si.children("r")) {
                Run run;
                run.stringIndex = s.index;
                run.number = ++number;
                const pugi::xml_node t = r.child("t");
                run.source = t.text().get();
                run.preserveSpace = bool(t.attribute("xml:space"));
                const pugi::xml_node pr = r.child("rPr");
                run.bold = bool(pr.child("b"));
                run.italic = bool(pr.child("i"));
                run.strike = bool(pr.child("strike"));
                // An underline element without a value means a single underline.
                if (pugi::xml_node u = pr.child("u")) run.underline = u.attribute("val") ? u.attribute("val").value() : "single";
                // Rounded to a tenth of a point: 10.96 becomes 11. A run without a size gets 0,
                // which the writer leaves out.
                run.fontSize = std::round(pr.child("sz").attribute("val").as_double() * 10) / 10;
                run.fontName = pr.child("rFont").attribute("val").value();
                run.vertAlign = pr.child("vertAlign").attribute("val").value();
                if (pugi::xml_node c = pr.child("color")) {
                    std::string rgb = c.attribute("rgb").value();
                    // Eight digits are alpha and colour; the alpha is dropped.
                    if (rgb.size() == 8) rgb = rgb.substr(2);
                    if (rgb.size() == 6) {
                        const uint32_t v = uint32_t(std::strtoul(rgb.c_str(), nullptr, 16));
                        // Red and blue change places, so that red ends in the lowest byte: 112233
                        // becomes 0x332211. sharedStringsXML reverses this.
                        run.colour = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
                        run.hasRgb = true;
                    }
                    // Set only when the attribute is there, because 0 is a valid theme or palette
                    // index and the writer puts out whatever is 0 or more.
                    if (c.attribute("theme")) run.theme = c.attribute("theme").as_int();
                    run.tint = c.attribute("tint").as_double();
                    if (c.attribute("indexed")) run.indexed = c.attribute("indexed").as_int();
                }
                run.text = run.preserveSpace ? replaceBlanks(run.source) : run.source;
                run.escaped = bk::xmlescape(run.text);
                // The string's own text is joined from the sources, with plain blanks, so cell
                // values and searches see the text as it is in the file.
                s.text += run.source;
                runs.push_back(std::move(run));
            }
            s.formatted = true;
        }
        s.key = s.text;
        s.escaped = bk::xmlescape(s.text);
        strings.push_back(std::move(s));
    }
    // Strings and runs change together, since the runs refer to the new indexes.
    wb->strings = std::move(strings);
    wb->runs = std::move(runs);
    wb->plainStrings.clear();
    // emplace keeps the first entry of a text that occurs twice, so addString answers the lowest
    // index. Cells that hold the higher one are not affected.
    for (const SharedString& s : wb->strings)
        if (!s.formatted) wb->plainStrings.emplace(s.text, s.index);
    wb->lastStringIndex = int(wb->strings.size()) - 1;
    return true;
}

// Reads one worksheet part into the place sheetNumber of the workbook. Styles and shared strings
// must have been read before. The sheet is built aside and stored at the end, and the one error
// exit after parsing comes before the workbook is touched.
bool bkWorkbookXlsx::readSheetXML(const std::string& partText, int workbook, int sheetNumber, const std::string& name,
                                  SheetState state, bool forceText)
{
    emit status(2, QStringLiteral("Reading sheet %1").arg(QString::fromStdString(name)));
    Workbook* wb = this->workbook(workbook);
    if (!wb || sheetNumber < 1) return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(partText.data(), partText.size(), kParse) || !doc.document_element()) {
        fail("The sheet " + name + " does not parse");
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    Sheet sh;
    sh.number = sheetNumber;
    sh.name = name;
    sh.state = state;

    // pugixml answers missing elements with null nodes whose attributes read as 0 or empty, so
    // such chains need no tests; a sheet without a pane gets 0 and 0.
    const pugi::xml_node pane = root.child("sheetViews").child("sheetView").child("pane");
    sh.splitColumns = pane.attribute("xSplit").as_int();
    sh.splitRows = pane.attribute("ySplit").as_int();
    if (pugi::xml_node tab = root.child("sheetPr").child("tabColor")) {
        sh.tabColourIndex = tab.attribute("indexed").as_int();
        sh.tabColourRgb = tab.attribute("rgb").value();
    }
    const pugi::xml_node m = root.child("pageMargins");
    // A margin that is missing or 0 takes the default; others are rounded to thousandths, so
    // 0.70866 becomes 0.709.
    auto margin = [&](const char* a, double otherwise) {
        const double v = m.attribute(a).as_double();
        return v == 0 ? otherwise : std::round(v * 1000) / 1000;
    };
    sh.marginLeft = margin("left", 0.75);
    sh.marginRight = margin("right", 0.75);
    sh.marginTop = margin("top", 0.75);
    sh.marginBottom = margin("bottom", 0.75);
    sh.marginHeader = margin("header", 0.3);
    sh.marginFooter = margin("footer", 0.3);
    if (pugi::xml_node ps = root.child("pageSetup")) {
        sh.hasPageSetup = true;
        sh.portrait = std::string(ps.attribute("orientation").value()) == "portrait";
        sh.paperSize = ps.attribute("paperSize").as_int();
        if (sh.paperSize == 0) sh.paperSize = 1;
        sh.paperWidth = toInt(ps.attribute("paperWidth").value());
        sh.paperHeight = toInt(ps.attribute("paperHeight").value());
        const std::string h = ps.attribute("paperHeight").value();
        // The size comes as a number with its unit, such as "210mm": toInt took 210, and the last
        // two characters give "mm". sheetXML joins them again.
        sh.paperUnit = h.size() >= 2 ? h.substr(h.size() - 2) : std::string();
        sh.scale = ps.attribute("scale").as_int();
        if (sh.scale == 0) sh.scale = 100;
        // The fallback applies when the attribute is missing; an explicit 0 is kept.
        sh.fitToWidth = ps.attribute("fitToWidth").as_int(1);
        sh.fitToHeight = ps.attribute("fitToHeight").as_int(1);
    }
    for (pugi::xml_node col : root.child("cols").children("col")) {
        const int lo = col.attribute("min").as_int(), hi = col.attribute("max").as_int();
        // A column style without a width is no width.
        if (!col.attribute("width")) continue;
        // One element can cover a span of columns and is spread into an entry per column. The
        // limit is the last column the format allows, which keeps a large max from filling the
        // map. A width of 9.7109375 is stored as 9.
        for (int c = lo; c >= 1 && c <= hi && c <= 16384; ++c)
            sh.columnWidths[c] = col.attribute("width").as_double() - kColumnPadding;
    }
    // Every mergeCell counts, whatever the count attribute says: it is optional.
    for (pugi::xml_node mc : root.child("mergeCells").children("mergeCell")) {
        const std::string ref = mc.attribute("ref").value();
        const auto colon = ref.find(':');
        if (colon == std::string::npos) continue;
        const auto [r1, c1] = parseReference(std::string_view(ref).substr(0, colon));
        const auto [r2, c2] = parseReference(std::string_view(ref).substr(colon + 1));
        if (c1 && c2) sh.merges.push_back({r1, c1, r2, c2});
    }

    // The row number is optional in the file; a row without one follows the row before it.
    int rowNumber = 0;
    for (pugi::xml_node row : root.child("sheetData").children("row")) {
        rowNumber = row.attribute("r") ? row.attribute("r").as_int() : rowNumber + 1;
        const double ht = row.attribute("ht").as_double();
        // Heights kept here are written back as custom heights, and sheetXML then writes the row
        // even when it has no cells.
        if (std::string(row.attribute("customHeight").value()) == "1" || (ht > 0 && ht != 30))
            sh.rowHeights[rowNumber] = ht;
        int column = 0;
        for (pugi::xml_node c : row.children("c")) {
            const auto ref = parseReference(c.attribute("r").value());
            // A cell without a reference stands right of the one before: after B2 comes column 3.
            column = ref.second ? ref.second : column + 1;
            Cell cell;
            cell.row = rowNumber;
            cell.column = column;
            cell.style = c.attribute("s").as_int();
            const std::string t = c.attribute("t").value();
            const char* v = c.child("v").text().get();
            if (t == "s") {
                // The text is copied from the table, so value can be read without it. An index
                // outside the table becomes -1 with an empty value, and sheetXML then looks up an
                // entry for that value.
                cell.stringIndex = toInt(v, -1);
                cell.type = CellType::Text;
                if (cell.stringIndex >= 0 && cell.stringIndex < int(wb->strings.size()))
                    cell.value = wb->strings[std::size_t(cell.stringIndex)].text;
                else
                    cell.stringIndex = -1;
            } else if (t == "inlineStr") {
                cell.value = inlineText(c.child("is"));
                cell.type = CellType::Text;
            } else if (t == "str") {
                cell.value = v;
                cell.type = CellType::Text;
            } else if (t == "b") {
                cell.value = v;
                cell.type = CellType::Logical;
            } else if (t == "e") {
                // An error such as #N/A is kept as General with its text. sheetXML recognises it
                // by a General value that is not a number and writes it as an error again.
                cell.value = v;
                cell.type = CellType::General;
            } else if (*v) {
                cell.value = v;
                // Dates and times are stored as plain numbers, so the kind of the cell's style is
                // what tells them apart. A style index outside the list counts as General.
                const CellType kind = cell.style >= 0 && cell.style < int(wb->styleKinds.size())
                                          ? wb->styleKinds[std::size_t(cell.style)]
                                          : CellType::General;
                // A date format on a serial with a fraction also carries a time: 45292 is read as
                // Date, 45292.5 as DateTime, so the half day is not lost.
                if (kind == CellType::Date)
                    cell.type = isWholeNumberText(cell.value) ? CellType::Date : CellType::DateTime;
                else if (kind == CellType::DateTime || kind == CellType::Time || kind == CellType::Percent)
                    cell.type = kind;
                else
                    cell.type = isWholeNumberText(cell.value) ? CellType::Integer : CellType::Decimal;
            }
            const std::string formula = c.child("f").text().get();
            if (!formula.empty()) {
                cell.formula = formula;
                // The type changes but value stays: it is the result last calculated, which
                // getCellValue answers.
                cell.type = CellType::Formula;
            }
            // The text is the stored one and not the displayed one: a date cell becomes its
            // serial, such as 45292, and a formula becomes its last result. Empty cells stay
            // empty.
            if (forceText && cell.type != CellType::Text && cell.type != CellType::None) {
                cell.stringIndex = addString(*wb, cell.value);
                cell.type = CellType::Text;
                cell.formula.clear();
            }
            // The map is ordered by row and then column, which sheetXML and deleteRow depend on.
            sh.cells[{rowNumber, column}] = std::move(cell);
        }
        // Holds the column of the row's last cell. A row without cells is entered too, as 1 wide,
        // so lastRow counts it.
        sh.rows[rowNumber] = column ? column : 1;
    }

    // Every dataValidation counts; the count attribute is optional.
    for (pugi::xml_node dv : root.child("dataValidations").children("dataValidation")) {
        const std::string sqref = dv.attribute("sqref").value();
        if (sqref.empty()) continue;
        Validation val;
        static const std::set<std::string> types = {"none", "whole", "decimal", "list",
                                                    "date", "time", "textLength", "custom"};
        static const std::set<std::string> styles = {"stop", "warning", "information"};
        static const std::set<std::string> ops = {"between",  "notBetween",      "equal",       "notEqual",
                                                  "lessThan", "lessThanOrEqual", "greaterThan", "greaterThanOrEqual"};
        const std::string type = dv.attribute("type").value();
        // A value outside the known sets is replaced by "none" or left empty, and sheetXML then
        // omits the attribute.
        val.type = types.count(type) ? type : "none";
        const std::string style = dv.attribute("errorStyle").value();
        val.errorStyle = styles.count(style) ? style : "";
        const std::string op = dv.attribute("operator").value();
        val.op = ops.count(op) ? op : "";
        val.error = dv.attribute("error").value();
        val.errorTitle = dv.attribute("errorTitle").value();
        val.prompt = dv.attribute("prompt").value();
        val.allowBlank = std::string(dv.attribute("allowBlank").value()) == "1";
        val.showInputMessage = std::string(dv.attribute("showInputMessage").value()) == "1";
        val.showErrorMessage = std::string(dv.attribute("showErrorMessage").value()) == "1";
        val.formula1 = dv.child("formula1").text().get();
        val.formula2 = dv.child("formula2").text().get();
        // A quoted formula is a literal, such as the list "Yes,No". It is kept without its quotes
        // as Yes,No, and formula = false makes sheetXML put them back.
        if ((!val.formula1.empty() && val.formula1[0] == '"') || (!val.formula2.empty() && val.formula2[0] == '"')) {
            for (std::string* f : {&val.formula1, &val.formula2}) {
                if (!f->empty() && f->front() == '"') f->erase(0, 1);
                if (!f->empty() && f->back() == '"') f->pop_back();
            }
            val.formula = false;
        }
        val.sqref = sqref;
        // The counter belongs to the workbook, so an index is not used twice across its sheets.
        val.index = wb->nextValidation++;
        // A validation may cover several ranges but is noted at the first cell alone: "B2:B10 D2"
        // is cut at the colon and gives B2. The full list stays in sqref.
        const auto [r, c] = parseReference(sqref.substr(0, sqref.find_first_of(" :")));
        if (r && c) {
            auto it = sh.cells.find({r, c});
            if (it == sh.cells.end()) {
                // The cell may be absent from the file because it is empty. It is added without a
                // value to carry the index, and the extent of its row is raised to match.
                Cell empty;
                empty.row = r;
                empty.column = c;
                it = sh.cells.emplace(std::make_pair(r, c), empty).first;
                int& highest = sh.rows[r];
                highest = std::max(highest, c);
            }
            it->second.validation = val.index;
        }
        sh.validations.push_back(std::move(val));
    }

    // If sheets arrive out of order, the places before this one are filled with blank sheets until
    // their own part is read.
    if (int(wb->sheets.size()) < sheetNumber) wb->sheets.resize(std::size_t(sheetNumber));
    wb->sheets[std::size_t(sheetNumber - 1)] = std::move(sh);
    return true;
}

// Answers the number of the opened workbook, or 0 after a failure, when the half-read workbook is
// removed again. With forceText the cells are turned into texts while the sheets are read.
int bkWorkbookXlsx::openXlsx(const std::string& path, bool forceText)
{
    m_errorText.clear();
    std::map<std::string, std::string> parts;
    if (!readPackage(path, parts, m_errorText)) return 0;

    std::string workbookPart = "xl/workbook.xml";
    std::vector<std::pair<std::string, std::string>> rootRels;
    for (const Rel& r : readRels(parts["_rels/.rels"], "")) {
        // The main part is found by its relationship, as its path is a convention and not a rule.
        // The other relationships of the package are kept for saveWorkbook.
        if (endsWith(r.type, "/officeDocument")) workbookPart = r.target;
        else rootRels.emplace_back(r.type, r.target);
    }
    if (!parts.count(workbookPart)) {
        fail(path + " holds no workbook");
        return 0;
    }
    // The entry is made before the parts are read, because the reading methods find the workbook
    // by its number.
    const int number = m_nextWorkbook++;
    Workbook& wb = m_workbooks[number];
    wb.number = number;
    wb.otherRootRels = rootRels;
    // Erases the workbook that wb refers to, so wb must not be used after it and the caller has to
    // return at once.
    auto abandon = [&] {
        m_workbooks.erase(number);
        return 0;
    };

    // Names the parts that saveWorkbook writes anew or that are dropped; the rest are carried over
    // at the end. Looking up a missing part with parts[] leaves an empty entry, and being listed
    // here keeps such an entry from being saved as an empty part.
    std::set<std::string> used = {"[Content_Types].xml", "_rels/.rels", workbookPart, relsPathOf(workbookPart)};
    std::map<std::string, std::string> targets; // relationship id -> worksheet part
    std::string stringsPart;
    for (const Rel& r : readRels(parts[relsPathOf(workbookPart)], workbookPart)) {
        if (endsWith(r.type, "/worksheet")) {
            targets[r.id] = r.target;
        } else if (endsWith(r.type, "/styles")) {
            wb.stylesXml = parts[r.target];
            used.insert(r.target);
        } else if (endsWith(r.type, "/sharedStrings")) {
            stringsPart = r.target;
        } else if (endsWith(r.type, "/calcChain")) {
            // The order of calculation is rebuilt by the spreadsheet program.
            used.insert(r.target);
        } else {
            // Relationships of other types, such as the theme, are kept by type and target. Their
            // ids are not, since saveWorkbook numbers them afresh.
            wb.otherWorkbookRels.emplace_back(r.type, r.target);
        }
    }
    if (wb.stylesXml.empty()) wb.stylesXml = XlsxWriter::standardStyles();
    // Must come before the sheets: readSheetXML tells dates from numbers by the kinds found here.
    readStyles(wb);
    if (!stringsPart.empty()) {
        used.insert(stringsPart);
        if (!readSharedStringsXML(parts[stringsPart], number)) return abandon();
    }

    pugi::xml_document doc;
    const std::string& wbXml = parts[workbookPart];
    if (!doc.load_buffer(wbXml.data(), wbXml.size(), kParse)) {
        fail("The workbook part of " + path + " does not parse");
        return abandon();
    }
    const pugi::xml_node root = doc.document_element();
    const std::string date1904 = root.child("workbookPr").attribute("date1904").value();
    wb.date1904 = date1904 == "1" || date1904 == "true";
    std::vector<std::string> sheetNames;
    for (pugi::xml_node s : root.child("sheets").children("sheet")) {
        std::string rid;
        // The prefix of the relationship namespace is free, so the attribute is found by its
        // ending; sheetId has no colon and is not mistaken for it.
        for (pugi::xml_attribute a : s.attributes())
            if (endsWith(a.name(), ":id")) rid = a.value();
        const auto t = targets.find(rid);
        if (t == targets.end()) continue; // a chart sheet or a dangling entry
        const std::string state = s.attribute("state").value();
        const SheetState st = state == "hidden"       ? SheetState::Hidden
                              : state == "veryHidden" ? SheetState::VeryHidden
                                                      : SheetState::Visible;
        // Numbered by the sheets really read, so skipped entries leave no gaps in the list.
        const int sheetNumber = int(wb.sheets.size()) + 1;
        used.insert(t->second);
        used.insert(relsPathOf(t->second));
        // What only the sheet refers to (comments, drawings, tables) goes with
        // it: the sheet is written again without those references.
        for (const Rel& r : readRels(parts[relsPathOf(t->second)], t->second)) {
            used.insert(r.target);
            used.insert(relsPathOf(r.target));
        }
        if (!readSheetXML(parts[t->second], number, sheetNumber, s.attribute("name").value(), st, forceText))
            return abandon();
        wb.relationships.push_back({sheetNumber, "worksheet", sheetNumber});
        sheetNames.push_back(s.attribute("name").value());
    }
    for (pugi::xml_node n : root.child("definedNames").children("definedName")) {
        DefinedName dn;
        dn.name = n.attribute("name").value();
        dn.comment = n.attribute("comment").value();
        if (n.attribute("localSheetId")) {
            dn.local = true;
            // The file counts the scope from 0, the sheet numbers here run from 1.
            dn.sheet = n.attribute("localSheetId").as_int() + 1;
        }
        const std::string text = n.text().get();
        std::string sheetName;
        int r1, c1, r2, c2;
        // A name is split into sheet and cells only if its formula is a plain reference to a sheet
        // that was read; anything else keeps its text.
        const auto found = parseNameFormula(text, sheetName, r1, c1, r2, c2)
                               ? std::find(sheetNames.begin(), sheetNames.end(), sheetName)
                               : sheetNames.end();
        if (found != sheetNames.end()) {
            if (!dn.local) dn.sheet = int(found - sheetNames.begin()) + 1;
            dn.beginRow = r1;
            dn.beginColumn = c1;
            dn.endRow = r2;
            dn.endColumn = c2;
            // The name has one sheet number, taken here by its scope. If it points to cells of
            // another sheet, the text is kept as well, and writeWorkbookXML prefers it.
            if (dn.local && dn.sheet != int(found - sheetNames.begin()) + 1) dn.formula = text;
        } else {
            dn.formula = text;
        }
        wb.names.push_back(std::move(dn));
    }

    pugi::xml_document types;
    const std::string& ct = parts["[Content_Types].xml"];
    std::map<std::string, std::string> overrides;
    if (types.load_buffer(ct.data(), ct.size(), kParse)) {
        for (pugi::xml_node d : types.document_element().children("Default")) {
            const std::string ext = lower(d.attribute("Extension").value());
            // saveWorkbook writes the defaults for rels and xml itself, and an extension may be
            // declared only once.
            if (ext != "rels" && ext != "xml") wb.otherDefaults[ext] = d.attribute("ContentType").value();
        }
        for (pugi::xml_node o : types.document_element().children("Override")) {
            std::string part = o.attribute("PartName").value();
            // Content types name parts with a leading slash, the package entries have none; it is
            // cut so that both can be compared.
            if (!part.empty() && part[0] == '/') part.erase(0, 1);
            overrides[part] = o.attribute("ContentType").value();
        }
    }
    for (auto& [name, data] : parts) {
        if (used.count(name)) continue;
        if (overrides.count(name)) wb.otherOverrides[name] = overrides[name];
        // The data is moved out, so this loop has to stay last: the parts are not usable
        // afterwards.
        wb.otherParts[name] = std::move(data);
    }
    return number;
}

// Turns the stored text into a typed value. A cell that is missing, deleted or without content
// gives null, and so does an unknown workbook or sheet.
Value bkWorkbookXlsx::getCellValue(int workbook, int sheet, int row, int column)
{
    const Cell* c = cell(workbook, sheet, row, column);
    if (!c || c->deleted) return Value();
    const std::string& v = c->value;
    // The serial of 1970-01-01 in the workbook's own date system: 25569, or 25569 - 1462 = 24107
    // for 1904. There 2024-01-01 is stored as 43830, and 43830 - 24107 = 19723 days. The workbook
    // exists, as the cell was found in it.
    const double epoch = kUnixEpochSerial - (this->workbook(workbook)->date1904 ? k1904Days : 0);
    switch (c->type) {
    case CellType::None: return Value();
    case CellType::Text: return Value(v);
    case CellType::Logical: return Value(v == "1" || lower(v) == "true");
    case CellType::Integer: {
        // Whole numbers are read from the stored text, so that long ones
        // (article numbers, bar codes) keep every digit.
        int64_t i = 0;
        const char* b = v.data() + (!v.empty() && v[0] == '+');
        const auto r = std::from_chars(b, v.data() + v.size(), i);
        if (r.ec == std::errc() && r.ptr == v.data() + v.size()) return Value(i);
        // Reached when the number does not fit an int64; the double is then the nearest value.
        return Value(toDouble(v));
    }
    case CellType::Date: {
        const double s = toDouble(v);
        // The floor drops a time of day, so the value is a whole number of days.
        return Value(bk::Date{int32_t(std::floor(s) - epoch)});
    }
    case CellType::DateTime:
    case CellType::Time: {
        const double s = toDouble(v);
        // Seconds since 1970, rounded because most times have no exact binary fraction of a day.
        // 45292.5 gives 19723.5 * 86400 = 1704110400, noon of 2024-01-01.
        return Value(bk::DateTime{int64_t(std::llround((s - epoch) * 86400.0))});
    }
    case CellType::Formula:
    case CellType::General:
        // The type of a result is not stored with these cells, so it is read off the text: whole
        // number, then number, then text. A whole number too long for an int64 falls through to
        // the double.
        if (isWholeNumberText(v)) {
            int64_t i = 0;
            const auto r = std::from_chars(v.data() + (v[0] == '+'), v.data() + v.size(), i);
            if (r.ec == std::errc()) return Value(i);
        }
        if (isNumberText(v)) return Value(toDouble(v));
        // A formula without a result yet is null and not an empty text.
        return v.empty() && c->type == CellType::Formula ? Value() : Value(v);
    case CellType::Decimal:
    case CellType::Currency:
    case CellType::Percent: return Value(toDouble(v));
    }
    return Value();
}

// Stores a value and adapts the cell's style where dates are involved. It answers false for an
// unknown workbook or sheet, a row or column below 1, or a kind of value that a cell cannot hold.
bool bkWorkbookXlsx::setCellValue(int workbook, int sheet, int row, int column, const Value& value)
{
    Workbook* wb = this->workbook(workbook);
    Sheet* sh = this->sheet(workbook, sheet);
    if (!wb || !sh || row < 1 || column < 1) return false;
    if (value.isNull()) {
        auto it = sh->cells.find({row, column});
        // The cell is marked and not erased, so its style is there again when a value is set
        // later. The extent in rows stays as well, and lastRow does not change.
        if (it != sh->cells.end()) it->second.deleted = true;
        return true;
    }
    Cell& c = sh->cells[{row, column}];
    c.row = row;
    c.column = column;
    c.deleted = false;
    // What belonged to the former content has to go: a formula left here would be stale, and an
    // old string index would point to another text.
    c.formula.clear();
    c.stringIndex = -1;
    // Style 0 is the default and counts as General.
    const CellType styleKind =
        c.style > 0 && c.style < int(wb->styleKinds.size()) ? wb->styleKinds[std::size_t(c.style)] : CellType::General;
    const bool dateStyle = styleKind == CellType::Date || styleKind == CellType::DateTime || styleKind == CellType::Time;
    switch (value.kind()) {
    case Value::Kind::Text:
        c.type = CellType::Text;
        c.value = value.text();
        c.stringIndex = addString(*wb, c.value);
        break;
    case Value::Kind::Logical:
        c.type = CellType::Logical;
        c.value = value.logical() ? "1" : "0";
        break;
    case Value::Kind::Integer:
        c.type = CellType::Integer;
        c.value = std::to_string(value.integer());
        break;
    case Value::Kind::Number:
        c.type = CellType::Decimal;
        c.value = num(value.number());
        break;
    case Value::Kind::Currency:
        c.type = CellType::Currency;
        c.value = num(value.toDouble());
        break;
    case Value::Kind::Date:
        // An empty date clears the cell just as null does.
        if (value.date().isEmpty()) {
            c.deleted = true;
            return true;
        }
        c.type = CellType::Date;
        // The writer's serial is in the 1900 system and is shifted for a 1904 workbook: 2024-01-01
        // is 45292, stored there as 45292 - 1462 = 43830. getCellValue makes up for it with its
        // epoch.
        c.value = num(XlsxWriter::serial(value.date()) - (wb->date1904 ? k1904Days : 0));
        // A cell that already has a date style keeps its own format; the style is changed only
        // when its kind does not fit.
        if (styleKind != CellType::Date) c.style = styleOfKind(*wb, CellType::Date);
        break;
    case Value::Kind::DateTime:
        if (value.dateTime().isEmpty()) {
            c.deleted = true;
            return true;
        }
        c.type = CellType::DateTime;
        c.value = num(XlsxWriter::serial(value.dateTime()) - (wb->date1904 ? k1904Days : 0));
        if (styleKind != CellType::DateTime) c.style = styleOfKind(*wb, CellType::DateTime);
        break;
    default: return false;
    }
    // A number in a cell styled as a date would read back as a date.
    if (dateStyle && c.type != CellType::Date && c.type != CellType::DateTime) c.style = 0;
    int& highest = sh->rows[row];
    // The extent only grows, so writing a left-hand cell does not shorten a wide row.
    highest = std::max(highest, column);
    return true;
}

// Stores the formula without its leading "=", as the file format wants it: "=A1+B1" becomes A1+B1.
// Nothing is calculated here, so the old result is cleared and getCellValue answers null for the
// cell.
bool bkWorkbookXlsx::setCellFormula(int workbook, int sheet, int row, int column, const std::string& formula)
{
    Sheet* sh = this->sheet(workbook, sheet);
    if (!sh || row < 1 || column < 1 || formula.empty()) return false;
    Cell& c = sh->cells[{row, column}];
    c.row = row;
    c.column = column;
    c.deleted = false;
    c.type = CellType::Formula;
    c.formula = formula[0] == '=' ? formula.substr(1) : formula;
    c.value.clear();
    c.stringIndex = -1;
    int& highest = sh->rows[row];
    highest = std::max(highest, column);
    return true;
}

// The highest row with an entry in rows. Empty rows from the file and rows whose cells were
// deleted count too; 0 means an empty or unknown sheet.
int bkWorkbookXlsx::lastRow(int workbook, int sheet)
{
    const Sheet* sh = this->sheet(workbook, sheet);
    return !sh || sh->rows.empty() ? 0 : sh->rows.rbegin()->first;
}

// Moves the values below one row up and clears the last row. Just values move: a formula arrives
// as its last result, and row heights and merged ranges stay where they are. A row outside the
// sheet is ignored. lastRow answers the same number afterwards.
void bkWorkbookXlsx::deleteRow(int workbook, int sheet, int row)
{
    Sheet* sh = this->sheet(workbook, sheet);
    const int last = lastRow(workbook, sheet);
    if (!sh || row > last || row < 1) return;
    int highest = 1;
    // Copying runs to the widest row of the sheet, so that a short row moving up also clears the
    // cells of a longer one: its missing cells read as null.
    for (const auto& [r, c] : sh->rows) highest = std::max(highest, c);
    for (int r = row; r < last; ++r)
        for (int c = 1; c <= highest; ++c) setCellValue(workbook, sheet, r, c, getCellValue(workbook, sheet, r + 1, c));
    // Columns start at 1, so {last, 0} is the position just before the first cell of the row.
    for (auto it = sh->cells.lower_bound({last, 0}); it != sh->cells.end() && it->first.first == last; ++it)
        it->second.deleted = true;
}

// Answers the first row, from row 1, whose value matches, or 0. Kinds must agree, so the text "5"
// does not find the number 5, but integer, number and currency count as one kind.
int bkWorkbookXlsx::findValueInColumn(int workbook, int sheet, int column, const Value& value, bool caseSensitive)
{
    using K = Value::Kind;
    auto kindOf = [](const Value& v) {
        switch (v.kind()) {
        case K::Integer:
        case K::Number:
        case K::Currency: return K::Number;
        default: return v.kind();
        }
    };
    const K sought = kindOf(value);
    if (sought == K::Null || sought == K::Object) return 0;
    const std::string text = sought == K::Text ? (caseSensitive ? value.text() : lower(value.text())) : std::string();
    const int last = lastRow(workbook, sheet);
    for (int r = 1; r <= last; ++r) {
        const Value v = getCellValue(workbook, sheet, r, column);
        if (kindOf(v) != sought) continue;
        switch (sought) {
        case K::Text: {
            const std::string t = caseSensitive ? v.text() : lower(v.text());
            // The cell has to begin with the sought text: "Inv" finds "Invoice 7", not "My Inv".
            // An empty text matches the first text cell.
            if (t.compare(0, text.size(), text) == 0) return r;
            break;
        }
        case K::Number:
            if (v.toDouble() == value.toDouble()) return r;
            break;
        case K::Date:
            if (v.date() == value.date()) return r;
            break;
        case K::DateTime:
            if (v.dateTime() == value.dateTime()) return r;
            break;
        case K::Logical:
            if (v.logical() == value.logical()) return r;
            break;
        default: break;
        }
    }
    return 0;
}

// Builds the workbook part from the relationships, which saveWorkbook must have filled for the
// sheets it writes. out is set on success only.
bool bkWorkbookXlsx::writeWorkbookXML(int workbook, std::string& out)
{
    emit status(4, QStringLiteral("Writing the workbook"));
    Workbook* wb = this->workbook(workbook);
    if (!wb) return false;
    std::vector<const Relationship*> rels;
    for (const Relationship& r : wb->relationships)
        if (r.kind == "worksheet") rels.push_back(&r);
    // The order of the relationships is the order of the sheet tabs.
    std::sort(rels.begin(), rels.end(), [](auto* a, auto* b) { return a->number < b->number; });
    std::string x = kDeclaration;
    x += std::string("<workbook xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    // Without its date system a 1904 workbook would show every date four years early.
    x += std::string("<workbookPr") + (wb->date1904 ? " date1904=\"1\"" : "") + " defaultThemeVersion=\"166925\"/><sheets>";
    std::map<int, int> position; // sheet number -> its place among the sheets written, from 0
    for (const Relationship* r : rels) {
        const Sheet* sh = sheet(workbook, r->sheet);
        if (!sh || sh->number != r->sheet) {
            fail("A relationship names a sheet the workbook does not hold");
            return false;
        }
        // The right side is evaluated first since C++17, so the size is taken before the new entry
        // exists and the first sheet gets 0.
        position[sh->number] = int(position.size());
        x += "<sheet r:id=\"rId" + std::to_string(r->number) + "\" sheetId=\"" + std::to_string(sh->number) + "\"";
        if (sh->state != SheetState::Visible) x += " state=\"" + stateName(sh->state) + "\"";
        x += " name=\"" + esc(sh->name) + "\"/>";
    }
    x += "</sheets>";
    std::string names;
    for (const DefinedName& n : wb->names) {
        if (n.deleted) continue;
        // A name with neither a formula nor a cell has nothing to refer to and is left out.
        if (n.formula.empty() && n.beginColumn == 0 && n.beginRow == 0) continue;
        const Sheet* sh = sheet(workbook, n.sheet);
        // A range on a sheet that is not written would point nowhere. Names kept as formula text
        // are not tested.
        if (n.formula.empty() && (!sh || !position.count(n.sheet))) continue;
        names += "<definedName name=\"" + esc(n.name) + "\"";
        if (!n.comment.empty()) names += " comment=\"" + esc(n.comment) + "\"";
        // The scope counts the sheets from 0 in the order they are written.
        if (n.local && position.count(n.sheet)) names += " localSheetId=\"" + std::to_string(position[n.sheet]) + "\"";
        names += ">";
        if (!n.formula.empty()) {
            names += esc(n.formula);
        } else {
            // The counterpart of parseNameFormula, where 0 means absent: row 5 alone gives $5,
            // column 3 alone $C, both together $C$5.
            auto end = [](int row, int col) {
                if (col == 0) return "$" + std::to_string(row);
                if (row == 0) return "$" + XlsxWriter::columnName(col);
                return "$" + XlsxWriter::columnName(col) + "$" + std::to_string(row);
            };
            std::string ref = sheetRefName(sh->name) + "!" + end(n.beginRow, n.beginColumn);
            if (n.endRow || n.endColumn) ref += ":" + end(n.endRow, n.endColumn);
            names += esc(ref);
        }
        names += "</definedName>";
    }
    if (!names.empty()) x += "<definedNames>" + names + "</definedNames>";
    x += "<calcPr calcId=\"0\"/></workbook>";
    out = std::move(x);
    return true;
}

// Builds a worksheet part. The elements have to come in the order used here, which the schema
// prescribes. A text may be added to the shared strings on the way, so the string part must be
// built after the last sheet.
std::string bkWorkbookXlsx::sheetXML(Workbook& wb, const Sheet& sh)
{
    std::string x = kDeclaration;
    x += std::string("<worksheet xmlns=\"") + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    if (!sh.tabColourRgb.empty() || sh.tabColourIndex) {
        x += "<sheetPr><tabColor";
        if (!sh.tabColourRgb.empty()) x += " rgb=\"" + esc(sh.tabColourRgb) + "\"";
        else x += " indexed=\"" + std::to_string(sh.tabColourIndex) + "\"";
        x += "/></sheetPr>";
    }
    x += "<sheetViews><sheetView workbookViewId=\"0\">";
    if (sh.splitColumns > 0 || sh.splitRows > 0) {
        x += "<pane";
        if (sh.splitColumns > 0) x += " xSplit=\"" + std::to_string(sh.splitColumns) + "\"";
        if (sh.splitRows > 0) x += " ySplit=\"" + std::to_string(sh.splitRows) + "\"";
        // The active pane is the one that scrolls. With one frozen row and no frozen column it is
        // bottomLeft, and its first cell is reference(2, 1) = A2.
        const char* active = sh.splitColumns > 0 && sh.splitRows > 0 ? "bottomRight"
                             : sh.splitRows > 0                      ? "bottomLeft"
                                                                     : "topRight";
        x += " topLeftCell=\"" + reference(sh.splitRows + 1, sh.splitColumns + 1) + "\" activePane=\"" + active +
             "\" state=\"frozen\"/>";
    }
    x += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
    if (!sh.columnWidths.empty()) {
        x += "<cols>";
        for (const auto& [c, w] : sh.columnWidths)
            x += "<col min=\"" + std::to_string(c) + "\" max=\"" + std::to_string(c) + "\" width=\"" +
                 num(w + kColumnPadding) + "\" customWidth=\"1\"/>";
        x += "</cols>";
    }
    x += "<sheetData>";
    // The rows to write are those with a live cell and those with a height of their own, in
    // ascending order.
    std::set<int> rowNumbers;
    for (const auto& [key, c] : sh.cells)
        if (!c.deleted) rowNumbers.insert(key.first);
    for (const auto& [r, h] : sh.rowHeights) rowNumbers.insert(r);
    // One iterator runs through the cells alongside the rows. Both are sorted by row, so a single
    // pass is enough; cells of rows that are not written are passed over.
    auto cellIt = sh.cells.begin();
    for (int r : rowNumbers) {
        x += "<row r=\"" + std::to_string(r) + "\"";
        if (auto h = sh.rowHeights.find(r); h != sh.rowHeights.end())
            x += " ht=\"" + num(h->second) + "\" customHeight=\"1\"";
        x += ">";
        while (cellIt != sh.cells.end() && cellIt->first.first < r) ++cellIt;
        for (; cellIt != sh.cells.end() && cellIt->first.first == r; ++cellIt) {
            const Cell& c = cellIt->second;
            if (c.deleted) continue;
            x += "<c r=\"" + reference(c.row, c.column) + "\"";
            if (c.style) x += " s=\"" + std::to_string(c.style) + "\"";
            switch (c.type) {
            // A cell without a value is still written, as it may carry a style.
            case CellType::None: x += "/>"; break;
            case CellType::Text: {
                // The index is used only if the table still holds the cell's text there; this
                // keeps the formatting of a rich string. In other cases the text is looked up or
                // added.
                int idx = c.stringIndex;
                if (idx < 0 || idx >= int(wb.strings.size()) || wb.strings[std::size_t(idx)].text != c.value)
                    idx = addString(wb, c.value);
                x += " t=\"s\"><v>" + std::to_string(idx) + "</v></c>";
                break;
            }
            case CellType::Logical: x += " t=\"b\"><v>" + esc(c.value) + "</v></c>"; break;
            case CellType::Formula:
                // The result of a formula is taken for a number unless the type says otherwise, so
                // a text result has to be marked.
                if (!c.value.empty() && !isNumberText(c.value)) x += " t=\"str\"";
                x += "><f>" + esc(c.formula) + "</f>";
                if (!c.value.empty()) x += "<v>" + esc(c.value) + "</v>";
                x += "</c>";
                break;
            case CellType::General:
                if (!isNumberText(c.value)) {
                    x += " t=\"e\"><v>" + esc(c.value) + "</v></c>";
                    break;
                }
                [[fallthrough]];
            default: x += "><v>" + esc(c.value) + "</v></c>";
            }
        }
        x += "</row>";
    }
    x += "</sheetData>";
    if (!sh.merges.empty()) {
        x += "<mergeCells count=\"" + std::to_string(sh.merges.size()) + "\">";
        for (const MergedRange& m : sh.merges)
            x += "<mergeCell ref=\"" + reference(m.beginRow, m.beginColumn) + ":" + reference(m.endRow, m.endColumn) +
                 "\"/>";
        x += "</mergeCells>";
    }
    if (!sh.validations.empty()) {
        x += "<dataValidations count=\"" + std::to_string(sh.validations.size()) + "\">";
        for (const Validation& v : sh.validations) {
            std::string sqref = v.sqref;
            // A validation without a range of its own covers the cells that carry its index,
            // joined by blanks such as "B2 B5".
            if (sqref.empty())
                for (const auto& [key, c] : sh.cells)
                    if (c.validation == v.index && !c.deleted)
                        sqref += (sqref.empty() ? "" : " ") + reference(c.row, c.column);
            if (sqref.empty()) continue;
            x += "<dataValidation";
            if (v.type != "none") x += " type=\"" + v.type + "\"";
            if (!v.errorStyle.empty()) x += " errorStyle=\"" + v.errorStyle + "\"";
            if (!v.op.empty()) x += " operator=\"" + v.op + "\"";
            if (v.allowBlank) x += " allowBlank=\"1\"";
            if (v.showInputMessage) x += " showInputMessage=\"1\"";
            if (v.showErrorMessage) x += " showErrorMessage=\"1\"";
            if (!v.errorTitle.empty()) x += " errorTitle=\"" + esc(v.errorTitle) + "\"";
            if (!v.error.empty()) x += " error=\"" + esc(v.error) + "\"";
            if (!v.prompt.empty()) x += " prompt=\"" + esc(v.prompt) + "\"";
            x += " sqref=\"" + esc(sqref) + "\">";
            // Literals get back the quotes that reading took off: Yes,No is written as "Yes,No".
            const std::string q = v.formula ? "" : "\"";
            if (!v.formula1.empty()) x += "<formula1>" + esc(q + v.formula1 + q) + "</formula1>";
            if (!v.formula2.empty()) x += "<formula2>" + esc(q + v.formula2 + q) + "</formula2>";
            x += "</dataValidation>";
        }
        x += "</dataValidations>";
    }
    x += "<pageMargins left=\"" + num(sh.marginLeft) + "\" right=\"" + num(sh.marginRight) + "\" top=\"" +
         num(sh.marginTop) + "\" bottom=\"" + num(sh.marginBottom) + "\" header=\"" + num(sh.marginHeader) +
         "\" footer=\"" + num(sh.marginFooter) + "\"/>";
    if (sh.hasPageSetup) {
        x += "<pageSetup paperSize=\"" + std::to_string(sh.paperSize) + "\"";
        if (sh.paperWidth > 0) x += " paperWidth=\"" + std::to_string(sh.paperWidth) + esc(sh.paperUnit) + "\"";
        if (sh.paperHeight > 0) x += " paperHeight=\"" + std::to_string(sh.paperHeight) + esc(sh.paperUnit) + "\"";
        x += " scale=\"" + std::to_string(sh.scale) + "\" fitToWidth=\"" + std::to_string(sh.fitToWidth) +
             "\" fitToHeight=\"" + std::to_string(sh.fitToHeight) + "\" orientation=\"" +
             (sh.portrait ? "portrait" : "landscape") + "\"/>";
    }
    x += "</worksheet>";
    return x;
}

// Writes the whole table in order, unused strings included: a cell refers to a string by its
// position, so leaving one out would shift those after it.
std::string bkWorkbookXlsx::sharedStringsXML(const Workbook& wb)
{
    std::vector<std::vector<const Run*>> runsOf(wb.strings.size());
    for (const Run& r : wb.runs)
        if (r.stringIndex >= 0 && r.stringIndex < int(runsOf.size())) runsOf[std::size_t(r.stringIndex)].push_back(&r);
    auto textElement = [](const std::string& text, bool preserve) {
        // Without this attribute a reader may drop blanks at the ends of a text, so it is set for
        // such texts even if the string is not marked.
        preserve = preserve || (!text.empty() && (std::isspace(static_cast<unsigned char>(text.front())) ||
                                                  std::isspace(static_cast<unsigned char>(text.back()))));
        return std::string(preserve ? "<t xml:space=\"preserve\">" : "<t>") + esc(text) + "</t>";
    };
    std::string x = kDeclaration;
    x += std::string("<sst xmlns=\"") + kMainNs + "\" count=\"" + std::to_string(wb.strings.size()) +
         "\" uniqueCount=\"" + std::to_string(wb.strings.size()) + "\">";
    for (std::size_t i = 0; i < wb.strings.size(); ++i) {
        const SharedString& s = wb.strings[i];
        x += "<si>";
        // A string marked as formatted but without runs is written as plain text, so it does not
        // come out empty.
        if (!s.formatted || runsOf[i].empty()) {
            x += textElement(s.text, s.preserveSpace);
        } else {
            for (const Run* r : runsOf[i]) {
                x += "<r><rPr>";
                if (!r->fontName.empty()) x += "<rFont val=\"" + esc(r->fontName) + "\"/>";
                if (r->bold) x += "<b/>";
                if (r->italic) x += "<i/>";
                if (r->strike) x += "<strike/>";
                if (r->hasRgb || r->theme >= 0 || r->indexed >= 0) {
                    x += "<color";
                    if (r->hasRgb) {
                        char rgb[9];
                        // Takes red from the lowest byte again: 0x332211 gives FF112233. The alpha
                        // is written as FF, and nine characters hold the eight digits and the
                        // closing zero.
                        std::snprintf(rgb, sizeof rgb, "FF%02X%02X%02X", r->colour & 0xFF, (r->colour >> 8) & 0xFF,
                                      (r->colour >> 16) & 0xFF);
                        x += std::string(" rgb=\"") + rgb + "\"";
                    }
                    if (r->theme >= 0) x += " theme=\"" + std::to_string(r->theme) + "\"";
                    if (r->indexed >= 0) x += " indexed=\"" + std::to_string(r->indexed) + "\"";
                    if (r->tint != 0) x += " tint=\"" + num(r->tint) + "\"";
                    x += "/>";
                }
                if (r->fontSize > 0) x += "<sz val=\"" + num(r->fontSize) + "\"/>";
                if (r->underline == "single") x += "<u/>";
                else if (!r->underline.empty() && r->underline != "none") x += "<u val=\"" + esc(r->underline) + "\"/>";
                if (!r->vertAlign.empty()) x += "<vertAlign val=\"" + esc(r->vertAlign) + "\"/>";
                // The source is preferred because text may have no-break spaces in place of its
                // blanks.
                x += "</rPr>" + textElement(r->source.empty() ? r->text : r->source, r->preserveSpace) + "</r>";
            }
        }
        x += "</si>";
    }
    return x + "</sst>";
}

// Builds the parts in memory and writes the package in one go at the end, so an earlier failure
// leaves the target file alone. The workbook stays open and can be changed and saved again.
bool bkWorkbookXlsx::saveWorkbook(int workbook, const std::string& path)
{
    m_errorText.clear();
    Workbook* wb = this->workbook(workbook);
    if (!wb) {
        fail("No such workbook");
        return false;
    }
    std::vector<XlsxWriter::Part> parts;
    // Rebuilt at each save, so that sheets deleted since the last one drop out and the numbers
    // start at 1 again.
    wb->relationships.clear();
    std::string contentTypes = kDeclaration;
    contentTypes += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const auto& [ext, type] : wb->otherDefaults)
        contentTypes += "<Default Extension=\"" + esc(ext) + "\" ContentType=\"" + esc(type) + "\"/>";
    contentTypes += "<Override PartName=\"/xl/workbook.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    std::string wbRels = kDeclaration;
    wbRels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const Sheet& sh : wb->sheets) {
        if (sh.deleted) continue;
        emit status(3, QStringLiteral("Writing sheet %1").arg(QString::fromStdString(sh.name)));
        // The relationship number counts the sheets written, the file name uses the sheet's own
        // number. If sheet 2 of 3 is deleted, rId1 and rId2 lead to sheet1.xml and sheet3.xml.
        const int rel = int(wb->relationships.size()) + 1;
        wb->relationships.push_back({rel, "worksheet", sh.number});
        const std::string name = "worksheets/sheet" + std::to_string(sh.number) + ".xml";
        parts.push_back({"xl/" + name, sheetXML(*wb, sh)});
        contentTypes += "<Override PartName=\"/xl/" + name +
                        "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        wbRels += "<Relationship Id=\"rId" + std::to_string(rel) + "\" Type=\"" + kRelTypeBase +
                  "worksheet\" Target=\"" + name + "\"/>";
    }
    std::string workbookXml;
    if (!writeWorkbookXML(workbook, workbookXml)) return false;
    parts.push_back({"xl/workbook.xml", std::move(workbookXml)});
    // The ids of the other parts go on after those of the sheets, which workbook.xml already
    // refers to.
    int rel = int(wb->relationships.size());
    auto addRel = [&](const std::string& type, const std::string& target) {
        wbRels += "<Relationship Id=\"rId" + std::to_string(++rel) + "\" Type=\"" + esc(type) + "\" Target=\"" +
                  esc(target) + "\"/>";
    };
    // Placed after the sheets because the parts are written in this order; the text already
    // includes styles added by setCellValue.
    parts.push_back({"xl/styles.xml", wb->stylesXml});
    contentTypes += "<Override PartName=\"/xl/styles.xml\" "
                    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    addRel(std::string(kRelTypeBase) + "styles", "styles.xml");
    if (!wb->strings.empty()) {
        // Has to follow the loop over the sheets, since sheetXML may have added strings.
        parts.push_back({"xl/sharedStrings.xml", sharedStringsXML(*wb)});
        contentTypes += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
                        "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
        addRel(std::string(kRelTypeBase) + "sharedStrings", "sharedStrings.xml");
    }
    // Targets are held as full part names, but relationships of the workbook count from the folder
    // xl: xl/theme/theme1.xml becomes theme/theme1.xml, while customXml/item1.xml becomes
    // /customXml/item1.xml.
    for (const auto& [type, target] : wb->otherWorkbookRels)
        addRel(type, target.rfind("xl/", 0) == 0 ? target.substr(3) : "/" + target);
    wbRels += "</Relationships>";
    parts.push_back({"xl/_rels/workbook.xml.rels", std::move(wbRels)});

    std::string rootRels = kDeclaration;
    rootRels += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" +
                std::string(kRelTypeBase) + "officeDocument\" Target=\"xl/workbook.xml\"/>";
    // rId1 is the workbook part, so the relationships carried over start at rId2.
    int rootRel = 1;
    for (const auto& [type, target] : wb->otherRootRels)
        rootRels += "<Relationship Id=\"rId" + std::to_string(++rootRel) + "\" Type=\"" + esc(type) + "\" Target=\"" +
                    esc(target) + "\"/>";
    rootRels += "</Relationships>";
    parts.push_back({"_rels/.rels", std::move(rootRels)});

    // A part without an override of its own relies on the default for its extension, which was
    // written above.
    for (const auto& [name, data] : wb->otherParts) {
        parts.push_back({name, data});
        if (auto o = wb->otherOverrides.find(name); o != wb->otherOverrides.end())
            contentTypes += "<Override PartName=\"/" + esc(name) + "\" ContentType=\"" + esc(o->second) + "\"/>";
    }
    contentTypes += "</Types>";
    // Complete only now, as the parts above add to it. By convention it comes first in the
    // package.
    parts.insert(parts.begin(), {"[Content_Types].xml", std::move(contentTypes)});
    try {
        XlsxWriter::writePackage(path, parts);
    } catch (const bkRuntimeError& e) {
        fail(e.what());
        return false;
    }
    return true;
}
