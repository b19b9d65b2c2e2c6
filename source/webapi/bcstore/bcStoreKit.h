#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace bk::webapi {

// An object made through the factory for the length of one operation and
// released through its kit.
struct ReleaseMade {
    void operator()(QObject* o) const;
};
using Made = std::unique_ptr<QObject, ReleaseMade>;
Made makeObject(const QString& key);

// A 301 redirect from a storefront path: a row of the catalogue's redirect
// table for the redirect push while the profile syncs redirects, else a
// redirect sent to the store at once. False when it could not be saved.
bool saveRedirect(const QString& sourcePath, const QString& type, const QString& ref);

} // namespace bk::webapi
