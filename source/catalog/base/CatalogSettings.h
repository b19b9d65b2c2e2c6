#pragma once

#include "Value.h"

#include <QString>

#include <string>
#include <string_view>

namespace bk::catalog {

// The settings the catalogue reads of the application object and the
// profiles (oApp, oWebApp, oBackOfficeApp, oConfigDropShip, oRemoteConfig):
// looked up by property name in the public variables at every use, so a
// changed option reaches the next call. A missing object or property gives
// the fallback.
Value setting(std::string_view object, std::string_view property, const Value& fallback = {});
QString settingText(std::string_view object, std::string_view property, const QString& fallback = {});
bool settingFlag(std::string_view object, std::string_view property, bool fallback = false);

// The text without leading and trailing blanks.
std::string alltrim(std::string_view s);

// The workstation's computer and user names as the memos and logs show them.
QString computerName();
QString userName();

} // namespace bk::catalog
