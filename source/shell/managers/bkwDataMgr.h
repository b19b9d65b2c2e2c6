#pragma once

#include "bkDataMgr.h"

// The program's data manager. A catalogue that cannot be reached when its
// version is checked (a server that does not answer, a file that cannot be
// read) is closed and reported as not open, so that the start-up asks for
// the database location rather than offering a program update for a
// version it could not read.
class bkwDataMgr : public bkDataMgr {
    Q_OBJECT

public:
    static constexpr const char* kNotOpen = "Database not open.  Please verify database location.";

    explicit bkwDataMgr(bkDataMgrSettings settings = {}, QObject* parent = nullptr);

    // True when the stored version equals the program's. False with
    // cErrorText kNotOpen, and the database closed, when it cannot be read.
    Q_INVOKABLE bool checkDatabaseVersion() override;
};
