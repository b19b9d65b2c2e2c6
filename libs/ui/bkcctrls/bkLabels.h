#pragma once

#include "bkImageControl.h"
#include "bkLabelControl.h"

// At every refresh the application's caption for its field, when there is
// one; otherwise the designed caption stays.
class bkFieldCaptionLabel : public bkLabelControl {
    Q_OBJECT
    Q_PROPERTY(QString controlsource MEMBER m_controlsource)
public:
    explicit bkFieldCaptionLabel(QWidget* parent = nullptr) : bkLabelControl(parent) {}
    void refresh() override;

private:
    QString m_controlsource;
};

// Shows the trimmed address of its field; a click writes to it.
class bkEmailAddressLabel : public bkLabelControl {
    Q_OBJECT
    Q_PROPERTY(QString controlsource MEMBER m_controlsource)
public:
    explicit bkEmailAddressLabel(QWidget* parent = nullptr);
    void refresh() override;

protected:
    void onClick() override;

private:
    QString m_controlsource;
};

// A click opens its caption as a web link.
class bkHyperlinkLabel : public bkLabelControl {
    Q_OBJECT
public:
    explicit bkHyperlinkLabel(QWidget* parent = nullptr);

protected:
    void onClick() override;
};

// Its caption turned by 90 degrees, read from bottom to top.
class bkVerticalLabel : public bkLabelControl {
    Q_OBJECT
public:
    explicit bkVerticalLabel(QWidget* parent = nullptr) : bkLabelControl(parent) {}
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The help mark: visible only when cHelpURL was set before init; a click or
// a double click opens the help page.
class bkHelpButton : public bkImageControl {
    Q_OBJECT
    Q_PROPERTY(QString cHelpURL MEMBER m_cHelpURL)
public:
    explicit bkHelpButton(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    // Keeps the visibility decided at init.
    Q_INVOKABLE void refresh() {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    QString m_cHelpURL;
    bool m_shown = false;
};

// An animation of nImageCount pictures named root + two digits + extension;
// spin shows the next, from the last back to the first.
class bkSpinnerImage : public bkImageControl {
    Q_OBJECT
    Q_PROPERTY(QString cImageNameRoot MEMBER m_cImageNameRoot)
    Q_PROPERTY(int nImageCount MEMBER m_nImageCount)
    Q_PROPERTY(QString cImageExt MEMBER m_cImageExt)
    Q_PROPERTY(int nCurrentImage MEMBER m_nCurrentImage)
public:
    explicit bkSpinnerImage(QWidget* parent = nullptr) : bkImageControl(parent) {}
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void spin();
    int nCurrentImage() const { return m_nCurrentImage; }

private:
    QString m_cImageNameRoot = QStringLiteral("spinner");
    int m_nImageCount = 24;
    QString m_cImageExt = QStringLiteral(".gif");
    int m_nCurrentImage = 1;
};
