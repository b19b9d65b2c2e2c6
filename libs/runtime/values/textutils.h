#pragma once

#include "Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace bk {

// Small text helpers of the scripts and the filter builders.
std::string addcomma(std::string_view text);
std::string addfs(std::string_view text);
std::string addquotes(std::string_view text);
std::string stripchars(std::string_view text, std::string_view chars);
std::string striplastcrlf(std::string_view text);
std::string justext2(std::string_view nameOrUrl);
bool wordsoccur(std::string_view words, std::string_view target, bool caseSensitive = false);
// The language's PROPER: every letter lower case but the first of each word
// (the first character, and any after a blank, tab or line end).
std::string proper(std::string_view text);

// Filter expressions joined clause by clause.
std::string andtoexpr(std::string_view clause, std::string_view expr);
std::string ortoexpr(std::string_view clause, std::string_view expr);

// Value tests.
// The number at the start of a text as the language's val() reads it:
// leading blanks skipped, an optional sign, digits with one decimal point and
// an exponent; no number at the start gives 0. Never follows the locale.
double val(std::string_view text);

bool isnumeric(const Value& v, bool allowLeadingZeros = false, bool disallowBlanks = false);
// The same tests of a text, without making a value of it.
bool isnumericText(std::string_view text, bool allowLeadingZeros = false, bool disallowBlanks = false);
bool isdigitstr(std::string_view text);
bool isboolean(const Value& v);
bool isbooleanText(std::string_view text);
bool isvalidvarname(std::string_view text);
// A text names a global variable that must hold an object.
bool isobject(const Value& v);
bool iseven(double n);

Value emptyval(const Value& v);
// The smallest of one to ten numbers; Value(false) when none is given.
Value least(const std::vector<Value>& values);
double roundup(double n);

// Releases the global variables whose names match; "*" matches any run of
// characters and is implied at the end.
void relelike(std::string_view pattern);

} // namespace bk
