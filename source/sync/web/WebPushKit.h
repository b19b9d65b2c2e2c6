#pragma once

// Small helpers the web engine's files share: settings of the application
// object and the profiles by name, trimmed record text, and the trace.

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Value.h"

#include <QString>

namespace bk::sync::web {

inline QString trimmedText(const bk::Value& v) { return QString::fromStdString(v.toString()).trimmed(); }
inline bool appFlag(const char* name) { return bk::catalog::settingFlag("oApp", name); }
inline bool webFlag(const char* name) { return bk::catalog::settingFlag("oWebApp", name); }
inline bool remoteFlag(const char* name) { return bk::catalog::settingFlag("oRemoteConfig", name); }
// The configured store ("BigCommerce", "B2BWave", ...).
inline QString webApp() { return bk::catalog::settingText("oApp", "cWebApp").trimmed(); }
inline bool isWebApp(const char* name) { return webApp().compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
inline void webTrace(const QString& text, const QString& origin, bool verbose)
{
    bk::AppServices::current().trace(text, origin, true, verbose);
}

} // namespace bk::sync::web
