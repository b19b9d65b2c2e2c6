#pragma once

#include "bkBizObj.h"

#include <QPointer>
#include <QString>

#include <pugixml.hpp>

class bkQBPOSMasterObject;
namespace bk {
class QbPosRequestProcessor;
}

// One QuickBooks Point of Sale list or transaction type spoken to in
// qbposXML 3.0 through the Point of Sale request processor. Rows read from
// the point of sale live in the business object's cursor; the field specs
// give both the columns and the element order of add and modify records.
// Every connected object shares the one session held in oQBPOSXML
// (bkQBPOSMasterObject) and counts itself in. A fault of the processor is a
// run-time fault for the error manager; nothing is tried twice.
class bkQuickBooksPOS : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cXMLName MEMBER m_cXMLName)
    Q_PROPERTY(QString cObjectType MEMBER m_cObjectType)
    Q_PROPERTY(QString cIDSearchExpression MEMBER m_cIDSearchExpression)
    Q_PROPERTY(bool lGetRecordXML MEMBER m_lGetRecordXML)
    Q_PROPERTY(bool lUseIterator MEMBER m_lUseIterator)
    Q_PROPERTY(int nMaxReturned MEMBER m_nMaxReturned)
    Q_PROPERTY(bool lIncludeCustomFields MEMBER m_lIncludeCustomFields)
    Q_PROPERTY(bool lContinueIteration MEMBER m_lContinueIteration)
    Q_PROPERTY(QString cIteratorID MEMBER m_cIteratorID)
    Q_PROPERTY(QString cRequestID MEMBER m_cRequestID)
    Q_PROPERTY(QString cXMLTranType MEMBER m_cXMLTranType)
    Q_PROPERTY(QString cXMLRequest MEMBER m_cXMLRequest)
    Q_PROPERTY(QString cResponseXML MEMBER m_cResponseXML)
    Q_PROPERTY(QString cID MEMBER m_cID)
    Q_PROPERTY(QString cXMLRequestTemplate MEMBER m_cXMLRequestTemplate)
    Q_PROPERTY(QString cAppID MEMBER m_cAppID)
    Q_PROPERTY(QString cAppName MEMBER m_cAppName)
    Q_PROPERTY(QString cConnectionString MEMBER m_cConnectionString)
    Q_PROPERTY(QString cTicket MEMBER m_cTicket)
    Q_PROPERTY(QObject* oQBPOSXML READ oQBPOSXML)
    Q_PROPERTY(bool lAutoReleaseQBPOSXML MEMBER m_lAutoReleaseQBPOSXML)
    Q_PROPERTY(bool lAutoConnect MEMBER m_lAutoConnect)
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)

public:
    static constexpr const char* kNoAppIdentity = "Must supply app ID and app name.";

    explicit bkQuickBooksPOS(QObject* parent = nullptr);
    ~bkQuickBooksPOS() override;

    // values[0]: connect manually (no connect here even with lAutoConnect);
    // values[1]: the id of a data session to join.
    bool init(const QVariantList& values = {}) override;
    virtual bool setAllProperties();
    // Classes hand in their own spec texts; none leaves the cursor without fields.
    bool setupFieldArray(const QString& specs = {}) override;
    void addTags() override;

    // ---- session ----
    bool connect();
    QObject* oQBPOSXML() const;
    // The connection string a session is begun on, into cConnectionString:
    // the workstation's setting when it has one, else this computer's name
    // and the company data the processor has open. The options dialog calls
    // it by name with a processor it made itself.
    Q_INVOKABLE void getConnectionString(QObject* processor);
    // The name the Point of Sale program knows this computer by: COMPUTERNAME
    // where it is set (Windows sets it), else the host name.
    static QString computerName();

    // ---- requests ----
    // Appends one request of the type ("Query" or "Save", any case) to the
    // message set of the document, loading the envelope into an empty
    // document first. Answers the request element; a caller may append
    // filters to it.
    pugi::xml_node getXMLRequest(const QString& type, pugi::xml_document& document);
    // The record element of the current row, appended to the parent.
    pugi::xml_node getRecordXML(pugi::xml_node parent);
    // Sends cXMLRequest and judges the answer.
    bool processRequest();
    // The document's text as it is sent.
    static QString documentText(const pugi::xml_document& document);

    int query() override;
    // A given request (built through getXMLRequest of this object) is sent
    // as it stands instead of one built from the current row.
    bool save(const QString& request = {});
    QString getListID(const QString& search);
    void fillCustomField(const pugi::xml_node& dataExtRet);
    // A qbposXML date-time read by position (YYYY-MM-DDTHH:MM:SS, anything
    // after it ignored: the zone plays no part) as a local date-time; empty
    // when the text is shorter than a date.
    static bk::DateTime CtoT(const std::string& text);

    // Plain accessors for callers in C++.
    QString cXMLName() const { return m_cXMLName; }
    QString cXMLRequest() const { return m_cXMLRequest; }
    void setCXMLRequest(const QString& r) { m_cXMLRequest = r; }
    QString cResponseXML() const { return m_cResponseXML; }
    QString cID() const { return m_cID; }
    QString cRequestID() const { return m_cRequestID; }
    QString cIteratorID() const { return m_cIteratorID; }
    QString cXMLTranType() const { return m_cXMLTranType; }
    QString cConnectionString() const { return m_cConnectionString; }
    QString cTicket() const { return m_cTicket; }

protected:
    virtual bool preSaveHook() { return true; }
    virtual bool postSaveHook() { return true; }
    // Ends this object's part in the shared session and closes its cursor.
    void cleanup() override;
    // The processor's text is also the object's error text.
    QString error(int errorNo, const QString& method, int lineNo, const QString& message) override;

    std::optional<bk::DateTime> ctot(const std::string& text) override { return CtoT(text); }

    QString m_cXMLName;
    QString m_cObjectType = QStringLiteral("List");
    QString m_cIDSearchExpression;
    bool m_lGetRecordXML = false;
    bool m_lUseIterator = false;
    int m_nMaxReturned = 200;
    bool m_lIncludeCustomFields = true;
    bool m_lContinueIteration = false;
    QString m_cIteratorID;
    QString m_cRequestID;
    QString m_cXMLTranType;
    QString m_cXMLRequest;
    QString m_cResponseXML;
    QString m_cID;
    QString m_cXMLRequestTemplate;
    QString m_cAppID;
    QString m_cAppName;
    QString m_cConnectionString;
    QString m_cTicket;
    QPointer<bk::QbPosRequestProcessor> m_oQBPOSXML;
    // The holder of the session this object joined.
    QPointer<bkQBPOSMasterObject> m_joined;
    bool m_lAutoReleaseQBPOSXML = true;
    bool m_lAutoConnect = false;
    bool m_lQuiet = true;
    // Responses are judged in this document, which holds the last one until
    // the next request.
    pugi::xml_document m_oXML;

private:
    void buildConnectionString(QObject* processor);
    void beginNewSession();
    void saveCopy(const QString& text, const QString& kind) const;
    // The value of a column as record text; nullopt for a value not sent.
    std::optional<std::string> recordText(const FieldSpec& spec);
    bool judgeResponse();
    void readPage();

    bool m_cleanedUp = false;
};
