#pragma once

#include "Record.h"

#include <QString>

#include <initializer_list>

class bcBizObj;
class bcProductOption;
class bkBizObj;

namespace bk::webapi::catalog {

// A member's value as trimmed text: numbers as digits, null as "".
QString textOf(const Value& v);
// Logical values, "true"/"t"/"1"/"yes"/".T." texts and non-zero numbers.
bool flagOf(const Value& v);
// Empty text, 0, false, an empty date and null.
bool isBlank(const Value& v);
// Removes every member but the named ones.
void keepOnly(const RecordPtr& record, std::initializer_list<const char*> names);
// The member's value, "" when the record lacks it.
Value memberOf(const RecordPtr& record, const std::string& name);
// A store id as a number: texts of digits are read, anything else is 0.
qlonglong idOf(const Value& v);
// Moves an option-value object to the value whose text is the given one,
// case aside. Its "Value" tag compares a prefix, so "RED" alone would also
// stop at "REDDISH".
bool seekWholeValue(bkBizObj* values, const QString& text);
// A fresh list value and one holding an entry.
Value newList();
void appendTo(const Value& list, Value item);

// What the two kinds of variant rows (v2 SKUs, v3 variants) share: the
// family's options resolved to the store's product options and option
// values, and the swap image staged on the storefront's content folder.
class VariantRowKit {
public:
    struct Entry {
        int ordinal = 0;
        qlonglong productOptionId = 0;
        qlonglong optionValueId = 0;
        QString label;
    };

    explicit VariantRowKit(bcBizObj& owner) : m_owner(owner) {}

    // For each ordinal of the family: skipped when the parent marks it not
    // required; else the option's value named by the body (optionValue1 to
    // optionValue3, compared upper-cased) as the product option and value
    // ids. The body's option values are removed in every case.
    std::vector<Entry> resolveOptions(const RecordPtr& body, const RecordPtr& parent, qlonglong productId);
    // The option value texts of a store record's entries (product option
    // and value ids, in order) set as optionValue1 to optionValue3 of the
    // record, matched through the family's options; stops at the first
    // entry whose option is none of the family's.
    void labelOptions(const RecordPtr& record, const RecordPtr& parent, qlonglong productId);
    // The address of the file in the storefront's content/sku_images/
    // folder when it answers 200 within three tries (a pause of a second
    // after each miss), else "".
    QString stageSwapImage(const QString& file);
    // Scheme and host of the store's API path, "/content/sku_images/" and
    // the trimmed file name.
    QString swapImageAddress(const QString& file) const;
    // The next look-up queries the product's options again.
    void forgetOptions() { m_optionsOf = -1; }

private:
    bcProductOption* productOptions(qlonglong productId);
    bkBizObj* optionValues(qlonglong optionId);

    bcBizObj& m_owner;
    qlonglong m_optionsOf = -1;
};

} // namespace bk::webapi::catalog
