#pragma once

#include "bkwModalDialog.h"

class bkCheckBox;
class bkImageControl;
class bkTextBox;

// One image file, fitted into the window with its proportions kept. A name
// that is not an existing file is refused: the picture and cImageFile stay.
class bkwImagePreview : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cImageFile READ cImageFile WRITE setCImageFile)

public:
    explicit bkwImagePreview(QWidget* parent = nullptr);
    QString cImageFile() const { return m_cImageFile; }
    void setCImageFile(const QString& file);

    bkImageControl* imgPreview;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void fit();

    QString m_cImageFile;
    QPixmap m_picture;
};

// The HTML element that embeds a YouTube video. Only web addresses (http
// or https) are taken, and the address is escaped inside its attribute:
// the code goes into published descriptions.
class bkwEmbedYouTube : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QString cEmbedCode MEMBER m_cEmbedCode)
    Q_PROPERTY(QString cErrorText MEMBER m_cErrorText)

public:
    explicit bkwEmbedYouTube(QWidget* parent = nullptr);

    // The element for the dialog's values; empty (with the reason in
    // cErrorText) when the address is not a web address.
    QString buildCode();
    void ok() override;
    void cancel() override;
    // What leaving the width or height box does.
    Q_INVOKABLE void widthLeft();
    Q_INVOKABLE void heightLeft();
    double width_() const;
    double height_() const;

    static QString numberText(double v);

    bkTextBox* txtURL;
    bkTextBox* txtWidth;
    bkTextBox* txtHeight;
    bkCheckBox* chkFullscreen;
    bkCheckBox* chkAspectRatio;

private:
    QString m_cEmbedCode;
    QString m_cErrorText;
};
