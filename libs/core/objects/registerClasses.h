#pragma once

namespace bk::core {

// Makes the core library's classes known to the object factory by class
// name. The entry program calls it once before the first make; calling it
// again changes nothing.
void registerClasses();

} // namespace bk::core
