#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace bk::shell {

// Where a setting of the application object is kept.
enum class SettingStore { None, User, Global, JsonShared, JsonUser };

struct AppSetting {
    const char* name;
    SettingStore store;
    QVariant defaultValue; // its type is the setting's type
};

// Every application-wide setting with its default, in the order of its
// store's list (the XML lists are written in this order).
const std::vector<AppSetting>& wexmoraSettings();

// The names of one store, in order, joined by commas as the options
// manager's lists are.
QString settingList(SettingStore store);

} // namespace bk::shell
