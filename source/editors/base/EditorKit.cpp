/*
 * Helpers shared by the editors: reading and writing properties of global objects, finding a
 * control's data session, making objects in it, and turning table rows, values and comma lists
 * into plain data. The typed setting readers go through one lookup that gives null for a missing
 * object or property, and each then chooses its fallback by its own type test. Nothing is cached
 * here, so every call looks the object up again.
 */
#include "EditorKit.h"

#include "AppServices.h"
#include "Csv.h"
#include "Cursor.h"
#include "Globals.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "bkCursorAdapter.h"
#include "Record.h"
#include "bkForm.h"
#include "bkObjectFactory.h"

#include <QWidget>

namespace bk::editors {

namespace {

Value setting(std::string_view object, std::string_view property)
{
    const Value o = Globals::get(object);
    // A null result is the callers' signal for the fallback, so a property that exists but holds
    // null ends the same way as a missing one.
    if (!o.isObject() || !o.object() || !o.object()->hasProperty(property)) return {};
    return o.object()->getProperty(property);
}

} // namespace

QString settingText(std::string_view object, std::string_view property, const QString& fallback)
{
    const Value v = setting(object, property);
    if (v.isNull()) return fallback;
    return QString::fromStdString(v.isText() ? v.text() : v.toString());
}

bool settingFlag(std::string_view object, std::string_view property, bool fallback)
{
    const Value v = setting(object, property);
    if (v.isLogical()) return v.logical();
    // A number counts as true when it is not zero; a text, even "true", matches neither test and
    // gives the fallback.
    if (v.isNumeric()) return v.toDouble() != 0;
    return fallback;
}

double settingNumber(std::string_view object, std::string_view property, double fallback)
{
    const Value v = setting(object, property);
    return v.isNumeric() ? v.toDouble() : fallback;
}

bool setSetting(std::string_view object, std::string_view property, const Value& value)
{
    const Value o = Globals::get(object);
    if (!o.isObject() || !o.object()) return false;
    o.object()->setProperty(property, value);
    return true;
}

bool webStoreIsBigCommerce()
{
    return settingText("oApp", "cWebApp").trimmed().compare(QLatin1String("BigCommerce"), Qt::CaseInsensitive) == 0;
}

DataSession& hostSession(const QObject* control)
{
    // The search starts at the control itself and ends at the nearest bkForm: when that form has
    // no private session, the current session is used and no outer form is asked.
    for (const QObject* o = control; o; o = o->parent())
        if (auto* form = qobject_cast<const bkForm*>(o)) {
            if (DataSession* own = form->privateSession()) return *own;
            break;
        }
    return DataSession::current();
}

QObject* makeInSession(QObject* owner, DataSession& session, const QString& key, const QVariantList& values)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    // The session id is set on the shared factory first, since make takes no session of its own.
    factory.setNDataSession(session.id());
    QObject* made = factory.make(key, {}, {}, values);
    // An object that already has a parent keeps it, and a widget is never adopted; in both cases,
    // as with a null owner, its release is not tied to the owner here.
    if (made && owner && !made->parent() && !made->isWidgetType()) made->setParent(owner);
    return made;
}

void postMessage(const QString& text) { AppServices::current().postMessage(text); }

void queryTable(QObject* table)
{
    if (auto* adapter = qobject_cast<bkCursorAdapter*>(table)) adapter->query();
    else if (table && QObjectAdapter::hasMethod(table, "query")) QObjectAdapter::invoke(table, "query", {});
}

std::vector<TableRow> tableRows(QObject* table, const std::vector<std::string>& fields)
{
    std::vector<TableRow> rows;
    auto* records = qobject_cast<bkRecordInterface*>(table);
    if (!records) return rows;
    const CursorPtr c = records->cursor();
    if (!c) return rows;
    std::vector<int> index;
    // Positions are looked up once for all rows. A missing field keeps its negative index, so its
    // place is filled with null and the values stay in step with the fields asked for.
    for (const std::string& f : fields) index.push_back(c->fieldIndex(f));
    for (RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r)) continue;
        TableRow row{r, {}};
        for (int i : index) row.values.push_back(i >= 0 ? c->value(r, i) : Value());
        rows.push_back(std::move(row));
    }
    return rows;
}

QString trimmedText(const Value& v)
{
    if (v.isNull()) return {};
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    return QString::fromStdString(v.toString()).trimmed();
}

QStringList commaListItems(const QString& list)
{
    QStringList items;
    if (list.isEmpty()) return items;
    const std::string text = list.toStdString();
    CsvReader reader(text);
    std::vector<std::string> fields;
    // One record: a line break in the list is part of an item, not a new row.
    while (reader.next(fields))
        for (const std::string& f : fields) items << QString::fromStdString(f);
    return items;
}

} // namespace bk::editors
