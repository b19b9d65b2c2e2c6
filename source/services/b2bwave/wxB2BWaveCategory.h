#pragma once

#include "wxB2BWaveBizObj.h"

// The store's categories; a top-level one has a null parent.
class wxB2BWaveCategory : public wxB2BWaveBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cURL MEMBER m_cURL)
    Q_PROPERTY(bool lPhotoChanged MEMBER m_lPhotoChanged)

public:
    explicit wxB2BWaveCategory(QObject* parent = nullptr);

    // The store shows no category address of its own.
    QString m_cURL;
    bool m_lPhotoChanged = false;

protected:
    void preSaveHook(const bk::RecordPtr& remote) override;
};
