#pragma once

#include "bkCursorFrom.h"

#include <memory>
#include <string>
#include <vector>

class bkDate;

namespace bk {
// What the CSV parser holds of a loaded file: the column names (empty
// without a header line) and the data rows.
struct CsvTable {
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::size_t columnCount() const;
};
} // namespace bk

// A cursor read from delimited text. Its fields come from the data map, or
// are worked out column by column from the file itself.
class bkCursorFromCSV : public bkCursorFrom {
    Q_OBJECT
    Q_PROPERTY(QString cDelimiter MEMBER m_cDelimiter)
    Q_PROPERTY(bool lAllowMultiLineFields MEMBER m_lAllowMultiLineFields)
    Q_PROPERTY(bool lHasColumnNames MEMBER m_lHasColumnNames)
    Q_PROPERTY(bool lUPCColumnNameIsString MEMBER m_lUPCColumnNameIsString)
    Q_PROPERTY(bool lColumnsAsText MEMBER m_lColumnsAsText)

public:
    explicit bkCursorFromCSV(QObject* parent = nullptr);
    ~bkCursorFromCSV() override;

    using bkCursorFrom::query;
    int query(const QString& file, bool append = false) override;
    bool loadParser(const QString& fullPath) override;
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    QString getFieldsFromMap(const QString& delimiter);
    QString getFieldsFromCSV(const QString& delimiter);
    bool loadCursor() override;

    const bk::CsvTable* parser() const { return m_parser.get(); }

    QString m_cDelimiter = QStringLiteral(",");
    bool m_lAllowMultiLineFields = false;
    bool m_lHasColumnNames = true;
    bool m_lUPCColumnNameIsString = true;
    // On: no typing from the cells; every column is text as wide as its
    // widest cell as written, so 2020, 1.50 and 0 stay as they stand.
    bool m_lColumnsAsText = false;

protected:
    void dropParser() override;

private:
    bkDate& date();

    std::unique_ptr<bk::CsvTable> m_parser;
    std::unique_ptr<bkDate> m_oDate;
    // Parser column of each cursor field, as the field list was made.
    std::vector<int> m_fieldColumns;
};
