#include "CatalogSettings.h"

#include "Globals.h"
#include "Record.h"

#include <QSysInfo>
#include <QtGlobal>

namespace bk::catalog {

Value setting(std::string_view object, std::string_view property, const Value& fallback)
{
    const Value o = Globals::get(object);
    if (!o.isObject() || !o.object() || !o.object()->hasProperty(property)) return fallback;
    Value v = o.object()->getProperty(property);
    return v.isNull() ? fallback : v;
}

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
    if (v.isNumeric()) return v.toDouble() != 0;
    return fallback;
}

std::string alltrim(std::string_view s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

QString computerName() { return qEnvironmentVariable("COMPUTERNAME", QSysInfo::machineHostName()); }

QString userName()
{
    return qEnvironmentVariable("USERNAME", qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")));
}

} // namespace bk::catalog
