#pragma once

namespace bk::options {

// Makes the options dialog, its panels and its small groups known to the
// object factory by class name. The entry program calls it once before the
// first make.
void registerClasses();

} // namespace bk::options
