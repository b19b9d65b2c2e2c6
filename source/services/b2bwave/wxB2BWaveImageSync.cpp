/*
 * Puts resized pictures, as Base64 text, into the records and the gallery that the web object
 * sends. For a product the photo rows are walked in ordinal order: photo 1 goes into the product
 * record, later ones into the web object's aGalleryImages. A logo goes into oOEMRecord. In both
 * cases the base class prepares the picture first, and only then is the resized file read from
 * cSizedFolder by the name held in the local data.
 */
#include "wxB2BWaveImageSync.h"

#include "CatalogSettings.h"
#include "bkAPIBizObj.h"
#include "bkCast.h"
#include "bkDataMapper.h"
#include "bkwCursorAdapter.h"

#include <QFile>

#include <map>

using bk::Value;

namespace {

const QString kJpeg = QStringLiteral("image/jpeg");

// The name under which the web object takes a member it sends as outName:
// its map row's local field, so that setRecord keeps it and the save sends it.
std::string localName(QObject* web, const char* outName)
{
    if (auto* api = qobject_cast<bkAPIBizObj*>(web))
        if (bkDataMapper* map = api->m_lUseDataMap ? api->getDataMap() : nullptr)
            if (const bk::RecordPtr row = map->getFieldMap(QString::fromLatin1(outName), QStringLiteral("OUT"))) {
                const QString in = QString::fromStdString(row->get("inField").isText() ? row->get("inField").text() : "").trimmed();
                if (!in.isEmpty()) return in.toStdString();
            }
    // Reached without a data map, without a matching row or with a blank inField; the outgoing
    // name then serves as the local one.
    return outName;
}

void attach(QObject* web, const bk::RecordPtr& record, const QString& name, const QString& data)
{
    if (!record) return;
    if (!name.isEmpty()) record->set(localName(web, "image_file_name"), Value(name.toStdString()));
    // The type is image/jpeg whatever the file name says, so data has to hold a JPEG picture.
    record->set(localName(web, "image_content_type"), Value(kJpeg.toStdString()));
    record->set(localName(web, "image_data"), Value(data.toStdString()));
}

} // namespace

wxB2BWaveImageSync::wxB2BWaveImageSync(QObject* parent) : bkwImageSync(parent)
{
    m_name = QStringLiteral("wxB2BWaveImageSync");
}

// Either switch is enough; both photos and logos are then handled even when they are not marked as
// changed.
bool wxB2BWaveImageSync::forced() const { return lSyncForce || bk::catalog::settingFlag("oApp", "lForceImageResize"); }

