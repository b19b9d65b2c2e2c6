#pragma once

namespace bk::backoffice {

// Makes the Point of Sale classes known to the object factory: each class
// under its class name and, where it has one, its factory key, and the
// request processor under "QBPOSXML". Calling it again changes nothing.
void registerPointOfSaleClasses();

} // namespace bk::backoffice
