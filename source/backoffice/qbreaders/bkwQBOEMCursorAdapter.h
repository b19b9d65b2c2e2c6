#pragma once

#include "bkwQBCursorAdapter.h"

// QuickBooks desktop brands (posoem): each vendor that is the preferred vendor
// of at least one pulled product, once. The brand reader keeps a product
// reader of its own (alias qbItem) in its data session, whose brand links
// decide which vendors are brands.
class bkwQBOEMCursorAdapter : public bkwQBCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QObject* oPOSProduct READ oPOSProduct)

public:
    explicit bkwQBOEMCursorAdapter(QObject* parent = nullptr);
    ~bkwQBOEMCursorAdapter() override;

    bool init(const QVariantList& values = {}) override;
    QObject* oPOSProduct() const;

protected:
    bool preQueryHook() override;
    void destroySteps() override;

private:
    QPointer<bkwBackOfficeCursorAdapter> m_oPOSProduct;
};
