/*
 * Array helpers for VArray, whose elements lie row by row in one vector and are addressed from 1,
 * plus the sorting of comma-separated lists. Functions that change the shape must keep rows, cols
 * and the vector's length in agreement, because at() checks no bounds. They also keep at least one
 * element in the array. sortcsvlist splits a list, asks issizelist whether size order applies,
 * sorts and joins again.
 */
#include "arrayutils.h"

#include "DataSession.h"
#include "ReferenceTable.h"

#include <algorithm>
#include <cctype>

namespace bk {

namespace {
std::string trimRight(std::string s)
{
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
std::string trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return std::string(s.substr(b, e - b));
}
std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}
std::string textOf(const Value& v) { return trimRight(v.isText() ? v.text() : v.toString()); }
} // namespace

VArray VArray::oneDim(std::vector<Value> items)
{
    VArray a;
    // No items still gives the default array of one false element.
    if (items.empty()) return a;
    a.rows = int(items.size());
    a.data = std::move(items);
    return a;
}

VArray VArray::twoDim(int rows, int cols, std::vector<Value> rowMajor)
{
    VArray a;
    a.rows = rows;
    a.cols = cols;
    a.data = std::move(rowMajor);
    // Fills missing elements with false and cuts off surplus ones: four values for 2 x 3 gain two
    // false elements.
    a.data.resize(std::size_t(rows * cols), Value(false));
    return a;
}

CursorPtr a2cursor(const VArray& a, const std::string& alias)
{
    DataSession& s = DataSession::current();
    // Remembered because the new cursor is opened in the same session; the former selection is
    // restored at the end.
    const std::string selected = s.selected();
    std::vector<Field> fields;
    for (int col = 1; col <= a.width(); ++col) {
        Field f;
        f.name = "COLUMN" + std::to_string(col);
        int width = 0, decimals = 0;
        for (int r = 1; r <= a.rows; ++r) {
            const std::string t = textOf(a.at(r, col));
            width = std::max(width, int(t.size()));
            if (a.at(r, col).isNumber() && t.find('.') != std::string::npos)
                decimals = std::max(decimals, int(t.size() - t.find('.') - 1));
        }
        // The last row alone decides the column's type, while width and decimals are measured over
        // all rows.
        const Value& last = a.at(a.rows, col);
        if (last.isNumber()) {
            f.type = FieldType::Numeric;
            // Leaves room for at least one digit and the point beside the decimals: two decimals
            // need a width of 4 or more.
            f.width = std::max(width, decimals + 2);
            f.decimals = decimals;
        } else if (last.isCurrency()) f.type = FieldType::Currency;
        else if (last.isDate()) f.type = FieldType::Date;
        else if (last.isDateTime()) f.type = FieldType::DateTime;
        else if (last.isLogical()) f.type = FieldType::Logical;
        else {
            f.type = FieldType::Character;
            // A column holding only empty texts still gets a width of 1.
            f.width = std::max(width, 1);
        }
        fields.push_back(f);
    }
    auto c = Cursor::create(Schema(fields), alias);
    s.openReplacing(c);
    for (int r = 1; r <= a.rows; ++r) {
        std::vector<Value> row;
        for (int col = 1; col <= a.width(); ++col) row.push_back(a.at(r, col));
        c->append(row);
    }
    c->goTop();
    if (!selected.empty()) s.select(selected);
    return c;
}

std::string a2lines(const VArray& a, std::string_view delimiter)
{
    std::string out;
    for (int r = 1; r <= a.rows; ++r) {
        if (r > 1) out += delimiter;
        // Only the first column is joined; the others of a two-dimensional array are ignored.
        out += textOf(a.at(r, 1));
    }
    return out;
}

// The vector is rebuilt because the new element belongs at the end of each row, not at the end of
// the data. A one-dimensional array has width 1, so three elements become 3 x 2.
void aaddcol(VArray& a)
{
    const int w = a.width();
    std::vector<Value> d;
    for (int r = 1; r <= a.rows; ++r) {
        for (int c = 1; c <= w; ++c) d.push_back(a.at(r, c));
        d.emplace_back(false);
    }
    a.cols = w + 1;
    a.data = std::move(d);
}

