/*
 * Brings a product's photos in line with the images of its Foundation item. syncProduct() loads
 * the photos of the product in the local record, uploads the changed ones (or the whole set when
 * forced) through the item-image member, and then removes listed images that no photo refers to.
 * The photo cursor and the image cursor are both shared state: deleteListed() moves the image
 * cursor, so it must not be called from inside a walk over that cursor.
 */
#include "wxFoundImageSync.h"

#include "CatalogSettings.h"
#include "RecordInterface.h"
#include "bkwPhotoCursorAdapter.h"
#include "wxFoundItemImage.h"

#include <QSet>

using bk::Value;

namespace {

QString keyText(const Value& v)
{
    // Keys are compared as trimmed text, so a text " 17 " and a number written as "17" match; null
    // gives an empty key.
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    if (v.isNull()) return {};
    return QString::fromStdString(v.toString()).trimmed();
}

} // namespace

wxFoundImageSync::wxFoundImageSync(QObject* parent) : bkwImageSync(parent) { m_name = QStringLiteral("wxFoundImageSync"); }

wxFoundItemImage* wxFoundImageSync::itemImage()
{
    // By class name: no web-store profile gives the item-image key a prefix.
    return qobject_cast<wxFoundItemImage*>(getObjectRef(QStringLiteral("wxFoundItemImage"), QStringLiteral("oItemImage")));
}

void wxFoundImageSync::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    bkwImageSync::afterGetObjectRef(keyLower, member);
    // The item images' keys are texts, whatever the profile's key type.
    if (keyLower == QLatin1String("photo") && member) member->setProperty("cWebKeyField", QStringLiteral("webPKC"));
}

bool wxFoundImageSync::deleteListed(const QString& key)
{
    // The pointer is not checked here, because syncProduct() has already refused to run without
    // it.
    wxFoundItemImage* images = itemImage();
    // The walk leaves the image cursor on the row it found or at its end. A key that is not listed
    // counts as success, since there is nothing left to remove.
    for (images->goTop(); !images->eof(); images->skip(1))
        if (keyText(images->getValue(QStringLiteral("webPKC"))) == key) return images->delete_();
    return true;
}

bool wxFoundImageSync::syncProduct(const QString&)
{
    return guard("syncProduct", [&] {
        bkRecordInterface* owner = local();
        auto* photo = qobject_cast<bkwPhotoCursorAdapter*>(getObjectRef(QStringLiteral("photo")));
        wxFoundItemImage* images = itemImage();
        if (!owner || !photo || !images) {
            cErrorText = QStringLiteral("The photo table or the item-image resource cannot be made.");
            return false;
        }
        // Limits the photo table to this product before it is queried; a negative count from
        // query() is a failure, while zero photos go on to the clean-up.
        photo->setNFK(owner->getValue(QStringLiteral("pk")).toInt());
        if (photo->query() < 0) {
            cErrorText = photo->cErrorText();
            return false;
        }
        // Must be set before new_() below, as appended rows take their item from it.
        images->m_cWebFKProduct = keyText(owner->getValue(QStringLiteral("webPKC")));
        // Without the item's key the images would belong to no item, and
        // the clean-up would take every image that names none.
        if (images->m_cWebFKProduct.isEmpty()) {
            cErrorText = QStringLiteral("Product not linked to Foundation.");
            return false;
        }
        // Either the application's setting or the object's own switch sends unchanged photos as
        // well.
        const bool forced = bk::catalog::settingFlag("oApp", "lForceImageResize") || lSyncForce;
        bool handled = false;
        bool failed = false;
        for (photo->goTop(); !photo->eof() && !failed; photo->skip(1)) {
            if (!(photo->getValue(QStringLiteral("changed")).toBool() || forced)) continue;
            handled = true;
            images->query();
            if (!syncAlt(photo)) continue;
            bk::RecordPtr copy = photo->getRecord();
            copy->set("imageName", Value((cSizedFolder + keyText(copy->get("imageName"))).toStdString()));
            // Taken before saveSync() is handed the photo, so the key of the replaced image is
            // still at hand afterwards.
            const QString oldKey = keyText(photo->getValue(QStringLiteral("webPKC")));
            // The new image belongs to the item, not to the photo's own keys.
            copy->remove("webFKProduct");
            // Cleared so that the new row does not carry the key of the image it replaces.
            copy->set("webPKC", Value(std::string()));
            if (keyText(copy->get("description")).isEmpty()) copy->set("description", Value(cAltText.toStdString()));
            images->new_();
            images->setRecord(copy);
            if (images->save()) {
                photo->replace(QStringLiteral("changed"), Value(false));
                photo->saveSync(images);
                // If the upload answered with the same key, the image just sent would be the one
                // deleted, hence the comparison.
                if (!oldKey.isEmpty() && oldKey != images->m_cWebPK) deleteListed(oldKey);
            } else {
                // Ends the photo loop. The photo stays marked as changed and is picked up by the
                // next sync.
                failed = true;
                cErrorText = images->cErrorText();
            }
        }
        // The loop loads the image list only for photos it handles; with none handled, the
        // clean-up still needs it.
        if (!handled) images->query();
        // The item's listed images that no photo holds any more.
        QSet<QString> kept;
        for (photo->goTop(); !photo->eof(); photo->skip(1)) kept.insert(keyText(photo->getValue(QStringLiteral("webPKC"))));
        // Keys are collected first and deleted afterwards, because deleteListed() moves the cursor
        // walked here. With images 11, 12 and 13 listed and photos holding 12 and 13, only 11 is
        // stale.
        QStringList stale;
        for (images->goTop(); !images->eof(); images->skip(1)) {
            const QString key = keyText(images->getValue(QStringLiteral("webPKC")));
            if (!key.isEmpty() && !kept.contains(key) &&
                keyText(images->getValue(QStringLiteral("webFKProduct"))) == images->m_cWebFKProduct)
                stale << key;
        }
        for (const QString& key : stale) deleteListed(key);
        // The result speaks for the uploads only; a refused removal does not change it.
        return !failed;
    });
}
