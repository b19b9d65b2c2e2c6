#pragma once

#include "Record.h"
#include "bkBizObj.h"

// The application's business object: decides whether a record must go to
// the web store again, and says why in cIsChangedText.
class bkwBizObj : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(int nResyncEveryNDays MEMBER m_nResyncEveryNDays)
    Q_PROPERTY(int nResyncMax MEMBER m_nResyncMax)
    Q_PROPERTY(int nResyncCount MEMBER m_nResyncCount)
    Q_PROPERTY(QString cIsChangedText READ cIsChangedText WRITE setCIsChangedText)

public:
    explicit bkwBizObj(QObject* parent = nullptr);

    // The quantity-only flag is accepted and changes nothing.
    bool isChanged(const bk::RecordPtr& record, bool qtyOnly = false);
    // Whether the record's images changed since its last sync; none here.
    virtual bool photoChanged(const bk::RecordPtr& record);

    QString cIsChangedText() const { return m_cIsChangedText; }
    // Stores the reason composed with the object's name and the record's
    // SKU, name or pk.
    void setCIsChangedText(const QString& reason);
    bk::RecordPtr oIsChangedRecord() const { return m_oIsChangedRecord; }

private:
    int m_nResyncEveryNDays = 30;
    int m_nResyncMax = 250;
    int m_nResyncCount = 0;
    QString m_cIsChangedText;
    bk::RecordPtr m_oIsChangedRecord;
};