bool acursor(VArray& a, const Cursor& c)
{
    const int cols = int(c.schema().size());
    std::vector<Value> d;
    for (RecNo r = 1; r <= c.reccount(); ++r)
        for (int f = 0; f < cols; ++f) d.push_back(c.value(r, f));
    // A cursor without records gives one row of false elements, as an array cannot be empty.
    a = VArray::twoDim(int(std::max<int64_t>(c.reccount(), 1)), cols, std::move(d));
    return true;
}

void aremovecol(VArray& a, int column)
{
    // One-dimensional arrays and the last remaining column are left alone. Otherwise column must
    // lie in 1..cols, since the column count drops by one in any case.
    if (!a.isTwoDim() || a.cols < 2) return;
    std::vector<Value> d;
    for (int r = 1; r <= a.rows; ++r)
        for (int c = 1; c <= a.cols; ++c)
            if (c != column) d.push_back(a.at(r, c));
    --a.cols;
    a.data = std::move(d);
}

void aremoverow(VArray& a, int row)
{
    const int w = a.width();
    // The only row is reset to false instead of being removed.
    if (a.rows == 1) {
        std::fill(a.data.begin(), a.data.end(), Value(false));
        return;
    }
    // row must lie in 1..rows. With width 3, row 2 covers the elements at index 3 to 5.
    a.data.erase(a.data.begin() + (row - 1) * w, a.data.begin() + row * w);
    --a.rows;
}

double asum(const VArray& a, int column)
{
    double total = 0;
    for (int r = 1; r <= a.rows; ++r) {
        const Value& v = a.at(r, a.isTwoDim() ? column : 1);
        if (v.isNumeric()) total += v.toDouble();
    }
    return total;
}

void atrim(VArray& a, int column)
{
    // Column 0 stands for all columns; values other than text stay as they are.
    for (int r = 1; r <= a.rows; ++r)
        for (int c = 1; c <= a.width(); ++c)
            if ((column == 0 || c == column) && a.at(r, c).isText()) a.at(r, c) = Value(trimRight(a.at(r, c).text()));
}

SizeList getsizearray()
{
    SizeList out;
    CursorPtr t = ReferenceTables::get("sizes");
    // Without the table the list is empty, so sortcsvlist puts any items in alphabetical order.
    if (!t) return out;
    for (RecNo r = 1; r <= t->reccount(); ++r)
        out.emplace_back(trimRight(textOf(t->value(r, "name"))), t->value(r, "ordinal").toDouble());
    return out;
}

bool issizelist(const std::vector<std::string>& items, const SizeList& sizes)
{
    for (const auto& i : items) {
        // Only the item is raised to upper case; the names in sizes must already be so.
        const std::string u = upper(i);
        if (std::none_of(sizes.begin(), sizes.end(), [&](const auto& s) { return s.first == u; })) return false;
    }
    return true;
}

void asortsize(std::vector<std::string>& items, const SizeList& sizes)
{
    auto ordinal = [&](const std::string& i) {
        const std::string u = upper(i);
        for (const auto& s : sizes)
            if (s.first == u) return s.second;
        // Unknown names rank as 0. sortcsvlist comes here only after issizelist has found every
        // name.
        return 0.0;
    };
    std::stable_sort(items.begin(), items.end(),
                     [&](const std::string& a, const std::string& b) { return ordinal(a) < ordinal(b); });
}

std::string sortcsvlist(std::string_view list, bool forceAlphabetical, const SizeList& sizes)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t p = list.find(',', start);
        const std::string item = trim(list.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        // Empty items between commas are kept, but one after the last comma is dropped: "b,,a,"
        // sorts to ",a,b".
        if (p != std::string_view::npos || !item.empty()) items.push_back(item);
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    if (!forceAlphabetical && issizelist(items, sizes)) {
        asortsize(items, sizes);
    } else {
        std::stable_sort(items.begin(), items.end(),
                         [](const std::string& a, const std::string& b) { return upper(a) < upper(b); });
    }
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

std::string sortcsvlist(std::string_view list, bool forceAlphabetical)
{
    return sortcsvlist(list, forceAlphabetical, getsizearray());
}

} // namespace bk
