#pragma once

#include "Value.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace bk {
class DataSession;
}

namespace bk::editors {

// The settings of oApp, oWebApp and oRemoteConfig, looked up by name at
// every use so a changed option reaches the next dialog; a missing object or
// property gives the fallback.
QString settingText(std::string_view object, std::string_view property, const QString& fallback = {});
bool settingFlag(std::string_view object, std::string_view property, bool fallback = false);
double settingNumber(std::string_view object, std::string_view property, double fallback = 0);
// False when the object is not there.
bool setSetting(std::string_view object, std::string_view property, const Value& value);

// The web store is BigCommerce.
bool webStoreIsBigCommerce();

// The data session of the form that holds the control: the form's own when
// it has one, else the current session.
DataSession& hostSession(const QObject* control);
// A new object of that factory key made in the session given, owned by the
// owner (released with it); null when none can be made.
QObject* makeInSession(QObject* owner, DataSession& session, const QString& key, const QVariantList& values = {});

// A message through the application object (nothing in quiet mode).
void postMessage(const QString& text);

// Fills a table object: query() of a cursor adapter, else the object's own
// query by name when it has one.
void queryTable(QObject* table);

// The rows of a table object, as far as its cursor shows them (deleted rows
// never), field by field; a missing field reads as null.
struct TableRow {
    int64_t recno = 0;
    std::vector<Value> values;
};
std::vector<TableRow> tableRows(QObject* table, const std::vector<std::string>& fields);

// A value as trimmed text: numbers in their shortest form, null empty.
QString trimmedText(const Value& v);

// The items of a comma list as the CSV rules read it: a quoted item may
// hold commas and doubled quotes; blanks around unquoted items are kept.
QStringList commaListItems(const QString& list);

} // namespace bk::editors
