#pragma once

#include "wxBackOfficeAppJSON.h"

// The Celerant back office: its SQL Server connection, the stores whose
// inventory is read and on whose orders are written, where order documents
// are posted, and which lookup code becomes the UPC, in
// "Options/Celerant.json" of the shared folder. The SQL password is stored
// enciphered.
class wxBackOfficeCelerant : public wxBackOfficeAppJSON {
    Q_OBJECT

public:
    explicit wxBackOfficeCelerant(QObject* parent = nullptr);

    void registerOptions() override;
};
