#pragma once

#include "wxKVBizObj.h"

// Klaviyo mailing lists: read, updated and deleted; never added from here.
class wxKVList : public wxKVBizObj {
    Q_OBJECT
public:
    explicit wxKVList(QObject* parent = nullptr);
    // Asks the service for its lists (logged as a query is) and answers no
    // id: which list a caller means is not known here.
    QString getListId() override;
};
