#pragma once

#include <functional>

#include "bkContainerControl.h"

class QLabel;
class bkCopyButton;
class bkDisplayTextBox;
class bkGetDirButton;
class bkGetFileButton;
class bkImageControl;
class bkLabelControl;
class bkShape;
class bkTextBox;
class bkTimer;

// A filter box: the placeholder shows while the box is empty; the cross
// empties it. tmrFind (600 ms, off) is for the owner, who restarts it on
// every change and filters when it fires.
class bkClearableTextbox : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cTextBoxLabel READ cTextBoxLabel WRITE setTextBoxLabel)
public:
    explicit bkClearableTextbox(QWidget* parent = nullptr);
    Q_INVOKABLE void clearTextBox();
    // Every change of the text restarts tmrFind; when it fires it switches
    // itself off and hands the text, as filters take it, to apply (at the
    // event loop's boundary, in the context's lifetime).
    void filterWhenSettled(QObject* context, std::function<void(const QString&)> apply, const char* origin);
    QString cTextBoxLabel() const { return m_cTextBoxLabel; }
    void setTextBoxLabel(const QString& text);

    bkShape* shpBackground;
    bkTextBox* txtFind;
    bkImageControl* imgX;
    bkTimer* tmrFind;
    bkLabelControl* lblTextBox;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showPlaceholder();
    void placeMembers();
    QString m_cTextBoxLabel;
};

// A text box whose label stands inside it while it is empty; with a value
// the label goes and its text becomes the box's tool tip.
class bkTextBoxSelfLabeling : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString cControlSource MEMBER m_cControlSource)
    Q_PROPERTY(QString cLabelCaption MEMBER m_cLabelCaption)
public:
    explicit bkTextBoxSelfLabeling(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    Q_INVOKABLE void refreshLabel();

    bkTextBox* txtSelfLabeling;
    bkLabelControl* lblSelfLabeling;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QString m_cControlSource;
    QString m_cLabelCaption;
};

// A display box with a copy button: the trimmed text goes to the clipboard
// and "Copied to clipboard" shows for 1.5 seconds or until a key or click.
class bkDisplayTextBoxWithCopyButton : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkDisplayTextBoxWithCopyButton(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void showCopiedMsg();

    bkDisplayTextBox* txtDisplay;
    bkCopyButton* cmdCopy;
    bkShape* shpBackground;
    bkLabelControl* lblMessage;
};

// A folder box with its picker; a folder left without a final separator
// gets one.
class bkGetDir : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkGetDir(QWidget* parent = nullptr);
    static QString withSeparator(const QString& folder);

    bkTextBox* txtGetDir;
    bkGetDirButton* cmdGetDir;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class bkGetFile : public bkContainerControl {
    Q_OBJECT
public:
    explicit bkGetFile(QWidget* parent = nullptr);

    bkTextBox* txtGetFile;
    bkGetFileButton* cmdGetFile;
};

class bkGetPictureFile : public bkGetFile {
    Q_OBJECT
public:
    explicit bkGetPictureFile(QWidget* parent = nullptr);
};
