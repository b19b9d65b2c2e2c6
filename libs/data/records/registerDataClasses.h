#pragma once

namespace bk::data {

// Registers the classes of the data layer with the object factory.
void registerClasses();

} // namespace bk::data
