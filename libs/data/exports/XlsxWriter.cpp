/*
 * Builds a single-sheet workbook as XML text in memory and packs it, with its fixed companion
 * parts, into a zip archive through libzip. write turns the schema and rows into sheet XML with
 * the help of cell, columnName and serial, then hands the parts to writePackage. That method fills
 * a temporary file in the target's directory and renames it over the target as the last step. The
 * fixed strings refer to each other by part name, relationship id and style index, so a change to
 * one has to be carried into the others. Nothing is kept between calls.
 */
#include "XlsxWriter.h"

#include "bkRuntimeError.h"

#include <zip.h>

#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace bk {

namespace {

constexpr double kUnixEpochSerial = 25569.0; // 1970-01-01 in the 1900 date system

} // namespace

// Works byte by byte: the bytes of multi-byte UTF-8 characters are 0x80 or above and pass through
// unchanged. Of the control characters only tab, line feed and carriage return survive, so
// "a\x01<b" becomes "a&lt;b".
std::string XlsxWriter::xmlText(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (unsigned char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
            out += char(c);
        }
    }
    return out;
}

namespace {

// Strips blanks only, the padding of fixed-width text; tabs and line breaks at the end stay.
std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Drops the characters Excel refuses in a sheet name, so "Q1/Q2" becomes "Q1Q2". A name made of
// nothing else, such as "[*]", ends up empty and falls back to "Sheet1".
std::string safeSheetName(std::string_view name)
{
    std::string out;
    for (char c : name)
        if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) out += c;
    if (out.size() > 31) out.resize(31);
    return out.empty() ? "Sheet1" : out;
}

// Returns the XML of one cell, or an empty string to leave the cell out. Leaving one out does not
// shift its neighbours, because every written cell carries its own reference, such as "C5".
std::string cell(const std::string& ref, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Object:
        return {};
    case Value::Kind::Text:
        // xml:space keeps leading blanks, which a reader may otherwise drop. Trimming comes before
        // escaping and touches the end of the text only.
        return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + XlsxWriter::xmlText(trimRight(v.text())) +
               "</t></is></c>";
    case Value::Kind::Logical:
        return "<c r=\"" + ref + "\" t=\"b\"><v>" + (v.logical() ? "1" : "0") + "</v></c>";
    case Value::Kind::Integer:
        return "<c r=\"" + ref + "\"><v>" + std::to_string(v.integer()) + "</v></c>";
    case Value::Kind::Number:
    case Value::Kind::Currency:
        return "<c r=\"" + ref + "\"><v>" + numberToText(v.toDouble()) + "</v></c>";
    case Value::Kind::Date:
        if (v.date().isEmpty()) return {};
        // The s attribute is an index into cellXfs of kStyles, counted from 0: 1 is the date, 2
        // the date with time. Without it the cell would show the bare serial number.
        return "<c r=\"" + ref + "\" s=\"1\"><v>" + numberToText(XlsxWriter::serial(v.date())) + "</v></c>";
    case Value::Kind::DateTime:
        if (v.dateTime().isEmpty()) return {};
        return "<c r=\"" + ref + "\" s=\"2\"><v>" + numberToText(XlsxWriter::serial(v.dateTime())) + "</v></c>";
    }
    return {};
}

// Each Override must name a part exactly as write adds it to the archive, with a leading slash.
const char* kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(</Types>)";

// The entry point of the package: a reader follows this relationship to find the workbook part.
const char* kRootRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
    R"(</Relationships>)";

// Targets are relative to the xl folder. rId1 is the id that the sheet element in write refers to,
// so the two must change together.
const char* kWorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
    R"(</Relationships>)";

// Style 1: the built-in short date; style 2: a date with the time of day.
const char* kStyles =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    "\n"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<numFmts count="1"><numFmt numFmtId="164" formatCode="mm/dd/yyyy hh:mm:ss"/></numFmts>)"
    R"(<fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="3">)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(</cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

// Discards instead of closing, so an archive abandoned on an error path is released without being
// written out.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

} // namespace

const char* XlsxWriter::standardStyles() { return kStyles; }

