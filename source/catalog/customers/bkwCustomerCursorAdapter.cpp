/*
 * Keeps customer rows and masks the card number on the ways into a row that this class overrides.
 * replace() masks a single field, while setRecord() and insert() pass a masked copy of the record
 * to the base. isChanged() masks the same way, so that incoming and stored values can be compared.
 * The class also narrows the unsynced rule in init() and looks up back-office keys by customer
 * number.
 */
#include "bkwCustomerCursorAdapter.h"

#include "StoredRows.h"
#include "TextCompare.h"

using bk::RecordPtr;
using bk::Value;

namespace {
const char* const kCardField = "creditCardNumber";
}

bkwCustomerCursorAdapter::bkwCustomerCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCustomerCursorAdapter");
    m_alias = QStringLiteral("bkcustomer");
    useTable(QStringLiteral("CUSTOMER"));
}

bool bkwCustomerCursorAdapter::init(const QVariantList& values)
{
    // The rule is set after the base's init(), so that it replaces whatever the base put there.
    if (!bkwCursorAdapter::init(values)) return false;
    // The base's rule with a web key or an e-mail address; a customer with
    // neither cannot be sent, however recently it was saved.
    const QString stamps =
        isServer() ? QStringLiteral("lastSave IS NULL OR lastSync IS NULL OR lastSync < lastSave")
                   : QStringLiteral("lastSave IS NULL OR lastSave = '' OR lastSync IS NULL OR lastSync = '' "
                                    "OR lastSync < lastSave");
    // The brackets around the stamp conditions are needed because AND binds tighter than OR;
    // without them a customer with a null lastSave would pass with neither key nor address. A web
    // key of 0 and a blank address count as missing.
    m_cUnsyncedOnlyWhere = QStringLiteral("(") + stamps +
                           QStringLiteral(") AND (COALESCE(webPK, 0) <> 0 OR TRIM(COALESCE(email, '')) <> '')");
    return true;
}

std::string bkwCustomerCursorAdapter::maskCardNumber(std::string_view number)
{
    // Trailing blanks go first, or they would count among the last four characters: "12345678  "
    // becomes "****5678".
    std::string s = bk::rtrim(std::string(number));
    if (s.size() <= 4) return s;
    // Writing i + 4 < size avoids subtracting from an unsigned size. Masking a masked number
    // changes nothing, so a value may pass through here twice.
    for (std::size_t i = 0; i + 4 < s.size(); ++i) s[i] = '*';
    return s;
}

RecordPtr bkwCustomerCursorAdapter::masked(const RecordPtr& record)
{
    // A null record, one without the field and one whose number is not text come back as the same
    // object, not a copy.
    if (!record || !record->hasProperty(kCardField)) return record;
    const Value v = record->get(kCardField);
    if (!v.isText()) return record;
    // Works on a clone, so the caller's record keeps its own value.
    RecordPtr copy = record->clone();
    copy->set(kCardField, Value(maskCardNumber(v.text())));
    return copy;
}

bool bkwCustomerCursorAdapter::replace(const QString& field, const Value& value)
{
    // The field name is compared without regard to case, so no other spelling of it gets past the
    // mask.
    if (field.compare(QLatin1String(kCardField), Qt::CaseInsensitive) == 0 && value.isText())
        return bkwCursorAdapter::replace(field, Value(maskCardNumber(value.text())));
    return bkwCursorAdapter::replace(field, value);
}

RecordPtr bkwCustomerCursorAdapter::setRecord(const RecordPtr& record)
{
    return bkwCursorAdapter::setRecord(masked(record));
}

RecordPtr bkwCustomerCursorAdapter::insert(const RecordPtr& record)
{
    return bkwCursorAdapter::insert(masked(record));
}

bool bkwCustomerCursorAdapter::isChanged(const RecordPtr& record)
{
    // With the full number, a record would look changed at every pull, because the row holds only
    // the masked form.
    return bkwCursorAdapter::isChanged(masked(record));
}

Value bkwCustomerCursorAdapter::getPOSPK(const QString& customerNumber)
{
    const QString number = customerNumber.trimmed().toUpper();
    if (number.isEmpty()) return bkwCursorAdapter::getPOSPK();
    return guard("getPOSPK", [&]() -> Value {
        // The whole number: a seek in the customerNo tag would also find a
        // longer number that begins with it, and so another customer.
        bk::Cursor& c = requireCursor();
        // Reads the visible rows by record number and returns the first match, so a customer
        // outside the current selection is not found.
        for (bk::RecNo r : visibleRows())
            if (bk::catalog::storedText(c.value(r, "customerNumber")).trimmed().toUpper() == number)
                return Value(bk::catalog::storedText(c.value(r, "posPK")).toStdString());
        // Not found is an empty text, not a null value.
        return Value(std::string{});
    });
}

void bkwCustomerCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkSalesRep"), QStringLiteral("fkSalesRep"));
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("webPK"), QStringLiteral("webPK"));
    addTag(QStringLiteral("email"), QStringLiteral("upper(email)"));
    // The customerNumber grid column names this tag, so the two must be renamed together.
    addTag(QStringLiteral("customerNo"), QStringLiteral("upper(customerNumber)"));
    addTag(QStringLiteral("company"), QStringLiteral("upper(company)"));
}

void bkwCustomerCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("customerNumber"), QStringLiteral("Customer Number"), 100, QStringLiteral("textBox"),
                  QStringLiteral("customerNo"));
    addGridColumn(QStringLiteral("company"), QStringLiteral("Company"), 200, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("email"), QStringLiteral("Email"), 300, QStringLiteral("textBox"));
    addGridColumn(QStringLiteral("webPK"), QStringLiteral("WebPK"), 100, QStringLiteral("textBox"));
}

void bkwCustomerCursorAdapter::setFieldDefaults()
{
    bkwCursorAdapter::setFieldDefaults();
    // A new customer starts as active unless the caller sets the field otherwise.
    setFieldDefault(QStringLiteral("active"), Value(true));
}
