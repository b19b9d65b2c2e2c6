#pragma once

#include "bkAPIBizObj.h"

#include <QString>
#include <QStringList>

class bkState;

// The AcuSport records: fields and names from the field-map table acuMap
// (service columns "acu..."), answers and files in XML. Besides the record
// side it reads the supplier's XML feed from an FTP folder: the files of the
// folder (or of one date) are fetched, optionally re-cut into blocks of
// records, and filled into the cursor.
//
// The FTP server, account and password are drop-ship settings of the
// installation (cAcuFTPServer, cAcuFTPUsername, cAcuFTPPassword); downloads
// land in "download" below the application home.
class acuFTPBizObj : public bkAPIBizObj {
    Q_OBJECT
    Q_PROPERTY(QString cFolder MEMBER m_cFolder)
    Q_PROPERTY(QString cFilenamePrefix MEMBER m_cFilenamePrefix)
    Q_PROPERTY(QString cDownloadFolder MEMBER m_cDownloadFolder)
    Q_PROPERTY(int nCurrentFile MEMBER m_nCurrentFile)
    Q_PROPERTY(bool lAssembleSetByDate MEMBER m_lAssembleSetByDate)
    Q_PROPERTY(QString cFileDateString MEMBER m_cFileDateString)
    Q_PROPERTY(bool lDeleteFileSet MEMBER m_lDeleteFileSet)
    Q_PROPERTY(bool lChunkCollection MEMBER m_lChunkCollection)
    Q_PROPERTY(int nRecordChunkSize MEMBER m_nRecordChunkSize)
    Q_PROPERTY(QString cChunkTag MEMBER m_cChunkTag)
    Q_PROPERTY(QString cChunkChildTag MEMBER m_cChunkChildTag)

public:
    explicit acuFTPBizObj(QObject* parent = nullptr);

    // The FTP settings, the map, the cursor.
    bool init(const QVariantList& values = {}) override;
    void addTags() override;

    int query() override { return query(false); }
    // Fetches the feed's files and fills the cursor; the number of rows.
    Q_INVOKABLE int query(bool additive);
    // One XML text per fetched file, or per block when re-cut.
    QStringList getFileCollection();
    // The text of the next file to fetch; empty when there is none.
    QString getNextFTPFile();
    void refreshFTPDir();
    bool deleteFileSet();
    QStringList chunkCollection(const QStringList& texts);
    virtual bk::Value preFillHook(const bk::Value& records) { return records; }
    // The base login, then the folder cFolder.
    bool ftpLogin();

    // The listed names, one per row (the first of its columns).
    const QStringList& aFTPFiles() const { return m_aFTPFiles; }
    // The folder downloads land in.
    QString downloadFolder() const;

    QString m_cFolder = QStringLiteral("Output");
    QString m_cFilenamePrefix;
    QString m_cDownloadFolder = QStringLiteral("download");
    int m_nCurrentFile = 1;
    bool m_lAssembleSetByDate = false;
    QString m_cFileDateString;
    bool m_lDeleteFileSet = false;
    bool m_lChunkCollection = false;
    int m_nRecordChunkSize = 250;
    QString m_cChunkTag;
    QString m_cChunkChildTag;

protected:
    // A new empty block; the element of a block that takes the records; the
    // element whose children are a file's records.
    virtual pugi::xml_node getChunk(pugi::xml_document& block);
    virtual pugi::xml_node getChunkRows(pugi::xml_node block);
    virtual pugi::xml_node getChunkRecordsNode(pugi::xml_document& file);

private:
    QStringList m_aFTPFiles{QString()};
};

// An AcuSport order header: the fixed defaults of a new row, the state
// lookup for the ship-to state and the order's line object.
class acuOrderHeader : public acuFTPBizObj {
    Q_OBJECT
    Q_PROPERTY(QObject* oState MEMBER m_oState)
    Q_PROPERTY(QObject* oDetail MEMBER m_oDetail)

public:
    explicit acuOrderHeader(QObject* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void addTags() override {}
    void setFieldDefaults() override;
    // The outgoing ship-to state as its two-letter code.
    void postRemapToREST(const bk::RecordPtr& remote) override;
    QObject* lineObject() const { return m_oDetail; }

private:
    QObject* m_oState = nullptr;
    QObject* m_oDetail = nullptr;
};

class acuOrderDetail : public acuFTPBizObj {
    Q_OBJECT

public:
    explicit acuOrderDetail(QObject* parent = nullptr);
    void addTags() override {}
};
