/*
 * Calculates UPC check digits and converts between the long UPC-A form and the short UPC-E form.
 * Both conversions work on the number-system digit, a five-digit manufacturer part and a
 * five-digit product part, and take their check digit from calcCheckDigit over the 11-digit long
 * form. The rules in convertA2E mirror the cases in convertE2A, so a change to one needs the same
 * change in the other.
 */
#include "bkUPC.h"

namespace {
std::string_view rtrimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
std::string_view trimmed(std::string_view s)
{
    s = rtrimmed(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}
} // namespace

bkUPC::bkUPC(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkUPC");
}

std::string bkUPC::calcCheckDigit(std::string_view code) const
{
    std::string c(rtrimmed(code));
    // Short codes are filled with zeros on the left, so that each digit has its proper weight. Of
    // longer codes only the first 11 characters count.
    if (c.size() < 11) c.insert(0, 11 - c.size(), '0');
    int odd = 0, even = 0;
    for (std::size_t i = 0; i < 11 && i < c.size(); ++i) {
        const int d = (c[i] >= '0' && c[i] <= '9') ? c[i] - '0' : 0;
        (i % 2 == 0 ? odd : even) += d; // position 1 is index 0
    }
    // For 03600029145 the sums are 14 and 16, so 3 * 14 + 16 = 58, the remainder is 8 and the
    // digit is 2. Remainder 0 must give 0, as 10 is no digit.
    const int m = (3 * odd + even) % 10;
    return std::string(1, char('0' + (m > 0 ? 10 - m : 0)));
}

std::string bkUPC::addCheckDigit(std::string_view code) const
{
    std::string c(rtrimmed(code));
    if (c.size() == 11) c += calcCheckDigit(c);
    return c;
}

std::string bkUPC::convertE2A(std::string_view upcE, bool includeCheckDigit) const
{
    const std::string_view e = trimmed(upcE);
    if (e.size() < 7 || e.size() > 8) return {};
    const char n = e[0];
    const std::string_view d = e.substr(1, 6); // d1..d6 at 0..5
    std::string manufacturer, product;
    // The last of the six digits tells where the zeros were left out. In 0425261 it is 1, so the
    // parts are 42100 and 00526 and the result is 04210000526.
    switch (d[5]) {
    case '0': case '1': case '2':
        manufacturer = {d[0], d[1], d[5], '0', '0'};
        product = {'0', '0', d[2], d[3], d[4]};
        break;
    case '3':
        manufacturer = {d[0], d[1], d[2], '0', '0'};
        product = {'0', '0', '0', d[3], d[4]};
        break;
    case '4':
        manufacturer = {d[0], d[1], d[2], d[3], '0'};
        product = {'0', '0', '0', '0', d[4]};
        break;
    case '5': case '6': case '7': case '8': case '9':
        manufacturer = std::string(d.substr(0, 5));
        product = {'0', '0', '0', '0', d[5]};
        break;
    default:
        return {};
    }
    std::string a = n + manufacturer + product;
    if (includeCheckDigit) a += calcCheckDigit(a);
    return a;
}

std::string bkUPC::convertA2E(std::string_view upcA, bool includeCheckDigit) const
{
    const std::string_view a = trimmed(upcA);
    if (a.size() < 11 || a.size() > 12) return {};
    const std::string first11(a.substr(0, 11));
    const std::string check = calcCheckDigit(first11);
    const char n = first11[0];
    const std::string m = first11.substr(1, 5);
    const std::string p = first11.substr(6, 5);
    const auto ends = [&](std::string_view tail) { return m.compare(5 - tail.size(), tail.size(), tail) == 0; };
    const auto inRange = [&](std::string_view lo, std::string_view hi) { return p >= lo && p <= hi; };

    std::string six;
    // The longest run of zeros is tested first, since a part ending in 000 also ends in 00 and 0.
    // 04210000526 ends its first part in 100 and so becomes 0425261.
    if (ends("000") || ends("100") || ends("200")) {
        if (!inRange("00000", "00999")) return {};
        six = {m[0], m[1], p[2], p[3], p[4], m[2]};
    } else if (ends("00")) {
        if (!inRange("00000", "00099")) return {};
        six = {m[0], m[1], m[2], p[3], p[4], '3'};
    } else if (ends("0")) {
        if (!inRange("00000", "00009")) return {};
        six = {m[0], m[1], m[2], m[3], p[4], '4'};
    } else {
        // Only 5 to 9 can stand last here; 0 to 4 would send convertE2A to another case.
        if (!inRange("00005", "00009")) return {};
        six = {m[0], m[1], m[2], m[3], m[4], p[4]};
    }
    std::string e = n + six;
    if (includeCheckDigit) e += check;
    return e;
}
