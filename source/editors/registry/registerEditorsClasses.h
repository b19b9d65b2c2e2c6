#pragma once

namespace bk::editors {

// Makes the editors' controls and dialogs known to the object factory by
// class name. The entry program calls it once before the first make.
void registerClasses();

} // namespace bk::editors
