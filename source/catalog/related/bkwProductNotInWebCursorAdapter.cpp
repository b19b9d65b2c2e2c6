/*
 * Lists products that have a posPK, a SKU or name and a web sum of zero, and deletes the current
 * one through the product table's own adapter. The empty written list makes the view read-only,
 * which is why delete_ goes that way.
 */
#include "bkwProductNotInWebCursorAdapter.h"

#include "Cursor.h"
#include "bkObjectFactory.h"

#include <memory>

namespace {

struct Release {
    void operator()(bkCursorAdapter* a) const
    {
        // Adapters from the factory are given back with release(), not deleted, on each way out of
        // delete_.
        if (a) a->release();
    }
};

} // namespace

bkwProductNotInWebCursorAdapter::bkwProductNotInWebCursorAdapter(QObject* parent) : bkwProductLinkerView(parent)
{
    m_name = QStringLiteral("bkwProductNotInWebCursorAdapter");
    m_alias = QStringLiteral("bkpnotweb");
    useColumns({QStringLiteral("productNumber"), QStringLiteral("attributeID"), QStringLiteral("posPK"),
                QStringLiteral("sku"), QStringLiteral("upc"), QStringLiteral("name"), QStringLiteral("lastSave")},
               {}, webSum() + QStringLiteral(" = 0 and ") + hasSkuOrName() + QStringLiteral(" and not (") + blankPosPK() + QStringLiteral(")"));
}

bool bkwProductNotInWebCursorAdapter::delete_()
{
    return guard("delete", [&] {
        bk::Cursor& c = requireCursor();
        if (c.eof()) return false;
        const int64_t key = getPK();
        bkObjectFactory& factory = bkObjectFactory::instance();
        factory.setNDataSession(workSession().id());
        std::unique_ptr<bkCursorAdapter, Release> products(qobject_cast<bkCursorAdapter*>(factory.make(QStringLiteral("product"))));
        if (!products) {
            m_cErrorText = QStringLiteral("The product cannot be deleted: no product table class.");
            return false;
        }
        products->setProperty("lAllProducts", true);
        // Anything but one row means the product went in the meantime, so the view is queried
        // again to drop it.
        if (products->queryByPK(key) != 1) {
            m_cErrorText = QStringLiteral("The product ") + QString::number(key) + QStringLiteral(" is no longer there.");
            query();
            return false;
        }
        if (!products->delete_()) {
            // The text is copied now because products is released on return.
            m_cErrorText = products->cErrorText();
            return false;
        }
        query();
        return true;
    });
}
