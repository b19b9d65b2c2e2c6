#pragma once

#include "wxFoundBizObj.h"

// The images of the platform's items. An image is saved as a file upload:
// a multipart form of the item's id, the position and the file itself. Rows
// appended with new belong to the item of cWebFKProduct at that moment.
class wxFoundItemImage : public wxFoundBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cWebFKProduct MEMBER m_cWebFKProduct)

public:
    explicit wxFoundItemImage(QObject* parent = nullptr);

    bk::RecordPtr appendBlank() override;

    QString m_cWebFKProduct;

protected:
    // The form's three parts; the bytes of image_file are read as the
    // request goes. No request copy is kept: it would hold the picture.
    std::string sendSave(bkRest* rest, const QString& path, const bk::RecordPtr& remote, const QString& op) override;
    // Named after the configured web store, as the upload's copies are.
    QString saveResponseLog(const QString& op) const override;
};
