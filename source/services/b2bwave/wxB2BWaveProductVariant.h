#pragma once

#include "wxB2BWaveBizObj.h"

// Variants have no resource of their own on this store: the object exists for
// the engine and sends nothing.
class wxB2BWaveProductVariant : public wxB2BWaveBizObj {
    Q_OBJECT
    Q_PROPERTY(bool lSyncQuantityOnly MEMBER m_lSyncQuantityOnly)

public:
    explicit wxB2BWaveProductVariant(QObject* parent = nullptr);

    bool m_lSyncQuantityOnly = false;
};
