#pragma once

#include "bkCommandButton.h"

// "..." beside a box: what the subclass's dialog picks goes into cTarget,
// a property of the host form ("cFolder") or of a control on it
// ("txtGetDir.value"). A cancelled dialog stores an empty text.
class bkGetButton : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cTarget MEMBER m_cTarget)
    Q_PROPERTY(QString cText MEMBER m_cText)
    Q_PROPERTY(QString cCaption MEMBER m_cCaption)
public:
    explicit bkGetButton(QWidget* parent = nullptr);

protected:
    // An empty prompt becomes the default given; an empty title the host's.
    void defaultTexts(const QString& prompt);
    void store(const QString& picked);

    QString m_cTarget;
    QString m_cText;
    QString m_cCaption;
};

class bkGetDirButton : public bkGetButton {
    Q_OBJECT
public:
    explicit bkGetDirButton(QWidget* parent = nullptr) : bkGetButton(parent) {}
    bool init(const QVariantList& values = {}) override;
    void onClick() override { getDirectory(); }
    Q_INVOKABLE virtual void getDirectory();

protected:
    // The folder dialog; empty when cancelled.
    virtual QString askDirectory();
};

class bkGetFileButton : public bkGetButton {
    Q_OBJECT
    Q_PROPERTY(QString cButtonText MEMBER m_cButtonText)
    Q_PROPERTY(QString cFileExtensions MEMBER m_cFileExtensions)
public:
    explicit bkGetFileButton(QWidget* parent = nullptr) : bkGetButton(parent) {}
    bool init(const QVariantList& values = {}) override;
    void onClick() override { getFile(); }
    Q_INVOKABLE virtual void getFile();
    // "Image files:jpg,png" or "jpg,png" as the dialog's filter.
    static QString nameFilter(const QString& extensions);

protected:
    virtual QString askFile();
    // The file dialog starting in that folder (empty: where Qt chooses).
    QString askFileIn(const QString& folder);

    QString m_cButtonText = QStringLiteral("Select");
    QString m_cFileExtensions;
};
