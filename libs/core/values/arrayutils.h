#pragma once

#include "Cursor.h"
#include "Value.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bk {

// An array of the scripts: one-dimensional (cols == 0) or rows x columns,
// counted from 1, never without an element. New elements start as false.
struct VArray {
    int rows = 1;
    int cols = 0;
    std::vector<Value> data{Value(false)};

    static VArray oneDim(std::vector<Value> items);
    static VArray twoDim(int rows, int cols, std::vector<Value> rowMajor);
    bool isTwoDim() const { return cols > 0; }
    int width() const { return cols > 0 ? cols : 1; }
    Value& at(int row, int col = 1) { return data[std::size_t((row - 1) * width() + (col - 1))]; }
    const Value& at(int row, int col = 1) const { return data[std::size_t((row - 1) * width() + (col - 1))]; }
};

// Closes a cursor of the alias and makes one with columns column1..N from the
// array's rows, left on its first row.
CursorPtr a2cursor(const VArray& a, const std::string& alias);
std::string a2lines(const VArray& a, std::string_view delimiter = ",");
void aaddcol(VArray& a);
// Every record of the cursor in record-number order.
bool acursor(VArray& a, const Cursor& c);
void aremovecol(VArray& a, int column);
void aremoverow(VArray& a, int row);
// Texts and logicals are skipped.
double asum(const VArray& a, int column = 1);
void atrim(VArray& a, int column = 0);

// Size names (upper case) with their ordinals, in table order.
using SizeList = std::vector<std::pair<std::string, double>>;
// The rows of the reference table "sizes".
SizeList getsizearray();
bool issizelist(const std::vector<std::string>& items, const SizeList& sizes);
void asortsize(std::vector<std::string>& items, const SizeList& sizes);
// Items sorted alphabetically ignoring case, or in size order when every one
// is a size name and force is off; joined by "," without blanks.
std::string sortcsvlist(std::string_view list, bool forceAlphabetical, const SizeList& sizes);
std::string sortcsvlist(std::string_view list, bool forceAlphabetical = false);

} // namespace bk
