#pragma once

#include "bkBizObj.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

namespace bk {
class QbRequestProcessor;
class QbProcessorError;
}

// One QuickBooks desktop list or transaction type spoken to in qbXML through
// the request processor. Rows read from QuickBooks live in the business
// object's cursor; the field specs give both the columns and the element
// order of add and modify requests. Every connected object shares the one
// SDK session held in oQBXML (bkQBXMasterObject) and counts itself in.
class bkQuickBooksXML : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cXMLName MEMBER m_cXMLName)
    Q_PROPERTY(QString cObjectType MEMBER m_cObjectType)
    Q_PROPERTY(QStringList aCustomFields MEMBER m_aCustomFields)
    Q_PROPERTY(QString cListDataExtType MEMBER m_cListDataExtType)
    Q_PROPERTY(QString cIDSearchExpression MEMBER m_cIDSearchExpression)
    Q_PROPERTY(bool lGetRecordXML MEMBER m_lGetRecordXML)
    Q_PROPERTY(bool lUseIterator MEMBER m_lUseIterator)
    Q_PROPERTY(int nMaxReturned MEMBER m_nMaxReturned)
    Q_PROPERTY(bool lIncludeInactive MEMBER m_lIncludeInactive)
    Q_PROPERTY(bool lIncludeCustomFields READ lIncludeCustomFields WRITE setIncludeCustomFields)
    Q_PROPERTY(bool lIncludeRetElementList MEMBER m_lIncludeRetElementList)
    Q_PROPERTY(QDateTime tFromModifiedDate READ tFromModifiedDate WRITE setFromModifiedDate)
    Q_PROPERTY(QDateTime tToModifiedDate READ tToModifiedDate WRITE setToModifiedDate)
    Q_PROPERTY(bool lContinueIteration MEMBER m_lContinueIteration)
    Q_PROPERTY(QString cIteratorID MEMBER m_cIteratorID)
    Q_PROPERTY(QString cRequestID MEMBER m_cRequestID)
    Q_PROPERTY(QString cXMLTranType MEMBER m_cXMLTranType)
    Q_PROPERTY(QString cXMLRequest MEMBER m_cXMLRequest)
    Q_PROPERTY(QString cResponseXML MEMBER m_cResponseXML)
    Q_PROPERTY(QString cID MEMBER m_cID)
    Q_PROPERTY(QString cEditSequence MEMBER m_cEditSequence)
    Q_PROPERTY(bool lErrorOccurred MEMBER m_lErrorOccurred)
    Q_PROPERTY(QString cXMLRequestTemplate MEMBER m_cXMLRequestTemplate)
    Q_PROPERTY(QString cAppID MEMBER m_cAppID)
    Q_PROPERTY(QString cAppName MEMBER m_cAppName)
    Q_PROPERTY(QString cQBCompanyFile MEMBER m_cQBCompanyFile)
    Q_PROPERTY(QString cTicket MEMBER m_cTicket)
    Q_PROPERTY(QObject* oQBXML READ oQBXML)
    Q_PROPERTY(bool lConnected MEMBER m_lConnected)
    Q_PROPERTY(bool lAutoReleaseQBXML MEMBER m_lAutoReleaseQBXML)
    Q_PROPERTY(bool lAutoConnect MEMBER m_lAutoConnect)
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)

public:
    static constexpr const char* kNoCompanyFile = "No QuickBooks company file is configured.";
    static constexpr const char* kBeginSessionFailed = "Unable to begin session with QuickBooks.";

    explicit bkQuickBooksXML(QObject* parent = nullptr);
    ~bkQuickBooksXML() override;

    // values[0]: connect manually (no connect here even with lAutoConnect);
    // values[1]: the id of a data session to join.
    bool init(const QVariantList& values = {}) override;
    // The profile's qbXML version into the envelope, then the field specs.
    virtual bool setAllProperties();

    // ---- field specs ----
    // Classes override the one-text form to hand in their own spec texts.
    bool setupFieldArray(const QString& specs = {}) override;
    // Custom fields are taken only while lIncludeCustomFields is on.
    bool setupFieldArray(const QString& specs, const QString& customSpecs);
    QStringList aCustomFields() const { return m_aCustomFields; }
    // Field-spec columns, then one column per custom field.
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    void addTags() override;

    // ---- session ----
    bool connect();
    QObject* oQBXML() const;

    // ---- requests ----
    // Appends one request of the type ("Query", "Save" or "Del", any case)
    // to the message set of the document, loading the envelope into an
    // empty document first. Answers the request element.
    pugi::xml_node getXMLRequest(const QString& type, pugi::xml_document& document);
    // The record element of the current row, appended to the parent.
    virtual pugi::xml_node getRecordXML(pugi::xml_node parent);
    // Sends cXMLRequest and judges the answer.
    virtual bool processRequest();
    // The document's text as it is sent.
    static QString documentText(const pugi::xml_document& document);

    int query() override;
    // While a page of an answer is read, a row is appended and written with
    // the steps of the business object's insert, without the two records of
    // the row it builds there only to drop them. Final, as beforeSetRecord
    // is: a row of a page may instead go into the cursor whole
    // (appendReadRow), which must give what this insert gives.
    bk::RecordPtr insert(const bk::RecordPtr& record) final;
    bool save(const QString& request = {});
    using bkRecordInterface::delete_;
    bool delete_() override { return deleteRecord(); }
    bool deleteRecord(const QString& request = {});
    bool saveCustomFields();
    bool saveCustomField(const QString& fieldName);
    QString getListID(const QString& search);
    void fillCustomField(const pugi::xml_node& dataExtRet);

    // ---- flags with side effects ----
    bool lIncludeCustomFields() const { return m_lIncludeCustomFields; }
    void setIncludeCustomFields(bool on);
    QDateTime tFromModifiedDate() const;
    void setFromModifiedDate(const QDateTime& t);
    QDateTime tToModifiedDate() const;
    void setToModifiedDate(const QDateTime& t);
    void setFromModifiedDate(bk::DateTime t) { m_tFrom = t; }
    void setToModifiedDate(bk::DateTime t) { m_tTo = t; }

    // A date-time as qbXML writes it in a modified-date filter: local time
    // with the local offset in hours and minutes.
    static QString modifiedDateText(bk::DateTime t);

    // Plain accessors for callers in C++.
    QString cXMLName() const { return m_cXMLName; }
    QString cXMLRequest() const { return m_cXMLRequest; }
    void setCXMLRequest(const QString& r) { m_cXMLRequest = r; }
    QString cResponseXML() const { return m_cResponseXML; }
    QString cID() const { return m_cID; }
    QString cEditSequence() const { return m_cEditSequence; }
    QString cRequestID() const { return m_cRequestID; }
    QString cXMLTranType() const { return m_cXMLTranType; }
    QString cTicket() const { return m_cTicket; }
    bool lConnected() const { return m_lConnected; }

