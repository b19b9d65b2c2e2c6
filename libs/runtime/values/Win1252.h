#pragma once

#include <string>
#include <string_view>

namespace bk {

// Windows-1252 is the byte encoding of the older back-office tables and of
// many store exports; the rest of the program speaks UTF-8.

// The Unicode code point of a Windows-1252 byte. The five bytes the code page
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of
// the same number so that they survive a round trip.
char32_t win1252ToCodePoint(unsigned char byte);

std::string win1252ToUtf8(std::string_view bytes);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);

// Characters without a Windows-1252 byte, and every byte of a malformed
// UTF-8 sequence, become the replacement.
std::string utf8ToWin1252(std::string_view utf8, char replacement = '?');

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

} // namespace bk
