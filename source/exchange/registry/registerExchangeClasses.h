#pragma once

namespace bk::exchange {

// Makes the sheets and the workbook known to the object factory by class
// name. The entry program calls it once before the first make.
void registerClasses();

} // namespace bk::exchange
