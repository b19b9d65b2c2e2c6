#pragma once

// Small stand-ins for the table classes a family reaches through the
// factory and that other parts of the catalogue provide: rows of one owner
// ("PRODUCT" or "FAMILY") of the image, custom-field and collection-link
// tables, and the product table. Each is registered under its factory key
// only while no class of the catalogue answers that key.

#include "../base/CatalogWorld.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"

#include <QString>
#include <QVariant>

namespace familytest {

// The rows of one owner: parent = cParent and the owner key column = the
// key property. Both are dynamic properties, as the scope check accepts.
class OwnerRows : public bkwCursorAdapter {
public:
    OwnerRows(const QString& table, const char* keyColumn, const char* keyProperty)
        : m_keyColumn(QString::fromLatin1(keyColumn)), m_keyProperty(keyProperty)
    {
        m_alias = QStringLiteral("standin_") + table.toLower();
        useTable(table);
        setProperty("cParent", QString());
        setProperty(keyProperty, qint64(0));
    }

protected:
    void setupSelectCmd() override
    {
        QString kind = property("cParent").toString().trimmed().toUpper();
        kind.remove(QLatin1Char('\''));
        m_selectCmd = QStringLiteral("select * from ") + getTable() + QStringLiteral(" where parent = '") + kind +
                      QStringLiteral("' and ") + m_keyColumn + QStringLiteral(" = ") +
                      QString::number(property(m_keyProperty).toLongLong());
    }

private:
    QString m_keyColumn;
    const char* m_keyProperty;
};

// The product table as the family reaches it: every row, web key productNumber.
class ProductRows : public catalogtest::Products {
public:
    ProductRows() { m_lCascadeSave = false; }
};

inline void registerStandIns()
{
    const auto owner = [](const char* key, const char* table, const char* column, const char* property) {
        if (bkObjectFactory::isRegistered(QString::fromLatin1(key))) return;
        const QString t = QString::fromLatin1(table);
        bkObjectFactory::registerClass<OwnerRows>(QString::fromLatin1(key),
                                                  [t, column, property] { return new OwnerRows(t, column, property); });
    };
    owner("photo", "photo", "fk", "nFK");
    owner("customField", "CustomField", "fkParent", "nFKParent");
    owner("cfLink", "CFLINK", "fkParent", "nFKParent");
    owner("collProdLink", "collProdLink", "fkParent", "nFKParent");
    if (!bkObjectFactory::isRegistered(QStringLiteral("product")))
        bkObjectFactory::registerClass<ProductRows>(QStringLiteral("product"));
}

} // namespace familytest
