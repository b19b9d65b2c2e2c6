#pragma once

// The store objects as the push steps of the smaller kinds use them: any
// record object that answers the store contract by name (save, isInStore,
// nWebPK, lRequestFailed), whichever store's class the factory made.

#include "Record.h"
#include "RecordInterface.h"
#include "Value.h"
#include "bkBizObj.h"

#include <QObject>
#include <QString>
#include <QVariant>

namespace bk::sync::web {

inline bkRecordInterface* rowsOf(QObject* o) { return qobject_cast<bkRecordInterface*>(o); }

// The store object as the pushes of whole tables send it: a business object
// that answers the store's save and look-up by name; null for any other.
inline bkBizObj* sendable(QObject* o)
{
    auto* web = qobject_cast<bkBizObj*>(o);
    if (!web) return nullptr;
    const QMetaObject* meta = web->metaObject();
    const bool answers = meta->indexOfMethod("save(bk::RecordPtr)") >= 0 && meta->indexOfMethod("isInStore(bk::Value)") >= 0;
    return answers ? web : nullptr;
}

// The current row, or the given record, sent; false when the store refused.
inline bool storeSave(QObject* store, const bk::RecordPtr& record = nullptr)
{
    bool ok = false;
    if (!store || !QMetaObject::invokeMethod(store, "save", Q_RETURN_ARG(bool, ok), Q_ARG(bk::RecordPtr, record)))
        return false;
    return ok;
}

// A number looks up the store's id, a text the name; the store's id is then
// nWebPK.
inline bool storeHas(QObject* store, const bk::Value& key)
{
    bool found = false;
    if (!store || !QMetaObject::invokeMethod(store, "isInStore", Q_RETURN_ARG(bool, found), Q_ARG(bk::Value, key)))
        return false;
    return found;
}

// Saved since it was last sent, or never sent.
inline bool savedSinceSync(const bk::RecordPtr& row)
{
    const bk::Value sync = row->get("lastSync");
    if (sync.isNull() || sync.isEmpty() || !sync.isDateTime()) return true;
    const bk::Value save = row->get("lastSave");
    return save.isDateTime() && !save.isEmpty() && save.dateTime().secs > sync.dateTime().secs;
}

// The last query of a store object answered every page. A failed read
// leaves the object without rows, which must not be taken for a parent
// without any: rows written by key would then be doubled on the store.
inline bool readAnswered(QObject* store)
{
    const QString code = store ? store->property("cResultCode").toString() : QString();
    return code == QLatin1String("200") || code == QLatin1String("204");
}

inline qint64 storeKey(QObject* store) { return store ? store->property("nWebPK").toLongLong() : 0; }

// A switch of the store object that not every store's class has: set only
// where the class declares it, so a store without it gains no stray value.
inline bool storeDeclares(QObject* store, const char* name)
{
    return store && store->metaObject()->indexOfProperty(name) >= 0;
}
inline void storeSet(QObject* store, const char* name, const QVariant& value)
{
    if (storeDeclares(store, name)) store->setProperty(name, value);
}

// The first row whose field, trimmed, is the text; its row stays current.
inline bool seekTrimmed(bkRecordInterface* rows, const char* field, const QString& text)
{
    if (!rows || !rows->isOpen()) return false;
    for (rows->goTop(); !rows->eof(); rows->skip())
        if (QString::fromStdString(rows->getValue(QLatin1String(field)).toString()).trimmed() == text) return true;
    return false;
}

} // namespace bk::sync::web
