#pragma once

namespace bk::forms {

// Makes the maintenance forms known to the object factory by class name, so
// the main window, the menus and the pads find them. The entry program calls
// it once before the first make.
void registerClasses();

} // namespace bk::forms
