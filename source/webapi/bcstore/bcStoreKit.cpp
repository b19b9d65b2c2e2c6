/*
 * Makes web objects by key for a single operation and hands them back through their kit, and saves
 * one redirect on top of that. saveRedirect picks the class by the profile, fills a new row and
 * saves it before the holder releases the object on return.
 */
#include "bcStoreKit.h"

#include "MemberKit.h"
#include "WebApiHost.h"
#include "bcBizObj.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"

namespace bk::webapi {

void ReleaseMade::operator()(QObject* o) const
{
    if (MemberKit* kit = MemberKit::of(o)) kit->releaseObject();
    else delete o;
}

Made makeObject(const QString& key) { return Made(bkObjectFactory::instance().make(key)); }

bool saveRedirect(const QString& sourcePath, const QString& type, const QString& ref)
{
    const bool viaCatalogue = WebApiHost::current().lSyncRedirects();
    Made made = makeObject(viaCatalogue ? QStringLiteral("redirect") : QStringLiteral("bcRedirect"));
    // A null object casts to null, so a make that gave nothing also ends in false here.
    auto* rows = dynamic_cast<bkRecordInterface*>(made.get());
    if (!rows) return false;
    auto record = Record::make();
    record->set("sourcepath", Value(sourcePath.toStdString()));
    record->set("type", Value(type.toStdString()));
    record->set("ref", Value(ref.toStdString()));
    rows->new_();
    rows->setRecord(record);
    if (auto* store = dynamic_cast<bcBizObj*>(rows)) return store->save();
    // The catalogue's table saves by its own name.
    if (!QObjectAdapter::hasMethod(made.get(), "save")) return false;
    return QObjectAdapter::invoke(made.get(), "save", {}).toBool();
}

} // namespace bk::webapi
