#pragma once

#include "Value.h"

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between bytes, hex, base64, numbers and names. Texts are byte
// strings. Stateless.
class bkCast {
public:
    std::string charToBase64(std::string_view bytes) const;
    // Malformed base64 gives an empty result.
    std::string base64toChar(std::string_view text) const;

    // Trailing blanks are dropped first; reverse writes the last byte first.
    std::string charToHex(std::string_view text, bool reverse = false) const;
    std::string hexToChar(std::string_view hex) const;
    uint64_t hexToInt(std::string_view hex) const;
    // The low 32 bits, without leading pairs of zeros ("" for 0).
    std::string intToHex(int64_t n) const;
    // A colour number with red in the lowest byte, as "#RRGGBB".
    std::string intToWebColor(int64_t n) const;
    // The UTF-16 code unit of a Windows-1252 character as four hex digits.
    std::string charToUnicode(std::string_view ch) const;

    // "$" and "," are ignored in texts; a text without a number gives 0.
    double toN(const bk::Value& v) const;
    bk::Currency toY(const bk::Value& v) const;
    int64_t toI(const bk::Value& v) const;

    bool isBinary(std::string_view textOrFileName, bool isFileName = false) const;
    bool isHex(std::string_view text) const;
    // 1-12 for a month's three-letter abbreviation, else 0.
    int nMonth(std::string_view abbrev) const;

    std::string HashMD5(std::string_view bytes) const;

    // A keyed scramble to keep settings unreadable at a glance; not a cipher.
    std::string encrypt(std::string_view text, std::string_view key) const;
    std::string decrypt(std::string_view text, std::string_view key) const;

    std::string toWindowsFileName(std::string_view name, bool specialAsHyphen = false) const;

    // The Win32 code inside a task scheduler result (0x8007xxxx), else 0.
    int64_t schedulerRCtoNATIVEerror(const bk::Value& code) const;
};
