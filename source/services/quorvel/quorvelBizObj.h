#pragma once

#include "bkAPIBizObj.h"

// The base of the objects that talk to the Quorvel landing-page and facet
// service: script endpoints named after the resource under one base address,
// the service's user and password as the first two query parameters, and
// basic authentication for a protected development server. The settings
// live in quorvel.xml in the folder above the catalogue's folder; the two
// passwords are kept there sealed with the installation's key, and every
// copy of an address this object writes or keeps shows the password as
// asterisks. Fields are mapped through the table quorvelMap.
class quorvelBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cUser MEMBER m_cUser)
    Q_PROPERTY(QString cPass MEMBER m_cPass)
    Q_PROPERTY(QString cDevUser MEMBER m_cDevUser)
    Q_PROPERTY(QString cDevPass MEMBER m_cDevPass)
    Q_PROPERTY(QString cXMLFile MEMBER m_cXMLFile)
    Q_PROPERTY(QString cWebPK MEMBER m_cWebPK)
    Q_PROPERTY(qlonglong nWebPK MEMBER m_nWebPK)
    Q_PROPERTY(int nMaxRetries MEMBER m_nMaxRetries)
    Q_PROPERTY(bool lSavedData MEMBER m_lSavedData)
    Q_PROPERTY(bool lSaveErrors MEMBER m_lSaveErrors)

public:
    explicit quorvelBizObj(QObject* parent = nullptr);

    // The base's initialisation, the settings file, the endpoint and alias
    // defaults and the cursor.
    bool init(const QVariantList& values = {}) override;

    // Reads the settings file, or writes it with the current values when it
    // is missing. A password found in the clear is used and the file is
    // written again with it sealed.
    void loadXMLPrefs();
    void saveXMLPrefs();
    // quorvel.xml in the folder above the catalogue's folder; empty when
    // the installation names no such folder.
    static QString settingsFile();

    // Why no request can go to the service: its address (cAPIPath) is not
    // set in the settings file. Empty when it is set.
    Q_INVOKABLE QString missingSetting() const;

    // "?user=" + user + "&pass=" + password, both URL-encoded.

    QString getParms();
    // getParms() + "&limit=" + page size + "&offset=" (the offset follows per page).
    QString getQueryParms() override;
    // The address with the value of its pass parameter as asterisks.
    static QString maskPass(const QString& url);

    int query() override { return query(false); }
    Q_INVOKABLE int query(bool additive);
    Q_INVOKABLE bool save(const bk::RecordPtr& given = nullptr);
    bool delete_() override { return deleteRecord(nullptr); }
    Q_INVOKABLE bool deleteRecord(const bk::RecordPtr& given);

    // An object holding rows and no name answers its rows.
    bk::Value deserialize(std::string_view text);
    // Sets lSavedData, lSaveErrors and, from the first error, cErrorText.
    bool success(const bk::Value& parsed);

    bk::RecordPtr remapToREST(const bk::RecordPtr& local) override;
    bk::RecordPtr remapToWX(const bk::RecordPtr& remote) override;

    virtual void postDeleteHook(const bk::RecordPtr& deleted) {}

    QString m_cUser;
    QString m_cPass;
    QString m_cDevUser;
    QString m_cDevPass;
    QString m_cXMLFile;
    QString m_cWebPK = QStringLiteral("webPK");
    qlonglong m_nWebPK = 0;
    int m_nMaxRetries = 2;
    bool m_lSavedData = false;
    bool m_lSaveErrors = false;

protected:
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;
    // "quorvel" + cResource + ending.
    QString logName(const QString& ending) const;
    // One GET of the address; basic authentication when asked and set.
    std::string get(const QString& url, bool basicAuth);
    // Refuses a request the settings leave without an address: cErrorText
    // says why, and nothing is sent. True when refused.
    bool refuseWithoutAddress();
    // Whether the class keeps a cursor of service rows.

    virtual bool hasCursor() const { return true; }
};
