/*
 * Keeps the list of table objects behind a form: makes them through the factory, finds, loads and
 * releases them. The functions share one convention, that a list without tables holds a single row
 * with a null adapter. placeCursorAdapter fills that row and releaseCursorAdapters puts it back,
 * so callers may read the first row at any time between the two.
 */
#include "CursorAdapterRows.h"

#include "DataSession.h"
#include "bkCursorAdapter.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"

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
    // An object of another class is deleted here rather than leaked; for null the delete does
    // nothing.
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
        // Rows count from 1: with three rows, 3 reads rows[2], while 4 or -1 gives null.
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

void placeCursorAdapter(std::vector<CursorAdapterRow>& rows, const CursorAdapterRow& row)
{
    // Only the first row is tested for being empty; a row further down whose adapter has gone
    // keeps its place, so the numbers of the rows after it do not shift.
    if (!rows.empty() && !rows.front().adapter)
        rows.front() = row;
    else
        rows.push_back(row);
}

bool loadCursorAdapter(const CursorAdapterRow& row)
{
    row.adapter->query();
    // A table that could not be read is one without its data, not one
    // without records: it has nothing to order or move in.
    if (!row.adapter->isOpen()) return false;
    if (!row.order.isEmpty()) row.adapter->setOrder(row.order, row.descending);
    row.adapter->goTop();
    return true;
}

void releaseCursorAdapters(std::vector<CursorAdapterRow>& rows)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->adapter) it->adapter->release();
        it->adapter = nullptr;
    }
    // The list never becomes empty, which code reading rows.front() relies on.
    rows.assign(1, CursorAdapterRow{});
}

void releasePageMembers(bkPageFrame& frame)
{
    for (int n = 1; n <= frame.count(); ++n) {
        bkPage* p = frame.page(n);
        if (!p) continue;
        for (QObject* m : p->members())
            if (MemberKit* kit = MemberKit::of(m)) kit->releaseObject();
    }
}

} // namespace bk::ui
