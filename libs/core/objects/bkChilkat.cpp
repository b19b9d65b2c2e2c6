/*
 * Makes component objects from short names. init loads the reference table chilkat and opens it in
 * this object's own data session; make then scans it in record order for a name equal to the short
 * name, case aside, and passes the row's classname to the object factory. init has to come first:
 * without a table make answers null.
 */
#include "bkChilkat.h"

#include "Names.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"

using namespace bk;

bkChilkat::bkChilkat(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkChilkat");
}

bool bkChilkat::init(const QVariantList&)
{
    SessionScope scope(dataSession());
    m_table = loadReferenceTable("chilkat", {{"name", "UPPER(name)", "", false}});
    dataSession().openReplacing(m_table);
    return true;
}

QObject* bkChilkat::make(const QString& shortName)
{
    return guard("make", [&]() -> QObject* {
        if (!m_table || shortName.trimmed().isEmpty()) return nullptr;
        const std::string wanted = shortName.toStdString();
        const int fName = m_table->fieldIndex("name");
        const int fClass = m_table->fieldIndex("classname");
        for (RecNo r = 1; r <= m_table->reccount(); ++r) {
            const Value& n = m_table->value(r, fName);
            // The whole name: http must not find httprequest.
            if (!n.isText() || !iequals(rtrimView(n.text()), wanted)) continue;
            const Value& c = m_table->value(r, fClass);
            const QString cls = c.isText() ? QString::fromStdString(rtrim(c.text())).trimmed() : QString();
            QObject* o = bkObjectFactory::createInstance(cls, {});
            if (o) QObjectAdapter::writeProperty(o, "name", QStringLiteral("chilkat.") + shortName);
            // The first matching row decides: when the factory makes nothing from its class, null
            // goes back and later rows of the same name are not tried.
            return o;
        }
        return nullptr;
    });
}
