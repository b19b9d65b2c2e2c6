/*
 * Presents the collection rows of the product table and finds or creates them by name and type.
 * Both public lookups pass the type through typeKey(), which turns a type name into a key by way
 * of a temporary collection type adapter. Finding reads the stored table directly, while creating
 * goes through new_(), the cursor and save(), so the product's save rules apply. Both return 0 for
 * a blank name or an unknown type.
 */
#include "bkwCollectionCursorAdapter.h"

#include "Cursor.h"
#include "QObjectAdapter.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "bkwCollectionTypeCursorAdapter.h"
#include "StoredRows.h"

#include <memory>

using bk::Value;

namespace {

// A script or caller passes numbers in any numeric type; text is no number.
bool isNumberValue(const QVariant& v) { return bk::QObjectAdapter::toValue(v).isNumeric(); }

// The leading blank is part of the suffix: it separates the name from the word, and endsWith()
// needs it to match.
const QString kSuffix = QStringLiteral(" Collection");

// Deleter for unique_ptr: an adapter is given back through release(), not deleted, on every way
// out, an exception included.
struct Release {
    void operator()(bkCursorAdapter* a) const
    {
        if (a) a->release();
    }
};

} // namespace

bkwCollectionCursorAdapter::bkwCollectionCursorAdapter(QObject* parent) : bkwProductCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwCollectionCursorAdapter");
    m_alias = QStringLiteral("bkcollection");
    // Type 2 and products with type 0 or null stay out. The class's setupSelectCmd() is empty, so
    // this text is not rebuilt there.
    m_selectCmd = QStringLiteral("select * from product where fkCollectionType = 1 or fkCollectionType > 2");
}

void bkwCollectionCursorAdapter::addTags()
{
    // Skips the product class's addTags() on purpose, since only the tags below belong to this
    // view.
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(rtrim(name))"));
    addTag(QStringLiteral("sku"), QStringLiteral("upper(rtrim(sku))"));
}

void bkwCollectionCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("sku"), QStringLiteral("SKU"), 200, QStringLiteral("TextBox"), QStringLiteral("sku"));
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 800, QStringLiteral("TextBox"), QStringLiteral("name"));
}

void bkwCollectionCursorAdapter::setFieldDefaults()
{
    bkwProductCursorAdapter::setFieldDefaults();
    // Set after the product's defaults so that 1 wins; createByNameType() then overwrites it with
    // the requested type.
    setFieldDefault(QStringLiteral("fkCollectionType"), Value(1));
}

// Refuses without touching the row.
bool bkwCollectionCursorAdapter::delete_() { return false; }

qint64 bkwCollectionCursorAdapter::typeKey(const QVariant& collectionType)
{
    // A number is taken as it is, without checking that such a type exists. Text is always looked
    // up as a name, so "3" means a type called 3, not key 3.
    if (isNumberValue(collectionType)) return collectionType.toLongLong();
    if (collectionType.typeId() != QMetaType::QString) return 0;
    std::unique_ptr<bkwCollectionTypeCursorAdapter, Release> types(new bkwCollectionTypeCursorAdapter());
    // A failed read raises an error, so it cannot be mistaken for the 0 of an unknown name.
    if (!types->init(QVariantList{workSession().id()}) || types->query() < 0)
        throw bkRuntimeError(bk::err::InvalidOperation, "The collection types could not be read: " +
                                                            types->cErrorText().toStdString());
    return types->getPKByName(collectionType.toString().trimmed());
}

qint64 bkwCollectionCursorAdapter::getPKByNameType(const QString& name, const QVariant& collectionType)
{
    return guard("getPKByNameType", [&]() -> qint64 {
        QString wanted = name.trimmed();
        if (wanted.isEmpty()) return 0;
        // "Oak" becomes "Oak Collection", while "oak collection" stays as it is; the query ignores
        // case, so both find the same row.
        if (!wanted.endsWith(kSuffix, Qt::CaseInsensitive)) wanted += kSuffix;
        const qint64 type = typeKey(collectionType);
        if (type <= 0) return 0;
        const bk::CursorPtr rows = bk::catalog::readStored(
            *this, "select pk from product where lower(rtrim(name)) = lower(?1) and fkCollectionType = ?2",
            {Value(wanted.toStdString()), Value(int64_t(type))});
        if (rows->reccount() == 0) return 0;
        // Several matches give -1, so a caller must test for a key above 0 and not just for
        // non-zero.
        return rows->reccount() == 1 ? rows->value(1, 0).toInt() : -1;
    });
}

qint64 bkwCollectionCursorAdapter::createByNameType(const QString& name, const QVariant& collectionType)
{
    return guard("createByNameType", [&]() -> qint64 {
        if (name.trimmed().isEmpty() || !collectionType.isValid() || collectionType.isNull() ||
            (collectionType.typeId() == QMetaType::QString && collectionType.toString().trimmed().isEmpty()))
            return 0;
        const qint64 type = typeKey(collectionType);
        if (type <= 0) return 0;
        const bk::CursorPtr typeRow =
            bk::catalog::readStored(*this, "select name from collectionType where pk = ?1", {Value(int64_t(type))});
        // This is where a numeric key that belongs to no type is caught, before a row is added.
        if (typeRow->reccount() != 1) return 0;
        const QString typeName = QString::fromStdString(typeRow->value(1, 0).toString()).trimmed();
        // For the name "Oak Hill", a type starting with "Global" gives the SKU "_colGOakHill"; a
        // type named "Dealer" gives "_colDealerOakHill". The product name is "Oak Hill Collection"
        // in both cases.
        const QString code = typeName.startsWith(QLatin1String("Global")) ? QStringLiteral("G") : typeName;
        QString bare = name;
        bare.remove(QLatin1Char(' '));
        if (!new_()) return 0;
        bk::Cursor& c = requireCursor();
        c.replace("fkCollectionType", Value(int64_t(type)));
        // Blanks are removed from the collection name only, not from the type name. The SKU is cut
        // to 80 characters and the name to 240.
        c.replace("sku", Value((QStringLiteral("_col") + code + bare).left(80).toStdString()));
        c.replace("name", Value((name.trimmed() + kSuffix).left(240).toStdString()));
        // A refused save is followed by cancel(), so the new row is not left pending in the
        // cursor.
        if (!save()) {
            cancel();
            return 0;
        }
        return getPK();
    });
}
