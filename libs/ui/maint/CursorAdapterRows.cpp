#include "CursorAdapterRows.h"

#include "DataSession.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"

namespace bk::ui {

bkCursorAdapter* makeCursorAdapter(const QString& className, const QString& classLib, DataSession& session)
{
    QString cls, lib, app;
    const QString text = bkObjectFactory::instance().getClass(className, classLib);
    QObject* made = nullptr;
    if (bkObjectFactory::parseCreationText(text, cls, lib, app) && bkObjectFactory::isRegistered(cls)) {
        SessionScope scope(session);
        made = bkObjectFactory::createInstance(cls, {session.id()});
    }
    auto* adapter = qobject_cast<bkCursorAdapter*>(made);
    if (!adapter) delete made;
    return adapter;
}

bkCursorAdapter* findCursorAdapter(const std::vector<CursorAdapterRow>& rows, const QVariant& search)
{
    if (rows.empty()) return nullptr;
    const bool text = search.typeId() == QMetaType::QString;
    if (!search.isValid() || search.isNull() || (text && search.toString().isEmpty())) return rows.front().adapter;
    if (!text) {
        const int row = search.toInt();
        if (row == 0) return rows.front().adapter;
        return row >= 1 && row <= int(rows.size()) ? rows[size_t(row - 1)].adapter.data() : nullptr;
    }
    for (const CursorAdapterRow& r : rows)
        if (r.adapter && r.adapter->alias().startsWith(search.toString(), Qt::CaseInsensitive)) return r.adapter;
    return nullptr;
}

QVariantList cursorAdapterRows(const std::vector<CursorAdapterRow>& rows)
{
    QVariantList out;
    for (const CursorAdapterRow& r : rows) {
        const QVariant object = r.adapter ? QVariant::fromValue<QObject*>(r.adapter.data()) : QVariant(false);
        out << QVariant(QVariantList{object, r.order, r.descending, r.noSave, r.noQuery});
    }
    return out;
}

} // namespace bk::ui
