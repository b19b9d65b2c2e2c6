#pragma once

#include "bkImport.h"

namespace bk {
struct CsvTable;
}

// Reads a CSV file whose header names the columns, typing each column from
// the like-named field of the target cursor, so that the rows can be written
// into that table. The n-th field always takes the n-th column.
class bkImportCSV : public bkImport {
    Q_OBJECT

public:
    explicit bkImportCSV(QObject* parent = nullptr);

    bool createCursor() override;
    // Null text when no column matches a field of the target.
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    void readImportFile() override;

protected:
    // Called with the parsed file before its header is read; a plug-in may
    // change the parsed data here.
    virtual void postCSVLoadFileHook(bk::CsvTable& csv) {}
};
