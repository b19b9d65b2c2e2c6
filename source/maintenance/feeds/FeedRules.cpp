/*
 * Turns single catalogue values into the text and numbers the feeds carry. The functions keep no
 * state, so they can be called row by row in any order. The stored readers at the end bring a
 * column value, null included, to text, number or flag; the other rules work on such plain values.
 */
#include "FeedRules.h"

#include "Value.h"
#include "textutils.h"

#include <cstdlib>

namespace bk::feeds {

QString rtrimmed(const QString& s)
{
    qsizetype e = s.size();
    while (e > 0 && s.at(e - 1).isSpace()) --e;
    return s.left(e);
}

QString amountText(double amount)
{
    // Fixed point of four decimals, as the currency type holds it.
    const int64_t units = bk::Currency::fromDouble(amount).units;
    // Adding 1 before negating keeps the most negative int64 from overflowing: -5000 gives 4999 +
    // 1 = 5000.
    const uint64_t magnitude = units < 0 ? uint64_t(-(units + 1)) + 1 : uint64_t(units);
    const QString whole = QString::number(magnitude / 10000);
    QString grouped;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A comma goes where the digits left are a multiple of three: 1234567 gets one before its
        // 2nd and 5th digits, 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += QLatin1Char(',');
        grouped += whole.at(i);
    }
    return (units < 0 ? QStringLiteral("-") : QString()) + grouped + QLatin1Char('.') +
           QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

QString salePriceText(double salePrice)
{
    // Tested in units of 1/10000, so an amount of 0.00001 comes to 0 and gives blanks.
    if (!(bk::Currency::fromDouble(salePrice).units > 0)) return QString(8, QLatin1Char(' '));
    return amountText(salePrice).remove(QLatin1Char(',')).left(8);
}

double shippingAmount(bool excludeFromShipping, double shippingCost, double googleShipping)
{
    if (excludeFromShipping) return 0;
    if (shippingCost > 0) return shippingCost;
    if (googleShipping > 0) return googleShipping;
    return -1;
}

QString weightText(double weight) { return QStringLiteral("%1").arg(weight, 15, 'f', 2); }

QString gtinOf(const QString& upc)
{
    const QString trimmed = upc.trimmed();
    // 412345678901 has 12 digits and is still blank here, while 12 digits with another first digit
    // go on.
    if (upc.startsWith(QLatin1Char('4')) && trimmed.size() != 13) return {};
    if (!bk::isnumeric(bk::Value(upc.toStdString()), true)) return {};
    if (trimmed.size() != 12 && trimmed.size() != 13) return {};
    return upc;
}

namespace {

QString named(const char* what, const int (&order)[3], const QString (&text)[3], const QString (&attribute)[3])
{
    // The first matching slot in the given order wins, even when its text is empty; the name must
    // match in case too.
    for (int i : order)
        if (rtrimmed(attribute[i]) == QLatin1String(what)) return text[i];
    return {};
}

} // namespace

QString sizeOf(const QString (&attributeText)[3], const QString (&googleAttribute)[3])
{
    return named("Size", {1, 0, 2}, attributeText, googleAttribute);
}

QString colorOf(const QString (&attributeText)[3], const QString (&googleAttribute)[3])
{
    return named("Color", {0, 1, 2}, attributeText, googleAttribute);
}

QString productImage(const QString& thumbnailZoom, bool hasThumbnail, const QString& firstZoom)
{
    // The flag decides, not the address: a thumbnail with an empty zoom address gives an empty
    // image, not the first photo.
    return (hasThumbnail ? thumbnailZoom : firstZoom).left(254);
}

QString memberImage(const QString& imageSource, const QString& imageName, const QString& storefront,
                    const QString& sku, const QString& familyImage)
{
    if (imageSource.trimmed().isEmpty()) return familyImage.left(254);
    if (imageName.toLower().startsWith(QLatin1String("http"))) return imageName.left(254);
    return (storefront + QStringLiteral("/content/sku_images/") + rtrimmed(sku) + QStringLiteral("_SKU.jpg")).left(254);
}

QString storedText(const bk::Value& v)
{
    if (v.isNull()) return {};
    if (v.isText()) return rtrimmed(QString::fromStdString(v.text()));
    return rtrimmed(QString::fromStdString(v.toString()));
}

double storedNumber(const bk::Value& v)
{
    if (v.isNull()) return 0;
    if (v.isText()) return bk::val(v.text());
    return v.toDouble();
}

bool storedFlag(const bk::Value& v)
{
    // Text goes through storedNumber, so "1" is true and "0" is false.
    return !v.isNull() && (v.isLogical() ? v.logical() : storedNumber(v) != 0);
}

} // namespace bk::feeds
