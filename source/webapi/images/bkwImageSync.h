#pragma once

#include "Record.h"
#include "bkSession.h"

#include <QPointer>
#include <QString>

class bkRecordInterface;
class bkwImage;

// Turns the catalogue's source pictures into the files a web store receives:
// for the record oLocal stands on it resizes the record's picture (or, for
// products and families, every photo row) into the resized-images folder
// under a name made from the record, writes the name and change flag back
// into the record and answers whether there is something to send. It sends
// nothing itself: each web store's upload class derives from it.
class bkwImageSync : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QObject* oLocal READ localObject WRITE setLocalObject)
    Q_PROPERTY(QObject* oWeb READ webObject WRITE setWebObject)
    Q_PROPERTY(QString cAltName MEMBER cAltName)
    Q_PROPERTY(QString cAltText MEMBER cAltText)
    Q_PROPERTY(QString cLastSKUImageSource MEMBER cLastSKUImageSource)
    Q_PROPERTY(QString cSourceFolder MEMBER cSourceFolder)
    Q_PROPERTY(QString cSizedFolder MEMBER cSizedFolder)
    Q_PROPERTY(bool lConnected MEMBER lConnected)
    Q_PROPERTY(bool lIgnoreConnected MEMBER lIgnoreConnected)
    Q_PROPERTY(bool lSyncForce MEMBER lSyncForce)
    Q_PROPERTY(bool lError MEMBER lError)
    Q_PROPERTY(QString cErrorText MEMBER cErrorText)

public:
    explicit bkwImageSync(QObject* parent = nullptr);

    // The image member on the resized-images folder with the application's
    // standard-ratio switch and background colour; the two folders.
    bool init(const QVariantList& values = {}) override;

    Q_INVOKABLE virtual bool connect();
    // Prepares (and in upload classes sends) the images of oLocal's record.
    Q_INVOKABLE bool sync();

    // One legacy size family of a product or family ("photo", ...).
    Q_INVOKABLE virtual bool syncProduct(const QString& sizeName = {});
    Q_INVOKABLE virtual bool syncCategory();
    Q_INVOKABLE virtual bool syncSubcategory();
    Q_INVOKABLE virtual bool syncOEM();
    // True only when a file was resized by this call.
    Q_INVOKABLE virtual bool syncSKU();
    // The photo row the table object stands on; true when it has a resized
    // file name afterwards.
    virtual bool syncAlt(bkRecordInterface* photo);

    // The file-safe base name of product and family images; without a record
    // oLocal's current one.
    Q_INVOKABLE QString getProductImageName(const bk::RecordPtr& record = nullptr);

    bkwImage* image();
    // A setting of the web-store profile: the profile's own, else the host's.
    static QVariant webSetting(const char* name, const QVariant& fallback = {});

    // The caller's objects, only referred to: a record table or web object
    // that goes first leaves null here, not a dangling reference.
    QPointer<QObject> oLocal;
    QPointer<QObject> oWeb;
    QObject* localObject() const { return oLocal.data(); }
    void setLocalObject(QObject* o) { oLocal = o; }
    QObject* webObject() const { return oWeb.data(); }
    void setWebObject(QObject* o) { oWeb = o; }
    QString cAltName = QStringLiteral("alt");
    QString cAltText;
    QString cLastSKUImageSource;
    QString cSourceFolder;
    QString cSizedFolder;
    bool lConnected = false;
    bool lIgnoreConnected = false;
    bool lSyncForce = false;
    bool lError = false;
    QString cErrorText;

signals:
    void progressStatus(const QString& text);

protected:
    // The photo table selects the rows of the parent that oLocal is.
    void afterGetObjectRef(const QString& keyLower, QObject* member) override;

    // What one kind of single picture is made of.
    struct Kind {
        const char* source;
        const char* name;
        const char* changed;
        QString sizeWidth;  // settings of the size pair
        QString sizeHeight;
        int defaultWidth;
        int defaultHeight;
        QString type;
        QString base;
        bool member = false; // a family member: remote images and the shared-source rule
    };
    // Answers whether a file was resized.
    bool prepare(const Kind& kind);
    // The resized file's name (no folder); empty when the resize failed.
    QString resize(const QString& source, const QString& base, const QString& type, const QString& widthSetting,
                   const QString& heightSetting, int defaultWidth, int defaultHeight);

    bkRecordInterface* local() const;
    QString localText(const char* field) const;
    bool localFlag(const char* field) const;
    void setLocal(const char* field, const bk::Value& value);
    // A category's, subcategory's or brand's base name: its whole name and
    // its key, so two records never share one resized file.
    QString recordBaseName() const;

    static QString text(const bk::Value& v);
    static QString withSlash(QString folder);
    void trace(const QString& text) const;
};
