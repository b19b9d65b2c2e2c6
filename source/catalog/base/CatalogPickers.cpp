#include "CatalogPickers.h"

#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "Value.h"
#include "bkObjectFactory.h"

#include <memory>

namespace bk::catalog {

namespace {

struct Dispose {
    void operator()(QObject* o) const
    {
        if (MemberKit* kit = MemberKit::of(o)) kit->releaseObject();
        else delete o;
    }
};
using Dialog = std::unique_ptr<QObject, Dispose>;

// A new dialog from the factory, shown modally.
Dialog showDialog(int dataSession, const QString& key, const QVariantList& values)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    factory.setNDataSession(dataSession);
    Dialog dialog(factory.make(key, {}, {}, values));
    if (dialog) QObjectAdapter::invoke(dialog.get(), "show", {Value(int64_t(1))});
    return dialog;
}

} // namespace

CategoryChoice pickCategory(int dataSession)
{
    CategoryChoice choice;
    Dialog picker = showDialog(dataSession, QStringLiteral("categoryPicker"), {});
    if (!picker) return choice;
    choice.pk = QObjectAdapter::readProperty(picker.get(), "nPK").toLongLong();
    if (choice.pk) choice.name = QObjectAdapter::readProperty(picker.get(), "cName").toString().trimmed();
    return choice;
}

qint64 lookupProduct(int dataSession, QObject* productTable)
{
    Dialog lookup = showDialog(dataSession, QStringLiteral("bkwProductLookupForm"),
                               {QVariant::fromValue(productTable)});
    return lookup ? QObjectAdapter::readProperty(lookup.get(), "nPK").toLongLong() : 0;
}

bool moverSelectByFK(QObject* mover, qint64 key)
{
    if (!mover) return false;
    QObjectAdapter::invoke(mover, "selectByFK", {Value(int64_t(key))});
    return true;
}

} // namespace bk::catalog