protected:
    virtual bool preSaveHook() { return true; }
    void beforeSetRecord(const bk::RecordPtr&) final {}
    // While a page is read, where the steps of insert have nothing between
    // them that could see the row half written: no field defaults, no blank
    // stripping, nobody told of the count or the pointer, and a writable
    // cursor that commits nothing on an append.
    bool appendsReadRows(const bk::Cursor& c) override;
    // The steps of insert, the row's values going in with it.
    void appendReadRow(bk::Cursor& c, std::vector<bk::Value>&& row) override;
    virtual bool postSaveHook() { return true; }
    // Ends this object's part in the shared session and closes its cursor.
    void cleanup() override;

    std::optional<bk::DateTime> ctot(const std::string& text) override;
    std::optional<std::string> ttoc(bk::DateTime t) override;

    // The value of a column as request text; nullopt for a value not sent.
    std::optional<std::string> valueText(const FieldSpec& spec);
    // Sends the text to the processor with the COM-exception rule: a raised
    // error is recorded and answers false. Both copies are saved.
    bool submit();
    // Judges cResponseXML; the base rule plus the warning rule.
    bool judgeResponse();
    void recordProcessorError(const bk::QbProcessorError& e, const QString& method);
    void saveCopy(const QString& text, const QString& kind) const;
    QString newRequestID();
    // The application's configured company file, else the one the user picks
    // in an interactive run (empty after Cancel); none when neither is to be
    // had, so that no dialog waits in an unattended run.
    std::optional<QString> getCompanyFile();

    QString m_cXMLName;
    QString m_cObjectType = QStringLiteral("List");
    QStringList m_aCustomFields{QString()};
    QString m_cListDataExtType;
    QString m_cIDSearchExpression;
    bool m_lGetRecordXML = false;
    bool m_lUseIterator = false;
    int m_nMaxReturned = 200;
    bool m_lIncludeInactive = true;
    bool m_lIncludeCustomFields = true;
    bool m_lIncludeRetElementList = false;
    bk::DateTime m_tFrom;
    bk::DateTime m_tTo;
    bool m_lContinueIteration = false;
    QString m_cIteratorID;
    QString m_cRequestID;
    QString m_cXMLTranType;
    QString m_cXMLRequest;
    QString m_cResponseXML;
    QString m_cID;
    QString m_cEditSequence;
    bool m_lErrorOccurred = false;
    QString m_cXMLRequestTemplate;
    QString m_cAppID;
    QString m_cAppName;
    QString m_cQBCompanyFile;
    QString m_cTicket;
    QPointer<bk::QbRequestProcessor> m_oQBXML;
    bool m_lConnected = false;
    bool m_lAutoReleaseQBXML = true;
    bool m_lAutoConnect = false;
    bool m_lQuiet = true;
    // Responses are judged in this document, emptied after each one (a
    // query's page after it is read).
    pugi::xml_document m_oXML;

private:
    bool connectNewSession();
    void beginSession(bk::QbRequestProcessor& processor);
    bool readPage(bool componentParser);
    // Moves the judged tree of the answer in m_cResponseXML into `into`
    // where m_oXML holds it and, for the component parser, it is the tree
    // that parser's reading gives; false (and m_oXML emptied) otherwise.
    bool takeJudgedAnswer(bool componentParser, pugi::xml_document& into);
    bool m_keepAnswer = false;
    bool m_answerKept = false;
    bool m_answerServesComponent = false;
    QString m_answerText;
    void componentParserLog(const QString& line) const;

    bool m_cleanedUp = false;
    bool m_parserLog = false;
    bool m_readingPage = false;
};
