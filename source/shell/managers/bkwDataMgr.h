#pragma once

#include "bkDataMgr.h"

// The program's data manager. A catalogue that cannot be reached when its
// version is checked (a server that does not answer, a file that cannot be
// read) is closed and reported as not open, so that the start-up asks for
// the database location rather than offering a program update for a
// version it could not read. One that cannot be opened at all is the same.
class bkwDataMgr : public bkDataMgr {
    Q_OBJECT

public:
    static constexpr const char* kNotOpen = "Database not open.  Please verify database location.";

    explicit bkwDataMgr(bkDataMgrSettings settings = {}, QObject* parent = nullptr);

    // True when the stored version equals the program's. False with
    // cErrorText kNotOpen, and the database closed, when it cannot be read.
    Q_INVOKABLE bool checkDatabaseVersion() override;

protected:
    // A catalogue that cannot be opened is logged and left closed
    // (cErrorText kNotOpen); it is not an error that ends an unattended run
    // before the start-up can say what is wrong.
    QString error(int errorNo, const QString& method, int lineNo, const QString& message) override;
};
