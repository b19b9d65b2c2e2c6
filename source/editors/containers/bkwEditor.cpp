/*
 * Runs the editing area for one HTML field of the host's record: a button row on top, an editing
 * surface below, and the field reached through the control source. Inserting a template or a video
 * goes from a button up the parent chain to the enclosing editor, whose subclass decides where the
 * text lands. The two-page editor adds a source page that keeps the last stored and last shown
 * text, so that typing can be carried back as a small change. The preview stands apart from this
 * path: it merges a copy of the record and writes a page file for the viewer.
 */
#include "bkwEditor.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkHTMLEditorButtons.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkErrorMgr.h"
#include "bkwHtmlEditControl.h"
#include "bkwTextTemplateComboBox.h"
#include "bkwTextTemplateCursorAdapter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <unistd.h>

using bk::ui::namedMember;

namespace {

// A value that is not text, null included, comes back as a null QString, which compares equal to
// an empty one.
QString fieldText(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

// The whole text into the field, leaving an unchanged field untouched.
void writeText(const QObject* control, const QString& source, const QString& text)
{
    // Without a cursor, or with the cursor past its last row, there is no record to write to and
    // the text is dropped quietly.
    const auto bound = bk::editors::fieldOf(control, source);
    if (!bound.cursor || bound.cursor->eof()) return;
    // Because a null field reads as empty here, writing empty text over it changes nothing and the
    // null stays.
    if (fieldText(bound.value()) != text) bound.cursor->replace(bound.field, bk::Value(text.toStdString()));
}

// The place in the stored text of a place in the text an edit box shows:
// the box shows each CR LF as one line end.
int storedIndex(const QString& stored, int shownIndex)
{
    int i = 0;
    // For stored "a", CR LF, "b" and shown place 2, the first step moves i to 1 and the second to
    // 3, the place of "b". A lone CR or LF counts as one character. The walk stops at the end of
    // the stored text, so a place too far on gives its length.
    for (int j = 0; j < shownIndex && i < int(stored.size()); ++j)
        i += (stored[i] == QLatin1Char('\r') && i + 1 < int(stored.size()) && stored[i + 1] == QLatin1Char('\n')) ? 2 : 1;
    return i;
}

// The framework's HTML buttons work in the data session current at the
// click; the editor's run in their host's, where the bound alias is open.
template <typename Button>
class HostSessionButton : public Button {
public:
    using Button::Button;

protected:
    bk::DataSession* operationSession() override { return &bk::editors::hostSession(this); }
};

} // namespace

// ---- the template row ----

ctrInsertFromTemplate::ctrInsertFromTemplate(QWidget* parent)
    : bkContainerControl(parent), lblTextFromTemplate(namedMember<bkLabelControl>(this, "lblTextFromTemplate")),
      cboTextTemplate(namedMember<bkwTextTemplateComboBox>(this, "cboTextTemplate")),
      cmdInsertFromTemplate(namedMember<bkCommandButton>(this, "cmdInsertFromTemplate"))
{
    setName(QStringLiteral("ctrInsertFromTemplate"));
    lblTextFromTemplate->setText(QStringLiteral("Insert from template:"));
    cmdInsertFromTemplate->setText(QStringLiteral("Insert"));
    cboTextTemplate->setMinimumWidth(180);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(lblTextFromTemplate);
    h->addWidget(cboTextTemplate, 1);
    h->addWidget(cmdInsertFromTemplate);
    connect(cmdInsertFromTemplate, &QPushButton::clicked, this,
            bk::boundarySlot([this] { insertFromTemplate(); }, "ctrInsertFromTemplate.cmdInsertFromTemplate.click"));
}

// The row knows its editor just by walking up the QObject parents. Outside a bkwEditor the click
// does nothing.
void ctrInsertFromTemplate::insertFromTemplate()
{
    guard("insertFromTemplate", [this] {
        for (QObject* p = parent(); p; p = p->parent())
            if (auto* editor = qobject_cast<bkwEditor*>(p)) {
                editor->insertFromTemplate();
                return;
            }
    });
}

// ---- the merge preview ----

cmdPreviewTemplateMerge::cmdPreviewTemplateMerge(QWidget* parent) : bkCommandButton(parent)
{
    setText(QStringLiteral("Preview Merge"));
}

QString cmdPreviewTemplateMerge::page(const QString& merged)
{
    return QStringLiteral("<html><head><meta http-equiv=\"X-UA-Compatible\" content=\"chrome=1\">"
                          "<style>body { margin: 0px; padding: 0px; border:0px; width:100%; height:100%; "
                          "overflow: auto; }</style></head><body>") +
           merged + QStringLiteral("</body></html>");
}

// Answers an empty string on failure, which the caller has to test for before building a path.
QString cmdPreviewTemplateMerge::previewFolder()
{
    // One folder per process and temporary root, kept for the run and
    // removed at its end. It is made under a name nobody can guess, with
    // owner-only access, so the fixed page name inside it is ours alone.
    static QString root;
    static std::unique_ptr<QTemporaryDir> folder;
    // TEMP is read again on each call. When it is unset or names no directory, Qt's own temporary
    // path stands in.
    QString temp = qEnvironmentVariable("TEMP");
    if (temp.isEmpty() || !QFileInfo(temp).isDir()) temp = QDir::tempPath();
    // A folder is made on the first call, after the temporary root changed, or when the earlier
    // folder has gone from the disk. Assigning the new QTemporaryDir destroys the old one, which
    // removes its directory.
    if (!folder || root != temp || !QFileInfo(folder->path()).isDir()) {
        folder = std::make_unique<QTemporaryDir>(
            QDir(temp).filePath(QStringLiteral("wexmora-preview-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
        root = temp;
        // Dropping the failed object makes the next call try again instead of reusing it.
        if (!folder->isValid()) {
            folder.reset();
            return {};
        }
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Checked on each call, since a kept folder may have been replaced between two previews. isDir
    // follows a symbolic link, so the link needs its own test.
    const QFileInfo info(folder->path());
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid()) return {};
    return folder->path();
}

// Takes the record from the host's main table, merges the templates into a copy, writes the result
// as a page file and shows it. Without a template table, a main table or a record it returns
// without a message.
void cmdPreviewTemplateMerge::onClick()
{
    bk::editors::HostEditor host(this);
    auto* templates = qobject_cast<bkwTextTemplateCursorAdapter*>(host.cursorAdapter(QStringLiteral("bktexttemplate")));
    auto* main = qobject_cast<bkCursorAdapter*>(host.cursorAdapter());
    if (!templates || !main) return;
    // A copy of the record as the form holds it, unsaved edits included;
    // the merge changes the copy only.
    bk::RecordPtr copy = main->getRecord();
    if (!copy) return;
    templates->merge(copy, m_cField);
    // A field name the record does not have gives an empty page rather than an error.
    const std::string field = m_cField.trimmed().toStdString();
    const QString merged = copy->hasProperty(field) ? fieldText(copy->getProperty(field)) : QString();

    const QString folder = previewFolder();
    if (folder.isEmpty()) throw bkRuntimeError(1102, "The preview folder could not be made.");
    const QString path = QDir(folder).filePath(QString::fromLatin1(kPageName));
    // The page name is fixed and NewOnly refuses an existing file, so the page of the previous
    // click has to go first or the second preview would throw.
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw bkRuntimeError(1102, "Cannot create file " + path.toStdString() + ".");
    // The permissions are narrowed before the first byte of the record's text is written.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(page(merged).toUtf8());
    // Closing flushes the buffer, so the viewer finds the whole page on disk when it is given the
    // path.
    file.close();

    QObject* viewer = bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("HTMLViewer"));
    if (!viewer) return;
    bk::QObjectAdapter::writeProperty(viewer, "cURL", path);
    bk::editors::showModalAndRelease(viewer);
}

// ---- the YouTube button ----

cmdInsertYouTube::cmdInsertYouTube(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("YouTube")); }

// The returned embed code is ignored here, because the editor subclasses in this code have already
// inserted it by the time they return it.
void cmdInsertYouTube::onClick()
{
    for (QObject* p = parent(); p; p = p->parent())
        if (auto* editor = qobject_cast<bkwEditor*>(p)) {
            editor->insertYouTube();
            return;
        }
}

// ---- the editor ----

bkwEditor::bkwEditor(QWidget* parent)
    : bkContainerControl(parent), m_buttonRow(new QWidget(this))
{
    setName(QStringLiteral("bkwEditor"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(4);
    v->addWidget(m_buttonRow);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    oInsertFromTemplate = namedMember<ctrInsertFromTemplate>(m_buttonRow, "oInsertFromTemplate");
    oInsertFromTemplate->lblTextFromTemplate->setText(QStringLiteral("Template:"));
    row->addWidget(oInsertFromTemplate, 1);
    cmdPreview = namedMember<cmdPreviewTemplateMerge>(m_buttonRow, "cmdPreview");
    cmdPreview->setText(QStringLiteral("Preview"));
    cmdPreview->setToolTip(QStringLiteral("Preview merged template text"));
    row->addWidget(cmdPreview);
    // The member has the same name as the button's class and hides it inside bkwEditor, so the
    // type needs the leading "::".
    cmdInsertYouTube = namedMember<::cmdInsertYouTube>(m_buttonRow, "cmdInsertYouTube");
    cmdInsertYouTube->setToolTip(
        QStringLiteral("Place cursor at desired position in text and click to embed YouTube video"));
    row->addWidget(cmdInsertYouTube);
    cmdClearFormatting = namedMember<HostSessionButton<bkHTMLClearFormatting>>(m_buttonRow, "cmdClearFormatting");
    cmdClearFormatting->setText(QStringLiteral("Clear Formatting"));
    cmdClearFormatting->setToolTip(QStringLiteral("Clear text formatting"));
    cmdClearFormatting->setProperty("cTargetControl", QStringLiteral("oEditControl"));
    row->addWidget(cmdClearFormatting);
    if (oInsertFromTemplate) row->setStretchFactor(oInsertFromTemplate, 1);
}

// The surface takes the stretch and so the spare height; the button row has none. The cast relies
// on the constructor having installed a QVBoxLayout.
void bkwEditor::placeSurface(QWidget* surface) { static_cast<QVBoxLayout*>(layout())->addWidget(surface, 1); }

bool bkwEditor::init(const QVariantList& values)
{
    // An empty list yields an invalid QVariant, which reads as false, so the template row stays by
    // default.
    if (values.value(0).toBool()) {
        m_lHideInsertControl = true;
        // The pointer must be cleared with the delete, since the other methods test it to learn
        // whether the row exists.
        delete oInsertFromTemplate;
        oInsertFromTemplate = nullptr;
        // The leading stretch takes up the room the template row had and keeps the remaining
        // buttons at the right.
        static_cast<QHBoxLayout*>(m_buttonRow->layout())->insertStretch(0, 1);
    }
    // The search is recursive and runs after the deletion, so it reaches the template row's Insert
    // button while that row exists, and also command buttons a subclass added to the row in its
    // constructor. The combo is no button and gets its own call below.
    for (bkCommandButton* b : m_buttonRow->findChildren<bkCommandButton*>()) b->init();
    if (oInsertFromTemplate) oInsertFromTemplate->cboTextTemplate->init();
    return bkContainerControl::init(values);
}

void bkwEditor::setControlSource(const QString& source)
{
    guard("ControlSource_assign", [&] {
        m_controlSource = source.trimmed();
        // Null as long as no subclass has made a surface.
        if (oEditControl) oEditControl->setControlSource(m_controlSource);
        cmdClearFormatting->setProperty("cControlSource", m_controlSource);
        // The preview looks the field up in a record, so it needs the bare name:
        // "product.description" becomes "description", and a source without a dot is passed whole.
        const int dot = int(m_controlSource.indexOf(QLatin1Char('.')));
        cmdPreview->setProperty("cField", dot < 0 ? m_controlSource : m_controlSource.mid(dot + 1));
    });
}

void bkwEditor::refresh()
{
    guard("refresh", [this] {
        // The template list follows the host's current filter of its table.
        if (oInsertFromTemplate) oInsertFromTemplate->cboTextTemplate->refresh();
        if (oEditControl) oEditControl->refreshControl();
    });
}

// The base part just runs the dialog and hands back its code; overrides call it first and then do
// the insert for their own surface.
QString bkwEditor::insertYouTube()
{
    return guard("insertYouTube", [this]() -> QString {
        QObject* dialog =
            bk::editors::makeInSession(nullptr, bk::editors::hostSession(this), QStringLiteral("embedYouTube"));
        if (!dialog) return {};
        bk::QObjectAdapter::invoke(dialog, "show", {bk::Value(int64_t(1))});
        // The code lives in the dialog object, so it is read after show returns and before the
        // release.
        const QString code = bk::QObjectAdapter::readProperty(dialog, "cEmbedCode").toString();
        bk::MemberKit::release(dialog);
        return code;
    });
}

// A template goes in either as its content or as a link that stands for it. For the name
// "Warranty" the link is "@templateWarranty@". The flag is set to false first, so it is defined on
// the early returns too.
QString bkwEditor::templateText(bool& pasted)
{
    pasted = false;
    if (!oInsertFromTemplate) return {};
    const QString name = oInsertFromTemplate->cboTextTemplate->currentText();
    // With no template chosen there is nothing to put in.
    if (name.trimmed().isEmpty()) return {};
    auto* templates = qobject_cast<bkwTextTemplateCursorAdapter*>(
        bk::editors::HostEditor(this).cursorAdapter(QStringLiteral("bktexttemplate")));
    if (!templates) return {};
    // The combo made the chosen template the table's current row.
    pasted = templates->getValue(QStringLiteral("pasteContent")).toBool();
    if (pasted) return templates->getTemplate(name);
    return QStringLiteral("@template") + bk::editors::trimmedText(bk::Value(name.toStdString())) + QLatin1Char('@');
}

// Requires a surface, as oEditControl is used without a test. The control is detached while the
// text goes in, and the whole document is then written to the field in one step. That write comes
// before the rebinding, so the field already holds the new document when the control is attached
// to it again.
void bkwEditor::insertUnbound(const std::function<void()>& insert)
{
    const QString source = oEditControl->controlSource();
    oEditControl->setControlSource(QString());
    insert();
    writeText(this, source, oEditControl->documentHTML());
    oEditControl->setControlSource(source);
    oEditControl->focusControl();
}

// ---- one surface ----

bkwEditorNbit::bkwEditorNbit(QWidget* parent) : bkwEditor(parent)
{
    setName(QStringLiteral("bkwEditorNbit"));
    oEditControl = namedMember<bkwHtmlEditControl>(this, "oEditControl");
    // The surface takes focus by mouse click and is left out of the Tab order.
    oEditControl->setFocusPolicy(Qt::ClickFocus);
    placeSurface(oEditControl);
    // Made inside the base's button row, so it sits with the other buttons and is within reach of
    // the search in init.
    cmdPastePlain = namedMember<HostSessionButton<bkHTMLPastePlain>>(m_buttonRow, "cmdPastePlain");
    cmdPastePlain->setText(QStringLiteral("Paste plain"));
    cmdPastePlain->setToolTip(QStringLiteral("Paste as plain text"));
    cmdPastePlain->setProperty("cTargetControl", QStringLiteral("oEditControl"));
    m_buttonRow->layout()->addWidget(cmdPastePlain);
    cmdClearFormatting->setText(QStringLiteral("Clear Fmt"));
}

// Content and link go in by the same call here, so the flag is not looked at. Empty text returns
// before the field is touched.
void bkwEditorNbit::insertFromTemplate()
{
    guard("insertFromTemplate", [this] {
        bool pasted = false;
        const QString text = templateText(pasted);
        if (text.isEmpty()) return;
        insertUnbound([&] { oEditControl->insertAtCursor(text, 0); });
    });
}

QString bkwEditorNbit::insertYouTube()
{
    const QString code = bkwEditor::insertYouTube();
    if (!code.isEmpty()) guard("insertYouTube", [&] { insertUnbound([&] { oEditControl->insertAtCursor(code, 0); }); });
    return code;
}

// ---- rich page and HTML page ----

bkwEditorXStandard::bkwEditorXStandard(QWidget* parent) : bkwEditor(parent)
{
    setName(QStringLiteral("bkwEditorXStandard"));
    pgfXStandard = namedMember<bkPageFrame>(this, "pgfXStandard");
    pageWYSIWYG = pgfXStandard->addPage(QStringLiteral("WYSIWYG"));
    pageWYSIWYG->setObjectName(QStringLiteral("pageWYSIWYG"));
    pageHTML = pgfXStandard->addPage(QStringLiteral("HTML"));
    pageHTML->setObjectName(QStringLiteral("pageHTML"));
    for (bkPage* p : {pageWYSIWYG, pageHTML}) {
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(2, 2, 2, 2);
    }
    oEditControl = namedMember<bkwHtmlEditControl>(pageWYSIWYG, "oEditControl");
    pageWYSIWYG->layout()->addWidget(oEditControl);
    edtHTML = namedMember<bkEditBox>(pageHTML, "edtHTML");
    edtHTML->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pageHTML->layout()->addWidget(edtHTML);
    placeSurface(pgfXStandard);
    // The frame opens on the rich page, while the embed code goes into the HTML page; pageChanged
    // enables the button when that page comes up.
    cmdInsertYouTube->setEnabled(false);
    // Connected after both pages exist, because QTabWidget already emits currentChanged when its
    // first page is added, and pageChanged uses controls that would not yet be made.
    connect(pgfXStandard, &QTabWidget::currentChanged, this,
            bk::boundarySlot([this] { guard("pageChanged", [this] { pageChanged(); }); }, "bkwEditorXStandard.pageChanged"));
    connect(edtHTML, &QPlainTextEdit::textChanged, this,
            bk::boundarySlot([this] { guard("sourceTyped", [this] { sourceTyped(); }); }, "bkwEditorXStandard.sourceTyped"));
}

bool bkwEditorXStandard::init(const QVariantList& values)
{
    loadStyles(oEditControl);
    pgfXStandard->init();
    return bkwEditor::init(values);
}

void bkwEditorXStandard::loadStyles(QObject* component)
{
    guard("loadStyles", [&] {
        if (!component) return;
        const QString global = bk::AppServices::current().cGlobalPath();
        const QString custom = QDir(global).filePath(QStringLiteral("customStyles.xml"));
        // The test for an empty global path matters: QDir reads an empty path as the working
        // directory, and a customStyles.xml lying there would be picked up.
        if (!global.isEmpty() && QFileInfo(custom).isFile()) {
            // The custom list is handed over as a file path, the shipped one below as the file's
            // contents. If the shipped file cannot be opened, the property is set to an empty
            // string.
            component->setProperty("styles", custom);
            return;
        }
        QFile shipped(QDir(QString::fromStdString(bk::ReferenceTables::folder())).filePath(QStringLiteral("xstandardStyles.xml")));
        component->setProperty("styles", shipped.open(QIODevice::ReadOnly) ? QString::fromUtf8(shipped.readAll()) : QString());
    });
}

void bkwEditorXStandard::setControlSource(const QString& source)
{
    // Must run first, as it sets the trimmed m_controlSource used below.
    bkwEditor::setControlSource(source);
    guard("ControlSource_assign", [this] {
        edtHTML->setProperty("ControlSource", m_controlSource);
        // clear leaves null strings, and a null m_shownText makes showSource load the page even
        // when the new field's text equals the old one's.
        m_sourceText.clear();
        m_shownText.clear();
        showSource();
    });
}

void bkwEditorXStandard::refresh()
{
    bkwEditor::refresh();
    guard("refresh", [this] { showSource(); });
}

void bkwEditorXStandard::showSource()
{
    const auto bound = bk::editors::fieldOf(this, m_controlSource);
    if (!bound.cursor) return;
    const QString stored = fieldText(bound.value());
    // The page keeps its caret while the field holds what it shows.
    if (stored == m_sourceText && !m_shownText.isNull() && edtHTML->toPlainText() == m_shownText) return;
    // setPlainText emits textChanged at once. Without the flag, sourceTyped would take the loading
    // for typing and write to the field.
    m_showing = true;
    edtHTML->setPlainText(stored);
    m_showing = false;
    m_sourceText = stored;
    // Read back from the box instead of copying the stored text, because the box turns CR LF into
    // one line end and sourceTyped compares shown text with shown text.
    m_shownText = edtHTML->toPlainText();
}

// Finds the changed stretch as what lies between the longest common start and end of the old and
// new shown text, then cuts the same stretch out of the stored text. With "a", CR LF, "b" stored
// and an "x" typed before "b", prefix is 2 and suffix 1; both places map to stored index 3, giving
// "a", CR LF, "xb".
void bkwEditorXStandard::sourceTyped()
{
    if (m_showing || m_controlSource.isEmpty()) return;
    const QString shown = edtHTML->toPlainText();
    const int oldSize = int(m_shownText.size()), newSize = int(shown.size());
    int prefix = 0;
    while (prefix < oldSize && prefix < newSize && m_shownText[prefix] == shown[prefix]) ++prefix;
    // The suffix may not run into the prefix. When "aa" becomes "a", prefix is 1 and suffix must
    // stay 0; counting the same letter twice would bring the deleted one back.
    int suffix = 0;
    while (suffix < oldSize - prefix && suffix < newSize - prefix &&
           m_shownText[oldSize - 1 - suffix] == shown[newSize - 1 - suffix])
        ++suffix;
    // Only the changed stretch is taken from the page; the stored text
    // around it stays as it was, line ends and all.
    const QString stored = m_sourceText.left(storedIndex(m_sourceText, prefix)) +
                           shown.mid(prefix, newSize - suffix - prefix) +
                           m_sourceText.mid(storedIndex(m_sourceText, oldSize - suffix));
    // Both texts are updated before the write, so a refresh that follows it finds the page current
    // and leaves the caret alone.
    m_sourceText = stored;
    m_shownText = shown;
    writeText(this, m_controlSource, stored);
}

// Both pages edit the same field, so the one coming to the front reads it again to pick up what
// the other wrote. Template insert and clear formatting belong to the rich page, the video button
// to the HTML page.
void bkwEditorXStandard::pageChanged()
{
    const bool onHTML = pgfXStandard->currentWidget() == pageHTML;
    if (oInsertFromTemplate) oInsertFromTemplate->cmdInsertFromTemplate->setEnabled(!onHTML);
    cmdClearFormatting->setEnabled(!onHTML);
    cmdInsertYouTube->setEnabled(onHTML);
    if (onHTML) showSource();
    else oEditControl->refreshControl();
}

void bkwEditorXStandard::insertFromTemplate()
{
    guard("insertFromTemplate", [this] {
        bool pasted = false;
        const QString text = templateText(pasted);
        if (text.isEmpty()) return;
        // Template content is markup and goes in as XML; a link is plain characters and goes in as
        // text.
        insertUnbound([&] {
            if (pasted) oEditControl->insertXML(text);
            else oEditControl->insertText(text);
        });
    });
}

QString bkwEditorXStandard::insertYouTube()
{
    const QString code = bkwEditor::insertYouTube();
    // No unbinding is needed on this page: the insert changes the box's text, which runs
    // sourceTyped, and that writes the field.
    if (!code.isEmpty()) guard("insertYouTube", [&] { edtHTML->insertText(code); });
    return code;
}
