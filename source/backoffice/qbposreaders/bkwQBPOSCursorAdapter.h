#pragma once

#include "bkwBackOfficeCursorAdapter.h"

#include <QPointer>

#include "bkQuickBooksPOS.h"

// The base of the QuickBooks Point of Sale readers. The pre-query hook has
// the reader's qbposXML object read its whole list into its cursor
// (qbPOSDept, qbPOSItem ...) in the reader's data session; the reader's own
// select then runs over that cursor and gives the pull cursor. Nothing is
// ever sent back to the point of sale.
//
// Settings reach a select as bound values (":name") or as the choice among
// a few fixed column names and forms, never as pasted text.
class bkwQBPOSCursorAdapter : public bkwBackOfficeCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cQBPOSObject MEMBER m_cQBPOSObject)
    Q_PROPERTY(bool lUseDefaultDatasession MEMBER m_lUseDefaultDatasession)
    Q_PROPERTY(QObject* oQBPOSObject READ oQBPOSObject)

public:
    explicit bkwQBPOSCursorAdapter(QObject* parent = nullptr);
    ~bkwQBPOSCursorAdapter() override;

    // After the base initialisation, the qbposXML object of cQBPOSObject,
    // quiet and not yet connected, in the reader's data session; false when
    // it cannot be made.
    bool init(const QVariantList& values = {}) override;

    QObject* oQBPOSObject() const;
    bkQuickBooksPOS* posObject() const { return m_oQBPOSObject; }

protected:
    // Connects the object and reads its list. A request that fails keeps the
    // records read before it, and the select still runs over them (no rows
    // when nothing was read); lRequestFailed tells the engine why.
    bool preQueryHook() override;
    void destroySteps() override;

    void bind(const char* name, const bk::Value& value);

    QString m_cQBPOSObject;
    bool m_lUseDefaultDatasession = true;
    QPointer<bkQuickBooksPOS> m_oQBPOSObject;
};

namespace bk::backoffice::qbposreaders {
// The WebItem rule of the Point of Sale items: the lower-cased value begins
// with x, y or t (x, yes, y, true, t ...), as an SQL condition on the column.
QString webItemIncluded(const QString& column);
} // namespace bk::backoffice::qbposreaders
