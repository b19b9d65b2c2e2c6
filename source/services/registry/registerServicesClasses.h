#pragma once

namespace bk::services {

// Makes the web-store and service classes known to the object factory by
// class name. The entry program calls it once, after the web API's; again
// changes nothing.
void registerClasses();

} // namespace bk::services
