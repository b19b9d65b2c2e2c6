#pragma once

namespace bk::dropship {

// Registers the drop-ship classes with the object factory: the supplier
// catalogue's table classes, made by the keys "cacheFeed", "cacheCategory",
// "cacheProduct", "cacheImage", "cacheProdQty" and "acuItemCatDesc".
void registerClasses();

} // namespace bk::dropship
