/*
 * Binds the salesrep table, adds tags for its keys and for upper-cased email and name, and makes
 * new representatives active by default.
 */
#include "wxSalesRepCursorAdapter.h"

wxSalesRepCursorAdapter::wxSalesRepCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("wxSalesRepCursorAdapter");
    m_alias = QStringLiteral("wxsalesrep");
    useTable(QStringLiteral("salesrep"));
}

void wxSalesRepCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("email"), QStringLiteral("upper(email)"));
    addTag(QStringLiteral("name"), QStringLiteral("upper(name)"));
}

void wxSalesRepCursorAdapter::setFieldDefaults()
{
    // Runs first, so that the value below wins over any base default for the field.
    bkwCursorAdapter::setFieldDefaults();
    setFieldDefault(QStringLiteral("active"), bk::Value(true));
}
