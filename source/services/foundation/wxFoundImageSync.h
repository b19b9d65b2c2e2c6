#pragma once

#include "bkwImageSync.h"

class wxFoundItemImage;

// Foundation's image upload: a product's photos are prepared and sent as the
// item images of the product's Foundation item, and the item's images that
// no photo holds any more are removed. A photo that replaces an image is
// uploaded first; its old image goes only once the new one is in, so a
// failed upload leaves the item with the image it had.
class wxFoundImageSync : public bkwImageSync {
    Q_OBJECT

public:
    explicit wxFoundImageSync(QObject* parent = nullptr);

    // The photos of the product in oLocal, by its text web key webPKC.
    bool syncProduct(const QString& sizeName = {}) override;

    // The item-image member, oItemImage, made on first use.
    wxFoundItemImage* itemImage();

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;

private:
    // Removes the listed image of the item with that key; false when the
    // platform refused.
    bool deleteListed(const QString& key);
};
