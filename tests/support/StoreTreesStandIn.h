#pragma once

// The store's category trees, one for each storefront, as the web client
// answers for them under the factory key "bcCategoryTree": the tree view
// walks the rows, the category form takes them as (name, id) pairs.

#include "Record.h"
#include "bkObjectFactory.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariantList>

namespace bk::test {

inline QList<QPair<int, QString>>& storeTrees()
{
    static QList<QPair<int, QString>> trees;
    return trees;
}

class StoreTreesStandIn : public QObject {
    Q_OBJECT
public:
    bool init(const QVariantList&) { return true; }
    Q_INVOKABLE int query()
    {
        m_row = 0;
        return int(storeTrees().size());
    }
    Q_INVOKABLE bool eof() const { return m_row >= storeTrees().size(); }
    Q_INVOKABLE bk::RecordPtr getRecord() const
    {
        auto r = bk::Record::make();
        r->set("webPK", bk::Value(int64_t(storeTrees()[m_row].first)));
        r->set("name", bk::Value(storeTrees()[m_row].second.toStdString()));
        return r;
    }
    Q_INVOKABLE void skip() { ++m_row; }
    Q_INVOKABLE QVariantList getCategoryTreeArray() const
    {
        QVariantList rows;
        for (const auto& [id, name] : storeTrees()) rows << QVariant(QVariantList{name, qlonglong(id)});
        return rows;
    }

private:
    int m_row = 0;
};

// These trees under "bcCategoryTree" from now on.
inline void standInStoreTrees(const QList<QPair<int, QString>>& trees)
{
    storeTrees() = trees;
    bkObjectFactory::registerClass<StoreTreesStandIn>(QStringLiteral("bcCategoryTree"));
}

} // namespace bk::test
