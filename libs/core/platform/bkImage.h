#pragma once

#include "bkSession.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

namespace bk {

// The application settings the image classes read; the application object
// hands them in so that a test can point them at its own folders.
struct ImageSettings {
    QString cSourceImagesFolder;          // source pictures
    QString cGlobalPath;                  // shared global folder ("imageConvert" lives there)
    QString cImageBackgroundColor = QStringLiteral("FFFFFF"); // RRGGBB

    // The folders and colour of the application services, as the factory
    // hands them to the image objects it makes.
    static ImageSettings fromServices();
};

} // namespace bk

// Scales pictures to fit a box without ever enlarging them and writes them
// as JPEG or PNG for the web store; copies source pictures under unique
// names. WEBP pictures are read and converted in process.
class bkImage : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cOutPath MEMBER cOutPath)
    Q_PROPERTY(QString cOutType READ outType WRITE setOutType)
    Q_PROPERTY(QString cOutTypeMIME READ outTypeMIME)
    Q_PROPERTY(QString cSuffix MEMBER cSuffix)
    Q_PROPERTY(bool lMaintainAspectRatio MEMBER lMaintainAspectRatio)
    Q_PROPERTY(bool lRemoveSpacesFromName MEMBER lRemoveSpacesFromName)
    Q_PROPERTY(int nMaxWidth READ maxWidth WRITE setMaxWidth)
    Q_PROPERTY(int nMaxHeight READ maxHeight WRITE setMaxHeight)
    Q_PROPERTY(double nRatio READ ratio)
    Q_PROPERTY(int nRed MEMBER nRed)
    Q_PROPERTY(int nGreen MEMBER nGreen)
    Q_PROPERTY(int nBlue MEMBER nBlue)
public:
    explicit bkImage(bk::ImageSettings settings = {}, QObject* parent = nullptr);

    // Full path of the written file; empty when nothing was written. The
    // force flag is kept for the callers: the output is always written anew.
    Q_INVOKABLE virtual QString resize(const QString& inputFile, const QString& outputName = {}, bool force = false);
    // Where resize writes; subclasses change the naming here.
    Q_INVOKABLE virtual QString getOutFile(const QString& inputFile, const QString& outputName = {}) const;

    // The picture's size scaled into the box.
    QSize scaledSize(const QSize& picture) const;
    int getNewWidth(const QImage& picture) const { return scaledSize(picture.size()).width(); }
    int getNewHeight(const QImage& picture) const { return scaledSize(picture.size()).height(); }

    // The file name (without folder) of the copy in the source images folder;
    // empty on failure.
    Q_INVOKABLE QString copySourceImage(const QString& file, const QString& newName = {});
    // The JPG in the "imageConvert" folder of the global path; empty on failure.
    Q_INVOKABLE QString convertWEBPtoJPG(const QString& webpFile);

    Q_INVOKABLE void getBackGroundColor();
    void setRatio();

    QString outType() const { return m_outType; }
    // Only "jpg" and "png", in any case; anything else keeps the old value.
    void setOutType(const QString& type);
    QString outTypeMIME() const { return m_outTypeMIME; }
    int maxWidth() const { return m_maxWidth; }
    int maxHeight() const { return m_maxHeight; }
    void setMaxWidth(int w);
    void setMaxHeight(int h);
    double ratio() const { return m_ratio; }

    const bk::ImageSettings& settings() const { return m_settings; }
    void setSettings(const bk::ImageSettings& s) { m_settings = s; }

    QString cOutPath;
    QString cSuffix;
    bool lMaintainAspectRatio = true;
    bool lRemoveSpacesFromName = true;
    // copySourceImage is handed the caller's scratch files, deleted once
    // copied: the stored picture may share their data instead of copying it.
    bool lScratchSources = false;
    int nRed = 255;
    int nGreen = 255;
    int nBlue = 255;

signals:
    void sysLogMessage(const QString& text);

protected:
    struct SkipColorSetup {};
    bkImage(bk::ImageSettings settings, SkipColorSetup, QObject* parent);

    QColor backgroundColor() const;
    const char* encoderFormat() const;
    // The picture drawn scaled onto a canvas of the background colour; alpha
    // is flattened onto it.
    QImage compose(const QImage& picture, const QSize& canvas, const QRect& target) const;

private:
    bk::ImageSettings m_settings;
    QString m_outType = QStringLiteral("jpg");
    QString m_outTypeMIME = QStringLiteral("image/jpeg");
    int m_maxWidth = 800;
    int m_maxHeight = 600;
    double m_ratio = 800.0 / 600.0;
};
