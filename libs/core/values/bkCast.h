#pragma once

#include "Value.h"
#include "bkCustom.h"

#include <cstdint>
#include <string>
#include <string_view>

// Conversions between bytes, hex, base64, numbers and names. Texts are byte
// strings. Stateless.
class bkCast : public bkCustom {
    Q_OBJECT
public:
    explicit bkCast(QObject* parent = nullptr) : bkCustom(parent) { m_name = QStringLiteral("bkCast"); }

    Q_INVOKABLE std::string charToBase64(std::string_view bytes) const;
    // Malformed base64 gives an empty result.
    Q_INVOKABLE std::string base64toChar(std::string_view text) const;

    // Trailing blanks are dropped first; reverse writes the last byte first.
    Q_INVOKABLE std::string charToHex(std::string_view text, bool reverse = false) const;
    Q_INVOKABLE std::string hexToChar(std::string_view hex) const;
    Q_INVOKABLE uint64_t hexToInt(std::string_view hex) const;
    // The low 32 bits, without leading pairs of zeros ("" for 0).
    Q_INVOKABLE std::string intToHex(int64_t n) const;
    // A colour number with red in the lowest byte, as "#RRGGBB".
    Q_INVOKABLE std::string intToWebColor(int64_t n) const;
    // The UTF-16 code unit of a Windows-1252 character as four hex digits.
    Q_INVOKABLE std::string charToUnicode(std::string_view ch) const;

    // "$" and "," are ignored in texts; a text without a number gives 0.
    Q_INVOKABLE double toN(const bk::Value& v) const;
    Q_INVOKABLE bk::Currency toY(const bk::Value& v) const;
    Q_INVOKABLE int64_t toI(const bk::Value& v) const;

    Q_INVOKABLE bool isBinary(std::string_view textOrFileName, bool isFileName = false) const;
    Q_INVOKABLE bool isHex(std::string_view text) const;
    // 1-12 for a month's three-letter abbreviation, else 0.
    Q_INVOKABLE int nMonth(std::string_view abbrev) const;

    Q_INVOKABLE std::string HashMD5(std::string_view bytes) const;

    // A keyed scramble to keep settings unreadable at a glance; not a cipher.
    Q_INVOKABLE std::string encrypt(std::string_view text, std::string_view key) const;
    Q_INVOKABLE std::string decrypt(std::string_view text, std::string_view key) const;

    Q_INVOKABLE std::string toWindowsFileName(std::string_view name, bool specialAsHyphen = false) const;

    // The Win32 code inside a task scheduler result (0x8007xxxx), else 0.
    Q_INVOKABLE int64_t schedulerRCtoNATIVEerror(const bk::Value& code) const;
};
