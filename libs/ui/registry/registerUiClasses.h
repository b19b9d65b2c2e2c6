#pragma once

#include "bkObjectFactory.h"

namespace bk::ui {

// Makes the framework's classes known to the object factory by class name.
// The entry program calls it once before the first make.
void registerClasses();

// A class of the kit made through the factory: an initialisation that
// refuses releases the object again.
template <typename T>
void registerKit(const QString& className)
{
    bkObjectFactory::registerClass(className, [](const QVariantList& values) -> QObject* {
        auto* o = new T();
        if (!o->init(values)) {
            o->release();
            return nullptr;
        }
        return o;
    });
}

} // namespace bk::ui
