#pragma once

#include <QString>

#include "Value.h"

// The rules that turn a catalogue row into merchant-feed values. Every feed
// (Google, Microsoft, Facebook) applies the same ones, so they live apart
// from any one feed's document.
namespace bk::feeds {

// An amount as the currency's standard text without its "$": digit-grouping
// commas, a point and four decimals ("1,234.5000"; "0.0000"; "-3.0000").
QString amountText(double amount);

// The sale price as the feeds write it: for an amount above 0 the standard
// text without "$" and ",", cut to 8 characters ("19.9900", "1234.500");
// else 8 blanks.
QString salePriceText(double salePrice);

// The shipping amount: 0 when shipping is excluded, else the shipping cost
// when above 0, else the Google shipping amount when above 0, else -1 (no
// shipping element). A member row passes its family's exclusion and cost
// with its own Google amount.
double shippingAmount(bool excludeFromShipping, double shippingCost, double googleShipping);

// The weight as text, 15 characters, two decimals, right-aligned.
QString weightText(double weight);

// The GTIN of a UPC: blank for a UPC that begins with 4 and is not 13 long,
// for one that is not numeric (leading zeros allowed), and for one neither
// 12 nor 13 long (surrounding blanks aside); else the UPC unchanged.
QString gtinOf(const QString& upc);

// The member's attribute text named "Size" by its family's Google
// attributes, looked for in the order 2, 1, 3; blank when none is.
QString sizeOf(const QString (&attributeText)[3], const QString (&googleAttribute)[3]);
// The one named "Color", in the order 1, 2, 3.
QString colorOf(const QString (&attributeText)[3], const QString (&googleAttribute)[3]);

// A product's image: the zoom address of its thumbnail photo, else of its
// first photo. A member's: with no image source of its own its family's
// image; else its image name when that is a web address, else the
// storefront's SKU image. Both cut to 254 characters.
QString productImage(const QString& thumbnailZoom, bool hasThumbnail, const QString& firstZoom);
QString memberImage(const QString& imageSource, const QString& imageName, const QString& storefront,
                    const QString& sku, const QString& familyImage);

// Trailing blanks removed.
QString rtrimmed(const QString& s);

// A column of a feed's select as the rules read it, whatever the back end
// gives: a text without trailing blanks (empty for null), a number (0 for
// null; a text read as one) and a logical (a number other than 0 is true).
QString storedText(const bk::Value& v);
double storedNumber(const bk::Value& v);
bool storedFlag(const bk::Value& v);

} // namespace bk::feeds
