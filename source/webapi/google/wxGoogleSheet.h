#pragma once

#include "wxGoogleAPI.h"

// A spreadsheet on Google's REST client, reserved in the class tree; the
// sheets themselves are written by the exchange subsystem's client.
class wxGoogleSheet : public wxGoogleAPI {
    Q_OBJECT

public:
    explicit wxGoogleSheet(QObject* parent = nullptr);
};
