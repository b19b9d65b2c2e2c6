#pragma once

#include "bkwCursorAdapter.h"

// Accepted values with their aliases per four-character field code.
// Normally scoped to one code; lAllFields holds every row.
class bkwFacetValidCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cField READ cField WRITE setCField)
    Q_PROPERTY(bool lAllFields MEMBER m_lAllFields)

public:
    explicit bkwFacetValidCursorAdapter(QObject* parent = nullptr);

    QString cField() const { return m_cField; }
    // Closes the cursor only for a code that does not begin with the
    // current one; the code becomes the default of field.
    void setCField(const QString& code);

protected:
    void setupSelectCmd() override;

private:
    QString m_cField;
    bool m_lAllFields = false;
};
