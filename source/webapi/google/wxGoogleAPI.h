#pragma once

#include "bkAPIBizObj.h"

// The place of a REST client for Google's services in the class tree; it
// adds nothing to the API object base yet, and nothing makes it.
class wxGoogleAPI : public bkAPIBizObj {
    Q_OBJECT

public:
    explicit wxGoogleAPI(QObject* parent = nullptr);
};
