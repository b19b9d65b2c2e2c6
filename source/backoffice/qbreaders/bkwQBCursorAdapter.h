#pragma once

#include "bkwBackOfficeCursorAdapter.h"

#include <QPointer>

#include "bkQuickBooksXML.h"

// The base of the QuickBooks desktop readers. A reader works in two steps:
// its pre-query hook connects a qbXML object and queries it, so that the
// object's cursor (qbItemInv, qbVendor, qbCustomer ...) stands in the
// reader's data session; the reader's own select then runs over that cursor
// and gives the pull cursor. Nothing is ever sent back to QuickBooks.
//
// Settings reach a select as bound values (":name") or as one of a few
// fixed column names, never as pasted text.
class bkwQBCursorAdapter : public bkwBackOfficeCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cQBObject MEMBER m_cQBObject)
    Q_PROPERTY(QObject* oQBObject READ oQBObject)
    Q_PROPERTY(bool lSelectByLastModifiedDate MEMBER m_lSelectByLastModifiedDate)

public:
    explicit bkwQBCursorAdapter(QObject* parent = nullptr);
    ~bkwQBCursorAdapter() override;

    // After the base initialisation, the qbXML object of cQBObject, quiet,
    // in the reader's data session; false when it cannot be made.
    bool init(const QVariantList& values = {}) override;

    QObject* oQBObject() const;
    bkQuickBooksXML* qbObject() const { return m_oQBObject; }

    // tLastPOSSync less nLastModifiedOffsetHours of the desktop profile.
    static bk::DateTime cutOff();

protected:
    bool preQueryHook() override;
    void destroySteps() override;

    // Makes a qbXML object by key in the reader's data session, quiet and
    // not yet connected; null when the key yields none.
    bkQuickBooksXML* makeQBObject(const QString& key);
    // Connects and queries the object (with the cut-off while selecting by
    // modified date); true only when at least one record was read. A failed
    // connection is posted with the object's error text.
    bool fetch(bkQuickBooksXML& object, bk::DateTime cutOff, bool postFailure);
    // The selection's bound values; the select names them ":name".
    void bind(const char* name, const bk::Value& value);
    static void dropObject(QPointer<bkQuickBooksXML>& object);

    QString m_cQBObject;
    QPointer<bkQuickBooksXML> m_oQBObject;
    bool m_lSelectByLastModifiedDate = false;
};

namespace bk::backoffice::qbreaders {
// The reader settings of the application object and the desktop profile,
// read at every use.
bool appFlag(const char* name, bool fallback = false);
QString appText(const char* name, const QString& fallback = {});
bool profileFlag(const char* name, bool fallback = false);
QString profileText(const char* name, const QString& fallback = {});
double profileNumber(const char* name, double fallback);
} // namespace bk::backoffice::qbreaders
