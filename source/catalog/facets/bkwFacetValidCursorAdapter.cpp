/*
 * Reads accepted facet values for one field code or, with lAllFields, the whole table.
 */
#include "bkwFacetValidCursorAdapter.h"

bkwFacetValidCursorAdapter::bkwFacetValidCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwFacetValidCursorAdapter");
    m_alias = QStringLiteral("bkfacetvalid");
    useTable(QStringLiteral("FACETVALID"));
}

void bkwFacetValidCursorAdapter::setCField(const QString& code)
{
    guard("cField", [&] {
        // Going from "ab" to "abcd" keeps an open cursor; going from "abcd" to "ab" closes it.
        if (!code.startsWith(m_cField) && cursor()) cursorClose();
        m_cField = code;
        setFieldDefault(QStringLiteral("field"), bk::Value(code.toStdString()));
    });
}

void bkwFacetValidCursorAdapter::setupSelectCmd()
{
    m_selectCmd = QStringLiteral("select * from FACETVALID");
    if (m_lAllFields) return;
    QString code = m_cField;
    // Doubled quotes keep the code inside its SQL literal.
    code.replace(QLatin1Char('\''), QStringLiteral("''"));
    m_selectCmd += QStringLiteral(" where field = '%1'").arg(code);
}
