/*
 * Uploads one picture as a multipart form in place of the JSON body used by the object's other
 * requests. appendBlank() ties a new row to the current item, and sendSave() builds the three
 * parts and then puts the shared REST object back into its JSON state.
 */
#include "wxFoundItemImage.h"

#include "WebApiHost.h"
#include "bkRest.h"

#include <QFileInfo>

using namespace bk;

namespace {

QString text(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text());
    if (v.isNull()) return {};
    return QString::fromStdString(v.toString());
}

} // namespace

wxFoundItemImage::wxFoundItemImage(QObject* parent) : wxFoundBizObj(parent)
{
    m_name = QStringLiteral("wxFoundItemImage");
    m_cEndPoint = QStringLiteral("item_images");
    m_cResource = QStringLiteral("ItemImage");
    m_alias = QStringLiteral("foundItemImage");
}

RecordPtr wxFoundItemImage::appendBlank()
{
    RecordPtr row = wxFoundBizObj::appendBlank();
    // Stamps the item's key when the row is made; changing m_cWebFKProduct later leaves existing
    // rows alone.
    if (isField(QStringLiteral("webFKProduct"))) replace(QStringLiteral("webFKProduct"), Value(m_cWebFKProduct.toStdString()));
    return row;
}

std::string wxFoundItemImage::sendSave(bkRest* rest, const QString& path, const RecordPtr& remote, const QString&)
{
    const QString file = text(remote->get("image_file")).trimmed();
    // The file name is a quoted header value: a quote in it would end it early.
    QString fileName = QFileInfo(file).fileName();
    fileName.remove(QLatin1Char('"'));
    m_cRequest.clear();
    // Removed before it is added, so that the JSON type does not stay beside the multipart one.
    rest->removeHeader("Content-Type");
    rest->addHeader("Content-Type", "multipart/form-data");
    // Parts left from an earlier upload would otherwise go out with this one.
    rest->clearAllParts();
    // The selector decides which part the following header and body calls fill, so it has to
    // change before each part is built.
    rest->cPartSelector = "1";
    rest->addPartHeader("Content-Disposition", "form-data; name=\"item_image[item_id]\"");
    rest->setMultipartBodyString(text(remote->get("item_id")).trimmed().toStdString());
    rest->cPartSelector = "2";
    rest->addPartHeader("Content-Disposition", "form-data; name=\"item_image[sort_order]\"");
    rest->setMultipartBodyString(text(remote->get("sort_order")).trimmed().toStdString());
    rest->cPartSelector = "3";
    rest->addPartHeader("Content-Disposition",
                        ("form-data; name=\"item_image[file]\"; filename=\"" + fileName + "\"").toStdString());
    rest->addPartHeader("Content-Type", "image/jpg");
    rest->setMultipartBodyFile(file.toStdString());
    const std::string response = rest->fullRequestMultipart(m_cVerb.toStdString(), path.toStdString());
    // The other requests of the object are JSON again.
    rest->clearAllParts();
    // Points the selector back at the first part, as it stood on "3" after the upload.
    rest->cPartSelector = "1";
    rest->removeHeader("Content-Type");
    rest->addHeader("Content-Type", "application/json");
    return response;
}

QString wxFoundItemImage::saveResponseLog(const QString& op) const
{
    // With a web app "Shop" and the operation "Add" the name is "ShopItemimageAddResponse.json".
    return bk::webapi::WebApiHost::current().cWebApp() + QStringLiteral("Itemimage") + op + QStringLiteral("Response.json");
}
