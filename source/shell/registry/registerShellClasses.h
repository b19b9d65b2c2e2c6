#pragma once

namespace bk::shell {

// Makes the shell's classes known to the object factory by class name. The
// entry program calls it once before the first make.
void registerClasses();

} // namespace bk::shell
