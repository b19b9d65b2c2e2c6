#pragma once

// Small stand-ins for the table classes a family reaches through the
// factory and that other parts of the catalogue provide: rows of one owner
// ("PRODUCT" or "FAMILY") of the image, custom-field and collection-link
// tables, and the product table. Each is registered under its factory key
// only while no class of the catalogue answers that key.

namespace familytest {

void registerStandIns();

} // namespace familytest
