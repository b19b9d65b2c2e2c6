#pragma once

namespace bk::maintenance {

// Makes the maintenance jobs, the step programs and the sync recipes known
// to the object factory by class name. The entry program calls it once
// before the first make.
void registerClasses();

} // namespace bk::maintenance
