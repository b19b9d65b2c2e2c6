#include "FamilyStandIns.h"

#include "../base/CatalogWorld.h"
#include "bkObjectFactory.h"
#include "bkwCursorAdapter.h"

#include <QString>

namespace familytest {

namespace {

// The rows of one owner: parent = cParent and the owner key column = the
// key property (nFK of images, nFKParent of the others).
class OwnerRows : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent MEMBER m_kind)
    Q_PROPERTY(qint64 nFK MEMBER m_key)
    Q_PROPERTY(qint64 nFKParent MEMBER m_key)

public:
    OwnerRows(const QString& table, const char* keyColumn) : m_keyColumn(QString::fromLatin1(keyColumn))
    {
        m_alias = QStringLiteral("standin_") + table.toLower();
        useTable(table);
    }

protected:
    void setupSelectCmd() override
    {
        QString kind = m_kind.trimmed().toUpper();
        kind.remove(QLatin1Char('\''));
        m_selectCmd = QStringLiteral("select * from %1 where parent = '%2' and %3 = %4")
                          .arg(getTable(), kind, m_keyColumn)
                          .arg(m_key);
    }

private:
    QString m_keyColumn;
    QString m_kind;
    qint64 m_key = 0;
};

// The product table as the family reaches it: every row, web key productNumber.
class ProductRows : public catalogtest::Products {
public:
    ProductRows() { m_lCascadeSave = false; }
};

} // namespace

void registerStandIns()
{
    const auto owner = [](const char* key, const char* table, const char* column) {
        if (bkObjectFactory::isRegistered(QString::fromLatin1(key))) return;
        const QString t = QString::fromLatin1(table);
        bkObjectFactory::registerClass<OwnerRows>(QString::fromLatin1(key), [t, column] { return new OwnerRows(t, column); });
    };
    owner("photo", "photo", "fk");
    owner("customField", "CustomField", "fkParent");
    owner("collProdLink", "collProdLink", "fkParent");
    if (!bkObjectFactory::isRegistered(QStringLiteral("product")))
        bkObjectFactory::registerClass<ProductRows>(QStringLiteral("product"));
}

} // namespace familytest

#include "FamilyStandIns.moc"
