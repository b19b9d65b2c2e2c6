#pragma once

#include "bkModalDialog.h"

class bkTextBox;

// Finds one product by the beginning of its SKU among every stored product
// (not only the rows of the table object it was made with): OK is enabled
// while exactly one SKU begins with the typed text, compared in upper case,
// and the name box shows that product. OK hides keeping nPK; Cancel hides
// with nPK 0.
class bkwProductLookupForm : public bkModalDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 nPK MEMBER m_nPK)
    Q_PROPERTY(QObject* oCursor MEMBER m_oCursor)

public:
    explicit bkwProductLookupForm(QWidget* parent = nullptr);
    // values[0]: the product table object.
    bool init(const QVariantList& values = {}) override;
    void ok() override { hide(); }
    void cancel() override;
    void releaseObject() override;

    Q_INVOKABLE void lookup(const QString& typed);

    bkTextBox* txtSKU;
    bkTextBox* txtName;

private:
    QObject* m_oCursor = nullptr;
    qint64 m_nPK = 0;
};
