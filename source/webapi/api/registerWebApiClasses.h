#pragma once

namespace bk::webapi {

// Makes the web API classes known to the object factory by class name. The
// entry program calls it once, after the data layer's; again changes nothing.
void registerClasses();
// The store's categories, trees, channels, brands, customers, coupons,
// redirects and small resources; part of registerClasses.
void registerStoreClasses();
// The image preparation and upload classes; part of registerClasses.
void registerImageClasses();

} // namespace bk::webapi