// Every failure ends in error 1705 with the temporary file removed, and the target is not touched
// before the final rename.
void XlsxWriter::writePackage(const std::string& path, const std::vector<Part>& parts)
{
    const std::filesystem::path target(path);
    const std::string fail = "Cannot write the workbook " + path;
    // The temporary file sits in the target's own directory, so the rename stays within one file
    // system. A bare file name has an empty parent path and uses "." instead.
    std::string tmpl = (target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path()) /
                       ("." + target.filename().string() + ".XXXXXX");
    // mkstemp replaces the X's in tmpl itself, so from here on tmpl holds the real name. The
    // descriptor is not needed, as libzip opens the file by name.
    const int fd = mkstemp(tmpl.data());
    if (fd < 0) throw bkRuntimeError(1705, fail);
    ::close(fd);
    auto removeTemp = [&] {
        // The error code overload keeps a failed removal from throwing in place of error 1705.
        std::error_code ec;
        std::filesystem::remove(tmpl, ec);
    };
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(tmpl.c_str(), ZIP_TRUNCATE, &zerr));
    if (!z) {
        removeTemp();
        throw bkRuntimeError(1705, fail);
    }
    // libzip reads the buffers at zip_close, so the parts must live until then.
    for (const Part& part : parts) {
        // The final 0 tells libzip not to free the buffer, which stays owned by parts.
        zip_source_t* src = zip_source_buffer(z.get(), part.data.data(), part.data.size(), 0);
        if (!src || zip_file_add(z.get(), part.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // A successful zip_file_add hands the source over to the archive; after a failed one
            // it still belongs to this code and must be freed here.
            if (src) zip_source_free(src);
            z.reset();
            removeTemp();
            throw bkRuntimeError(1705, fail);
        }
    }
    // zip_close frees the archive when it succeeds, so the smart pointer has to give it up first
    // or it would be released twice. When zip_close fails the archive remains and is discarded by
    // hand.
    zip_t* raw = z.release();
    if (zip_close(raw) != 0) {
        zip_discard(raw);
        removeTemp();
        throw bkRuntimeError(1705, fail);
    }
    // mkstemp makes the file private; a workbook gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(tmpl.c_str(), 0666 & ~mask);
    std::error_code ec;
    std::filesystem::rename(tmpl, target, ec);
    if (ec) {
        removeTemp();
        throw bkRuntimeError(1705, fail);
    }
}

// Base 26 without a zero digit, hence the column - 1 in both steps. For 28: 27 % 26 = 1 gives "B",
// 27 / 26 = 1 goes round again and puts "A" in front, making "AB". Zero or a negative number gives
// an empty string.
std::string XlsxWriter::columnName(int column)
{
    std::string name;
    while (column > 0) {
        const int r = (column - 1) % 26;
        name.insert(name.begin(), char('A' + r));
        column = (column - 1) / 26;
    }
    return name;
}

// Days count from 1970-01-01, so day 1 gives 25570.
double XlsxWriter::serial(Date d) { return kUnixEpochSerial + d.days; }

// The time of day becomes the fraction of a day: 43200 seconds, noon on the first day, gives
// 25569.5.
double XlsxWriter::serial(DateTime t) { return kUnixEpochSerial + double(t.secs) / 86400.0; }

void XlsxWriter::write(const std::string& path, const Schema& schema, const std::vector<std::vector<Value>>& rows,
                       std::string_view sheetName)
{
    std::string sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        "\n"
                        R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    auto addRow = [&](int number, const std::vector<Value>& values) {
        sheet += "<row r=\"" + std::to_string(number) + "\">";
        for (std::size_t i = 0; i < values.size(); ++i)
            sheet += cell(columnName(int(i) + 1) + std::to_string(number), values[i]);
        sheet += "</row>";
    };
    std::vector<Value> header;
    for (const Field& f : schema.fields()) header.emplace_back(f.name);
    addRow(1, header);
    // Sheet rows count from 1 and the header takes row 1, so the data row with index 0 becomes row
    // 2.
    for (std::size_t r = 0; r < rows.size(); ++r) addRow(int(r) + 2, rows[r]);
    sheet += "</sheetData></worksheet>";

    const std::string workbook =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        "\n"
        R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
        R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<sheets><sheet name=")" +
        xmlText(safeSheetName(sheetName)) + R"(" sheetId="1" r:id="rId1"/></sheets></workbook>)";

    // The list of parts lives until this call returns, which covers the zip_close that reads the
    // buffers.
    writePackage(path, {
        {"[Content_Types].xml", kContentTypes}, {"_rels/.rels", kRootRels},
        {"xl/workbook.xml", workbook},         {"xl/_rels/workbook.xml.rels", kWorkbookRels},
        {"xl/styles.xml", kStyles},            {"xl/worksheets/sheet1.xml", sheet},
    });

}

} // namespace bk
