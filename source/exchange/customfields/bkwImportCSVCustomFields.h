#pragma once

#include "bkImportCSV.h"

#include <QStringList>

// Reads a custom-field CSV into a cursor of its own: the key columns typed,
// the custom-field columns as text of 200 characters named after the rest
// of their header, every other column kept in its place but ignored. Lines
// of one record (same parent and key) are folded into the first of them.
class bkwImportCSVCustomFields : public bkImportCSV {
    Q_OBJECT
    Q_PROPERTY(bool lFlattenPerMatch MEMBER m_lFlattenPerMatch)
    Q_PROPERTY(bool lHasParent READ lHasParent)
    Q_PROPERTY(bool lHasPKUPCSKU READ lHasPKUPCSKU)
    Q_PROPERTY(bool lHasFacet READ lHasFacet)
    Q_PROPERTY(bool lHasCustom READ lHasCustom)

public:
    explicit bkwImportCSVCustomFields(QObject* parent = nullptr);

    // The column list of the header, or null text to refuse a file without a
    // parent column, a key column or a custom-field column.
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    void readImportFile() override;

    // The custom-field columns of the cursor, in file order.
    QStringList valueColumns() const;

    bool lHasParent() const { return m_lHasParent; }
    bool lHasPKUPCSKU() const { return m_lHasPKUPCSKU; }
    bool lHasFacet() const { return m_lHasFacet; }
    bool lHasCustom() const { return m_lHasCustom; }

    bool m_lFlattenPerMatch = true;

private:
    void flatten();

    bool m_lHasParent = false;
    bool m_lHasPKUPCSKU = false;
    bool m_lHasFacet = false;
    bool m_lHasCustom = false;
    QStringList m_columns;
};
