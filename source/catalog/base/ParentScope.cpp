#include "ParentScope.h"

#include "bkCursorAdapter.h"
#include "bkRuntimeError.h"
#include "Expr.h"

#include <set>

namespace bk::catalog {

namespace {

void closeCursor(bkCursorAdapter& a)
{
    if (a.cursor()) a.cursorClose();
}

} // namespace

void ParentScope::setKind(bkCursorAdapter& adapter, const QString& kind)
{
    closeCursor(adapter);
    m_all = false;
    m_kind = kind.trimmed().toUpper();
    adapter.setFieldDefault(QStringLiteral("parent"), Value(m_kind.toStdString()));
}

void ParentScope::setKey(bkCursorAdapter& adapter, qint64 key)
{
    closeCursor(adapter);
    m_all = false;
    m_key = key;
    adapter.setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(key)));
}

void ParentScope::setAll(bkCursorAdapter& adapter, bool on)
{
    closeCursor(adapter);
    m_all = on;
    if (on) {
        adapter.setFieldDefault(QStringLiteral("parent"), Value(std::string()));
        adapter.setFieldDefault(QStringLiteral("fkParent"), Value(int64_t(0)));
    }
}

void ParentScope::clear()
{
    m_kind.clear();
    m_key = 0;
    m_all = false;
}

QString ParentScope::condition(bk::Params& params, const QString& prefix) const
{
    if (m_all) return {};
    params.set("scopeParent", Value(m_kind.toStdString()));
    params.set("scopeKey", Value(int64_t(m_key)));
    return QStringLiteral(" where %1parent = :scopeParent and %1fkParent = :scopeKey").arg(prefix);
}

void deleteEveryRow(bkCursorAdapter& rows, const QString& what)
{
    // From the top each time: a delete may renumber, reorder or move on, and
    // the rows already gone are no longer among those seen.
    std::set<int64_t> gone;
    for (rows.goTop(); !rows.eof(); rows.goTop()) {
        const int64_t pk = rows.getPK();
        if (!gone.insert(pk).second || !rows.delete_())
            throw bkRuntimeError(err::InvalidOperation, "A row of " + what.toStdString() +
                                                            " could not be deleted: " + rows.cErrorText().toStdString());
    }
}

} // namespace bk::catalog
