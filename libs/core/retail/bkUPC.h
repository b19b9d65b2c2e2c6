#pragma once

#include "bkSession.h"

#include <string>
#include <string_view>

// UPC-A (12 digits) and zero-suppressed UPC-E (8 digits) codes and the GS1
// check digit. Input that does not fit gives an empty result; nothing here
// checks that the number-system digit is 0 or 1.
class bkUPC : public bkSession {
    Q_OBJECT

public:
    explicit bkUPC(QObject* parent = nullptr);

    // 11 characters, 12 with the check digit; empty when the code does not expand.
    Q_INVOKABLE std::string convertE2A(std::string_view upcE, bool includeCheckDigit = false) const;
    // 7 characters, 8 with the check digit; empty when the code does not compress.
    Q_INVOKABLE std::string convertA2E(std::string_view upcA, bool includeCheckDigit = false) const;
    // The code without trailing blanks, with its check digit only when that
    // leaves 11 characters. Callers test for digits first.
    Q_INVOKABLE std::string addCheckDigit(std::string_view code) const;
    Q_INVOKABLE std::string calcCheckDigit(std::string_view code) const;
};
