#pragma once

#include "Names.h"
#include "bkBizObj.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class bkHTTP;
class bkFTP;
class bkDataMapper;
class bkXMLSerializer;
class bkwJSONSerializer;

// The base of every object that talks to a remote web API: the remote
// resource's records live in the business object's cursor, so callers move
// through them like through a table. It supplies what every API family
// shares (query parameters, JSON and XML bodies with non-ASCII escaping,
// field mapping, filling the cursor, date conversion, request logs, FTP and
// HTTP downloads, members configured for the body format) and has no
// request loop of its own: each family writes its query, save and delete.
class bkAPIBizObj : public bkBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cAPIPath READ cAPIPath WRITE setCAPIPath)
    Q_PROPERTY(QString cEndPoint READ cEndPoint WRITE setCEndPoint)
    Q_PROPERTY(QString cResource MEMBER m_cResource)
    Q_PROPERTY(QString cPlatform MEMBER m_cPlatform)
    Q_PROPERTY(QString cMapAlias MEMBER m_cMapAlias)
    Q_PROPERTY(QString cMapPrefix MEMBER m_cMapPrefix)
    Q_PROPERTY(bool lUseDataMap MEMBER m_lUseDataMap)
    Q_PROPERTY(QString cDataMapClassKey MEMBER m_cDataMapClassKey)
    Q_PROPERTY(QString cParseSubNodes MEMBER m_cParseSubNodes)
    Q_PROPERTY(bool lMapNullValues MEMBER m_lMapNullValues)
    Q_PROPERTY(QString cXMLTag MEMBER m_cXMLTag)
    Q_PROPERTY(bool lEscapeOnSerialize MEMBER m_lEscapeOnSerialize)
    Q_PROPERTY(bool lSerializeAsArray MEMBER m_lSerializeAsArray)
    Q_PROPERTY(QStringList aParms MEMBER m_aParms)
    Q_PROPERTY(int nIterations MEMBER m_nIterations)
    Q_PROPERTY(int nIterationBlockSize MEMBER m_nIterationBlockSize)
    Q_PROPERTY(int nMaxQueryIterations MEMBER m_nMaxQueryIterations)
    Q_PROPERTY(bool lIterateQueries MEMBER m_lIterateQueries)
    Q_PROPERTY(int nRetryCount MEMBER m_nRetryCount)
    Q_PROPERTY(int nHTTPTimeout MEMBER m_nHTTPTimeout)
    Q_PROPERTY(QString cAuthHeader MEMBER m_cAuthHeader)
    Q_PROPERTY(QString cRequest MEMBER m_cRequest)
    Q_PROPERTY(QString cRequestPreload MEMBER m_cRequestPreload)
    Q_PROPERTY(QString cRequestURL MEMBER m_cRequestURL)
    Q_PROPERTY(QString cResponse MEMBER m_cResponse)
    Q_PROPERTY(QString cVerb MEMBER m_cVerb)
    Q_PROPERTY(bool lRequestFailed MEMBER m_lRequestFailed)
    Q_PROPERTY(bool lDeleteNotFound MEMBER m_lDeleteNotFound)
    Q_PROPERTY(bool lCanAdd MEMBER m_lCanAdd)
    Q_PROPERTY(bool lCanUpdate MEMBER m_lCanUpdate)
    Q_PROPERTY(bool lCanDelete MEMBER m_lCanDelete)
    Q_PROPERTY(QString cServer MEMBER m_cServer)
    Q_PROPERTY(QString cUsername MEMBER m_cUsername)
    Q_PROPERTY(QString cPassword MEMBER m_cPassword)
    Q_PROPERTY(bool lFTPLoggedIn READ lFTPLoggedIn)

