#pragma once

namespace bk::ui {

// Makes the framework's classes known to the object factory by class name.
// The entry program calls it once before the first make.
void registerClasses();

} // namespace bk::ui
