#pragma once

#include "bkCommandButton.h"
#include "bkContainerControl.h"

#include <functional>

class bkEditBox;
class bkHTMLClearFormatting;
class bkHTMLPastePlain;
class bkLabelControl;
class bkPage;
class bkPageFrame;
class bkwHtmlEditControl;
class bkwTextTemplateComboBox;

// The template row: a choice of the host's description templates and the
// button that puts the chosen one in at the editor's caret.
class ctrInsertFromTemplate : public bkContainerControl {
    Q_OBJECT
public:
    explicit ctrInsertFromTemplate(QWidget* parent = nullptr);
    // The editor that holds the row does the insert.
    Q_INVOKABLE void insertFromTemplate();

    bkLabelControl* lblTextFromTemplate;
    bkwTextTemplateComboBox* cboTextTemplate;
    bkCommandButton* cmdInsertFromTemplate;
};

// Shows the named field of the host's record with every template link
// merged, in the HTML viewer. The page is written into a folder that only
// this user's process can reach, so no other account can plant a link under
// the page's fixed name.
class cmdPreviewTemplateMerge : public bkCommandButton {
    Q_OBJECT
    Q_PROPERTY(QString cField MEMBER m_cField)
public:
    explicit cmdPreviewTemplateMerge(QWidget* parent = nullptr);

    static constexpr const char* kPageName = "~3QK14PJPG.html";
    // The preview page's folder, made owner-only on first use; empty when
    // it cannot be made safely.
    static QString previewFolder();
    // The page around a merged text.
    static QString page(const QString& merged);

protected:
    void onClick() override;

private:
    QString m_cField = QStringLiteral("description");
};

// Asks the editor that holds it for a YouTube embed.
class cmdInsertYouTube : public bkCommandButton {
    Q_OBJECT
public:
    explicit cmdInsertYouTube(QWidget* parent = nullptr);

protected:
    void onClick() override;
};

// The rich-text editor of one HTML field of the host's record, around one
// editing surface: template insert, merge preview, YouTube embed and clear
// formatting. Made by the name "bkwEditor" + the rich-text setting; the
// base holds no surface of its own.
class bkwEditor : public bkContainerControl {
    Q_OBJECT
    Q_PROPERTY(QString ControlSource READ controlSource WRITE setControlSource)
    Q_PROPERTY(bool lHideInsertControl MEMBER m_lHideInsertControl)
public:
    // The first value hides the template row.
    bool init(const QVariantList& values = {}) override;

    QString controlSource() const { return m_controlSource; }
    virtual void setControlSource(const QString& source);

    Q_INVOKABLE bool insertVisible() const { return !m_lHideInsertControl; }
    Q_INVOKABLE virtual void insertFromTemplate() = 0;
    // The embed code of the YouTube dialog; empty when it was cancelled.
    Q_INVOKABLE virtual QString insertYouTube();
    void refresh() override;

    bkHTMLClearFormatting* cmdClearFormatting;
    ctrInsertFromTemplate* oInsertFromTemplate = nullptr;
    cmdPreviewTemplateMerge* cmdPreview;
    ::cmdInsertYouTube* cmdInsertYouTube;
    bkwHtmlEditControl* oEditControl = nullptr;

protected:
    explicit bkwEditor(QWidget* parent = nullptr);

    // The chosen template's text for the caret: its content or its link;
    // empty when no template is chosen. pasted tells which.
    QString templateText(bool& pasted);
    // The steps every insert shares: unbind, insert, write the document
    // into the field, bind again and take the focus.
    void insertUnbound(const std::function<void()>& insert);
    // The surface goes below the button row.
    void placeSurface(QWidget* surface);

    QString m_controlSource;
    bool m_lHideInsertControl = false;
    QWidget* m_buttonRow;
};

// One surface, with a paste-plain button.
class bkwEditorNbit : public bkwEditor {
    Q_OBJECT
public:
    explicit bkwEditorNbit(QWidget* parent = nullptr);
    void insertFromTemplate() override;
    // The code goes in at the surface's caret as a template does.
    QString insertYouTube() override;

    bkHTMLPastePlain* cmdPastePlain;
};

// A rich page and an HTML page over the same field. The HTML page shows the
// field's text as it is stored and writes back only what the person changed
// there, so line ends and characters the page cannot show stay as they were.
class bkwEditorXStandard : public bkwEditor {
    Q_OBJECT
public:
    explicit bkwEditorXStandard(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void setControlSource(const QString& source) override;
    void insertFromTemplate() override;
    QString insertYouTube() override;
    void refresh() override;
    // The component's style list: the global folder's customStyles.xml when
    // there is one, else the shipped list's contents.
    Q_INVOKABLE void loadStyles(QObject* component);

    bkPageFrame* pgfXStandard;
    bkPage* pageWYSIWYG;
    bkPage* pageHTML;
    bkEditBox* edtHTML;

private:
    void pageChanged();
    void showSource();
    void sourceTyped();

    QString m_sourceText; // the field's text as the HTML page last showed it
    QString m_shownText;  // what the page showed then
    bool m_showing = false;
};
