#pragma once

#include "bkAPIBizObj.h"

// The base of the small REST clients whose settings live in an option file
// of their own: list queries read page after page into the cursor (from the
// answer's member named after the resource, or from the answer itself),
// reads by id, and saves by POST (adding) or PUT (updating) that succeed
// only on 204 and read nothing back. Request and response copies go to the
// XML folder as cPlatform + cResource + ...; every copy, trace and kept
// address passes through masked() first.
class wxServiceBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QObject* oOptions READ oOptions)

public:
    explicit wxServiceBizObj(QObject* parent = nullptr);

    int query() override { return query(QString(), false); }
    virtual int query(const QString& id, bool append);
    virtual bool save(const bk::RecordPtr& given = nullptr);

    virtual void addSaveHeaders() {}
    virtual void removeSaveHeaders() {}

    QObject* oOptions() const { return m_oOptions; }

protected:
    // The API base the requests go to.
    virtual QString apiBase() const { return m_cAPIPath; }
    // The address of a query: the list with its parameters, or one record.
    virtual QString queryURL(const QString& id, const QString& parms) const;
    // The address of a save to the endpoint.
    virtual QString saveURL(const QString& endpoint) { return apiBase() + endpoint; }
    // Whether the query ends after the page just read; list is the resource
    // member's array, when there was one.
    virtual bool lastPage(const bk::RecordPtr& answer, const bk::CollectionPtr& list) { return true; }
    // The text as the copies and the trace may show it.
    virtual QString masked(const QString& text) const { return text; }
    QString logName(const QString& ending) const;
    void trace(const QString& text) const { traceText(masked(text)); }

    QObject* m_oOptions = nullptr;
    // Pages read by the query under way.
    int m_pagesRead = 0;
};
