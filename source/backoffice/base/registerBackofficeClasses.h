#pragma once

namespace bk::backoffice {

// Makes the back-office classes known to the object factory: each qbXML
// class under its class name and under its factory key, and the request
// processor under "QBXML". Calling it again changes nothing.
void registerClasses();

} // namespace bk::backoffice
