#pragma once

#include "bkwQBCursorAdapter.h"

// QuickBooks desktop products (posproduct): inventory items, and, as the
// desktop profile includes them, assemblies, non-inventory items and groups,
// joined in that order. The select is built before every query from the
// settings of the moment; the category and brand links are filled after it.
class bkwQBProductCursorAdapter : public bkwQBCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QObject* oAssembly READ oAssembly)
    Q_PROPERTY(QObject* oNonInv READ oNonInv)
    Q_PROPERTY(QObject* oGroup READ oGroup)
    Q_PROPERTY(bool lIncludeInactive MEMBER m_lIncludeInactive)

public:
    explicit bkwQBProductCursorAdapter(QObject* parent = nullptr);
    ~bkwQBProductCursorAdapter() override;

    // A logical value among the values overrides lIncludeInactive; a number
    // is the data session to work in.
    bool init(const QVariantList& values = {}) override;

    QObject* oAssembly() const;
    QObject* oNonInv() const;
    QObject* oGroup() const;

    // The select the next query runs, as the current settings make it.
    QString productSelect();

protected:
    void setupSelectCmd() override;
    bool preQueryHook() override;
    void postQueryHook() override;
    void addTags() override;
    void destroySteps() override;

private:
    bkQuickBooksXML* includeKind(bool included, const char* key);

    QPointer<bkQuickBooksXML> m_oAssembly;
    QPointer<bkQuickBooksXML> m_oNonInv;
    QPointer<bkQuickBooksXML> m_oGroup;
    bool m_lIncludeInactive = false;
    int m_vendorAliases = 0;
};