public:
    // One row of the family's field-map table, text trimmed.
    struct MapRow {
        std::string resource;
        std::string wxField;
        std::string wxType;
        std::string apiField;
        std::string apiType;
        std::string length;
        bool booleanNot = false;
        bool readOnly = false;
    };

    explicit bkAPIBizObj(QObject* parent = nullptr);
    ~bkAPIBizObj() override;

    // The session start and load, then addParms.
    bool init(const QVariantList& values = {}) override;
    // Opens the field-map table unless the data mapper maps the records.
    void load() override;

    QString cAPIPath() const { return m_cAPIPath; }
    // Also splits the URL into oURL.
    void setCAPIPath(const QString& path);
    bk::RecordPtr oURL() const { return m_oURL; }
    // The host of oURL and its port (443 unless the address names one).
    QString apiHost(int& port) const;
    virtual QString cEndPoint() const { return m_cEndPoint; }
    void setCEndPoint(const QString& e) { m_cEndPoint = e; }

    // ---- query parameters ----
    // Replaces the parameter of the same name (the text up to and with "="),
    // else adds one; a fresh list's single empty element is used first.
    void addParm(const QString& parm);
    void removeParm(const QString& name);
    void clearParms();
    // Empty for an empty list, else "?" and the parameters joined by "&"
    // with their placeholders rendered.
    virtual QString getQueryParms();
    static QString parseParm(const QString& name, const QString& query);
    // A placeholder is the text between exactly two at signs; only the page
    // size and the request counter can be named, as plain decimal text.
    QString renderPlaceholder(const QString& parm) const;

    // ---- bodies ----
    std::string serialize(const bk::Value& record);
    std::string escape(std::string_view text) const;
    bk::Value deserialize(std::string_view text);
    // Null for empty text and for text without "{".
    bk::Value deserializeJSON(std::string_view text);
    // Null for empty text and for text that does not begin "<?xml".
    bk::Value deserializeXML(std::string_view text, std::string_view tag);
    static std::string formatJSON(std::string_view text);
    static void stripNulls(const bk::RecordPtr& record);

    // ---- mapping ----
    virtual bk::RecordPtr remapToREST(const bk::RecordPtr& local);
    virtual bk::RecordPtr remapToWX(const bk::RecordPtr& remote);
    bk::RecordPtr remapOut(const bk::RecordPtr& local, bool noBlanks = false);
    bk::RecordPtr remapIn(const bk::RecordPtr& remote);
    // The map row whose API name, or else whose local name, is the field.
    bk::RecordPtr getFieldMap(const QString& field);
    QString getWXField(const QString& apiName);
    QString getFields(const QString& delimiter = QStringLiteral(",")) override;
    const std::vector<MapRow>& mapRows() const { return m_map; }

    // ---- filling ----
    void fillFromCollection(const bk::Value& payload);
    // One item of an answer's list (or the answer itself): its data node
    // through fillHook, then fillRecord.
    void fillItem(const bk::Value& item);
    virtual bk::Value getDataNode(const bk::Value& item) { return item; }
    virtual bk::Value getDataObject(const bk::Value& answer) { return answer; }

    // ---- dates ----
    // Output "T", "D", "RFC-2822", "XML" or "YYYY-MM-DD"; any other type
    // leaves the value unchanged. Text is read through bkDate (ISO with "Z"
    // or an offset, RFC 2822, "Jan 5, 2015") and shifted into local time
    // unless offsets are ignored, when the time stands as written.
    bk::Value transformDate(const bk::Value& value, const QString& outType, bool ignoreOffsets = false);
    void transformDates(const bk::RecordPtr& record);

    // ---- logs ----
    void saveJSON(const QString& text, const QString& fileName);
    // cResponse from the bytes of an answer, as QString::fromUtf8 reads
    // them; a well-formed answer is decoded into the room of the last one.
    void setResponse(std::string_view reply);
    // The XML folder with the file name.
    QString logPath(const QString& fileName) const;

    // ---- FTP and HTTP downloads ----
    bool ftpLogin();
    void ftpLogout();
    bool ftpSetFolder(const QString& folder);
    bool ftpDelete(const QString& remoteFile);
    bool ftpDownload(const QString& remoteFile, const QString& localFile);
    bool ftpIsFile(const QString& name);
    // Tests the open connection and logs in again after a dropped session.
    bool lFTPLoggedIn();
    // With a client of its own: a download from a content host never
    // carries the API's headers.
    bool httpDownload(const QString& url, const QString& localFile);

    // ---- members ----
    bkHTTP* getHTTP();
    bkwJSONSerializer* getJSON();
    bkXMLSerializer* getXML();
    bkFTP* getFTP();
    bkDataMapper* getDataMap();

    // ---- hooks ----
    virtual void addParms() {}
    virtual bool fillHook(const bk::Value& node) { return true; }
    virtual void postQueryHook(const bk::Value& data) {}
    virtual void preSaveHook(const bk::RecordPtr& remote) {}
    virtual void postSaveHook(const bk::RecordPtr& local) {}
    virtual void postRemapToREST(const bk::RecordPtr& remote) {}
    virtual void updateLimit(bkHTTP* http) {}

    // Public state read back by the engines and the tests.
    QString m_cResource;
    QString m_cPlatform;
    QString m_cMapAlias;
    QString m_cMapPrefix;
    bool m_lUseDataMap = false;
    QString m_cDataMapClassKey = QStringLiteral("dataMap");
    QString m_cParseSubNodes;
    bool m_lMapNullValues = true;
    QString m_cXMLTag;
    bool m_lEscapeOnSerialize = true;
    bool m_lSerializeAsArray = false;
    QStringList m_aParms{QString()};
    int m_nIterations = 0;
    int m_nIterationBlockSize = 100;
    int m_nMaxQueryIterations = 1000;
    bool m_lIterateQueries = true;
    int m_nRetryCount = 0;
    int m_nHTTPTimeout = 30;
    QString m_cAuthHeader;
    QString m_cRequest;
    QString m_cRequestPreload;
    QString m_cRequestURL;
    QString m_cResponse;
    QString m_cVerb;
    bool m_lRequestFailed = false;
    bool m_lDeleteNotFound = false;
    bool m_lCanAdd = true;
    bool m_lCanUpdate = true;
    bool m_lCanDelete = true;
    QString m_cServer;
    QString m_cUsername;
    QString m_cPassword;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    void cleanup() override;

    // One line to the application log through the host.
    void traceText(const QString& text, bool verbose = false) const;
    // The value as the field type letter wants it (wire texts to numbers,
    // logicals and dates; numbers to text).
    bk::Value castTo(const bk::Value& value, char type);
    // Appends the record as a row without counting the cursor again: a page
    // of an answer is counted once when it is in.
    bk::RecordPtr appendUncounted(const bk::RecordPtr& record);
    // An answer value under the row, negated or cast for the cursor.
    bk::Value localValue(const MapRow& row, const bk::Value& value);
    // One record of an answer into the cursor, after fillHook: by default
    // insert(remapToWX(remote)).
    virtual void fillRecord(const bk::RecordPtr& remote);
    // Finds the map row of each member of a record read in, remembered by
    // place (see placedRow); true when the local names of all its members'
    // rows differ from one another.
    bool placeRows(const bk::Record& remote);
    // The map row of the member at a place of the record last given to
    // placeRows; null: the member is not mapped.
    const MapRow* placedRow(std::size_t place) const;
    static const std::string& localName(const MapRow& row) { return row.wxField.empty() ? row.apiField : row.wxField; }
    // The local record to a remote one by the field-map table, without hooks.
    bk::RecordPtr mapByTable(const bk::RecordPtr& local);
    // The map row of a name: by API name, else by local name.
    const MapRow* findRow(std::string_view name, bool apiOnly = false) const;

    QString m_cAPIPath;
    QString m_cEndPoint;
    bk::RecordPtr m_oURL;
    bool m_ftpOpen = false;

private:
    std::vector<MapRow> m_map;
    // The first row of each API and local name, in any case.
    std::unordered_map<std::string, std::size_t, bk::INameHash, bk::INameEqual> m_byApiField, m_byWxField;
    // The rows of the members of the last record read in, by position: the
    // records of a list are mostly alike, and a name that is the same as
    // the one before at its place needs no search.
    struct LastRow {
        bool known = false;
        std::string name;
        const MapRow* row = nullptr;
    };
    std::vector<LastRow> m_lastRows;
    // The local names of the first m_lastRowsChecked places all differ.
    bool m_lastRowsDistinct = false;
    std::size_t m_lastRowsChecked = 0;
};
