/*
 * Turns stored values into amounts and trimmed text, narrows a dependent table object to one
 * owner, and builds the texts for a view over some columns of a declared table. The two value
 * helpers answer odd input with a zero or empty result, while scopeToOwner() and columnsOf() raise
 * on a missing object, property, table or field. None of them keeps state between calls.
 */
#include "FamilyTools.h"

#include "CatalogSchema.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"

#include <QMetaObject>
#include <QMetaProperty>

namespace bk::catalog {

Currency money(const Value& v)
{
    if (v.isCurrency()) return v.currency();
    if (v.isNumeric()) return Currency::fromDouble(v.toDouble());
    return Currency{};
}

QString rtrimmed(const Value& v)
{
    if (v.isNull()) return {};
    return QString::fromStdString(rtrim(v.isText() ? v.text() : v.toString()));
}

void scopeToOwner(QObject* member, const QString& kind, const char* keyProperty, qint64 key)
{
    // Both properties are checked before either is set, because QObject::setProperty() on an
    // undeclared name just adds a dynamic property and the object would stay unscoped without a
    // word.
    if (!member) throw bkRuntimeError(err::InvalidOperation, "No table object to scope.");
    const QMetaObject* meta = member->metaObject();
    const auto has = [&](const char* name) {
        return meta->indexOfProperty(name) >= 0 || member->dynamicPropertyNames().contains(QByteArray(name));
    };
    if (!has("cParent") || !has(keyProperty))
        throw bkRuntimeError(err::InvalidOperation, std::string(meta->className()) +
                                                        " has no owner scope (cParent, " + keyProperty + ").");
    member->setProperty("cParent", kind);
    member->setProperty(keyProperty, key);
}

ColumnView columnsOf(const QString& table, const QStringList& columns, const QStringList& notWritten)
{
    const TableDef* def = CatalogSchema::table(table.toStdString());
    if (!def) throw bkRuntimeError(err::InvalidOperation, "No declared table " + table.toStdString() + ".");
    // pk leads both the select and the schema, so callers leave it out of columns. With columns
    // name and Active and notWritten active, the select reads "select pk, name, Active from ..."
    // and updatable holds just "name".
    QStringList schema{QStringLiteral("pk I")}, updatable, names{QStringLiteral("pk")};
    for (const QString& column : columns) {
        const Field* found = nullptr;
        for (const Field& f : def->fields)
            if (QString::fromStdString(f.name).compare(column, Qt::CaseInsensitive) == 0) found = &f;
        if (!found)
            throw bkRuntimeError(err::InvalidOperation,
                                 "No field " + column.toStdString() + " in " + table.toStdString() + ".");
        names << column;
        schema << QString::fromStdString(found->definition());
        if (!notWritten.contains(column, Qt::CaseInsensitive)) updatable << column.toLower();
    }
    return {QStringLiteral("select ") + names.join(QStringLiteral(", ")) + QStringLiteral(" from ") + table,
            schema.join(QStringLiteral(", ")), updatable.join(QLatin1Char(','))};
}

} // namespace bk::catalog
