/*
 * Binds the benchmark table with auditing off and, in append-only mode, adds a condition no row
 * can meet to the select.
 */
#include "wxBenchmarkCursorAdapter.h"

wxBenchmarkCursorAdapter::wxBenchmarkCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxBenchmarkCursorAdapter");
    m_alias = QStringLiteral("wxbenchmark");
    useTable(QStringLiteral("benchmark"));
    m_lGenerateUniqueAlias = true;
    m_lAudit = false;
}

void wxBenchmarkCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("Name"), QStringLiteral("upper(name)"));
    for (const char* f : {"UserName", "SessionID", "Version", "Elapsed", "StartTime"})
        addTag(QString::fromLatin1(f), QString::fromLatin1(f));
}

void wxBenchmarkCursorAdapter::setupSelectCmd()
{
    bkwCursorAdapter::setupSelectCmd();
    // The cursor still gets its columns, only no rows. The server form is a comparison, which
    // needs no boolean literal.
    if (m_lAppendOnly) m_selectCmd = mergeWhere(m_selectCmd, isServer() ? QStringLiteral("0 = 1") : QStringLiteral("false"));
}