// An empty result stands for a blank name or a file that cannot be opened. The callers treat it as
// an error, except the pass that completes the gallery, which leaves that photo out.
QString wxB2BWaveImageSync::resizedBase64(const QString& fileName) const
{
    if (fileName.isEmpty()) return {};
    // The two parts are joined as they stand, so cSizedFolder has to end with a separator.
    QFile f(cSizedFolder + fileName);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    return QString::fromStdString(bkCast().charToBase64(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
}

void wxB2BWaveImageSync::markSent(bkwCursorAdapter* photo)
{
    // Clearing this lets a later run pass over the photo unless forced() holds.
    photo->replace(QStringLiteral("changed"), Value(false));
    // The table's own save is the editor's, which marks the row changed;
    // row buffering writes these two when the loop moves on.
    photo->replace(QStringLiteral("lastSync"), Value(bkwCursorAdapter::now()));
}

void wxB2BWaveImageSync::setGalleryRow(int ordinal, const QString& name, const QString& data)
{
    // Ordinal 1 belongs to the product record, so the gallery begins at 2.
    if (!oWeb || ordinal < 2) return;
    QVariantList rows = oWeb->property("aGalleryImages").toList();
    // The product object's fresh gallery is one empty row: it is row 0 here.
    while (rows.size() < ordinal - 1) rows.append(QVariant(QVariantList{QString(), QString()}));
    // Ordinal 2 is row 0. For ordinal 4 on an empty list, the loop above appends three rows and
    // the last of them, row 2, is filled here.
    rows[ordinal - 2] = QVariant(QVariantList{name, data});
    // toList() gave a copy, so the list must be written back to take effect.
    oWeb->setProperty("aGalleryImages", rows);
}

bool wxB2BWaveImageSync::syncProduct(const QString&)
{
    return guard("syncProduct", [&] { return syncAlt(); });
}

bool wxB2BWaveImageSync::syncAlt()
{
    return guard("syncAlt", [&] {
        bkRecordInterface* owner = local();
        auto* photo = qobject_cast<bkwCursorAdapter*>(getObjectRef(QStringLiteral("photo")));
        if (!owner || !photo) {
            cErrorText = QStringLiteral("The photo table cannot be made.");
            return false;
        }
        // nFK has to hold the owner's key before the query runs, so that the photos are those of
        // this product.
        photo->setProperty("nFK", qlonglong(owner->getValue(QStringLiteral("pk")).toInt()));
        if (photo->query() < 0) {
            cErrorText = photo->cErrorText();
            return false;
        }
        // Remembered because the walk below needs ordinal order, while the cursor is to be left in
        // the order it came with.
        const QString order = photo->order();
        photo->setOrder(QStringLiteral("ordinal"));
        const auto field = [&](const char* f) { return text(photo->getValue(QString::fromLatin1(f))); };
        const auto ordinalOf = [&] { return int(photo->getValue(QStringLiteral("ordinal")).toInt()); };

        // A failure in the loop sets this flag and breaks out instead of returning, so the
        // cursor's order is still put back at the end.
        bool failed = false;
        bool galleryChanged = false;
        std::map<int, std::pair<QString, QString>> gallery; // ordinal -> name, Base64 text
        for (photo->goTop(); !photo->eof() && !failed; photo->skip(1)) {
            if (!photo->getValue(QStringLiteral("changed")).toBool() && !forced()) continue;
            if (!bkwImageSync::syncAlt(photo)) {
                // A reason already given by the base is kept; the general text only fills an empty
                // one.
                if (cErrorText.isEmpty())
                    cErrorText = QStringLiteral("The image of photo ") + QString::number(ordinalOf()) +
                                 QStringLiteral(" cannot be prepared.");
                failed = true;
                break;
            }
            const QString name = field("imageName");
            const QString data = resizedBase64(name);
            if (data.isEmpty()) {
                cErrorText = QStringLiteral("The resized image ") + name + QStringLiteral(" cannot be read.");
                failed = true;
                break;
            }
            const int ordinal = ordinalOf();
            if (ordinal == 1) {
                attach(oWeb, oProductRecord, name, data);
            } else if (ordinal >= 2) {
                gallery[ordinal] = {name, data};
                galleryChanged = true;
            }
            markSent(photo);
        }
        // The rest of the gallery goes with a changed part of it, from the
        // files already made; a photo still waiting to be prepared cannot.
        if (galleryChanged) {
            for (photo->goTop(); !photo->eof(); photo->skip(1)) {
                const int ordinal = ordinalOf();
                // Photos handled in the first loop had their changed flag cleared by markSent, so
                // a row still marked here is one that loop did not finish.
                if (ordinal < 2 || gallery.count(ordinal) || photo->getValue(QStringLiteral("changed")).toBool()) continue;
                const QString name = field("imageName");
                const QString data = resizedBase64(name);
                if (!data.isEmpty()) gallery[ordinal] = {name, data};
            }
            // Rows in ordinal order with no gaps, so no empty row is ever sent.
            int row = 2;
            // The map yields its keys in ascending order, and row replaces the real ordinal:
            // photos 2, 5 and 7 are passed as 2, 3 and 4 and land in gallery rows 0, 1 and 2.
            for (const auto& [ordinal, image] : gallery) setGalleryRow(row++, image.first, image.second);
        }
        photo->setOrder(order);
        return !failed;
    });
}

bool wxB2BWaveImageSync::syncOEM()
{
    return guardOr("syncOEM", false, [&] {
        bkwImageSync::syncOEM();
        // An unchanged logo, like a blank logo name below, is a success that attaches nothing;
        // wxB2BWaveBrand::preSaveHook then drops the image members if the record's image_data is
        // empty.
        if (!(localFlag("logoChanged") || forced())) return true;
        const QString logo = localText("logoName");
        if (logo.isEmpty()) return true;
        const QString data = resizedBase64(logo);
        if (data.isEmpty()) {
            cErrorText = QStringLiteral("The resized logo ") + logo + QStringLiteral(" cannot be read.");
            return false;
        }
        // attach() tests the record itself, but this direct write needs its own test for null.
        if (oOEMRecord) oOEMRecord->set("logoName", Value(logo.toStdString()));
        attach(oWeb, oOEMRecord, logo, data);
        return true;
    });
}
