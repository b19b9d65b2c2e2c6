#pragma once

#include "bkAPIBizObj.h"

#include <QString>

class bkChilkatXML;

// The base of the supplier's plain-GET web services: the account and every
// argument travel URL-encoded in the query string, an answer is an XML
// document (the data of a query being a second document held as the text of
// the outer root), and the rows live in a local table described by the
// field-map table ssMap. The service root is the drop-ship setting
// cSportsSouthAPIPath; the account comes from the remote configuration and
// none is built in, so an object without one sends nothing.
//
// The password is a query parameter: every request address that is logged,
// traced or kept in cRequestURL, and every error text, shows it as asterisks.
class ssBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cCustomerNumber MEMBER m_cCustomerNumber)
    Q_PROPERTY(QString cSource MEMBER m_cSource)
    Q_PROPERTY(QObject* oCKxml MEMBER m_oCKxml)

public:
    explicit ssBizObj(QObject* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    int query() override { return query(false); }
    // The number of rows in the local table afterwards; 0 after a failure.
    Q_INVOKABLE virtual int query(bool additive, const QVariant& ignored = {});
    // Sends the current row (or an empty record for an object without a
    // local table); the caller reads the outcome the subclass keeps.
    Q_INVOKABLE void save();

    // "?CustomerNumber=..&UserName=..&Password=..&Source=.." and the
    // object's own arguments, every value URL-encoded.
    QString getQueryParms() override;
    // The query string followed by "&" + NAME + "=" + value for every field
    // of the outgoing record.
    QString getSaveParms(const bk::RecordPtr& outgoing);
    // The records of a query's answer: null when there are none.
    bk::Value deserialize(std::string_view answer);
    // Reads the answer of a save; the base keeps nothing.
    virtual void parseResponse(const std::string& answer) {}

    // The three parts of the account are all set.
    bool hasAccount() const;
    bkChilkatXML* getCKxml();

    QString m_cCustomerNumber;
    QString m_cSource = QStringLiteral("wxPC");

protected:
    // The object's own arguments after the account ("&Name=value").
    virtual QString ownParms() { return {}; }
    // False: the object keeps no rows (the submit).
    virtual bool hasLocalTable() const { return true; }
    // Run before each save; objects with an outcome clear it here.
    virtual void resetOutcome() {}
    // Runs after the account and the local table are in place.
    virtual void afterInit() {}

    // The text of the root element of an answer; false when it is no XML.
    bool rootText(const std::string& answer, QString& text);
    // The request address as it may be shown.
    static QString shown(const QString& url);

private:
    // False, with cErrorText, when nothing may be sent.
    bool readyToSend();
    std::string send(const QString& url);

    QObject* m_oCKxml = nullptr;
};
