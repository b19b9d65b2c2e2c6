// The description editor on a product host with its templates: the editing
// surface that keeps a stored description to the byte, the template insert
// as link or content, the merge preview, the YouTube embed, the page
// switching of the two-page variant and the style list.

#include "host/HostTestSupport.h"

#include "FieldBinding.h"
#include "bkEditBox.h"
#include "bkHTMLEditorButtons.h"
#include "bkHTMLViewer.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwEditor.h"
#include "bkwHtmlEditControl.h"
#include "bkwPreviewDialogs.h"
#include "bkwTextTemplateComboBox.h"
#include "registerClasses.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QTextCursor>

using namespace editorstest;
using bk::Value;

namespace {

// Comments, attributes in an odd order, entities, a non-breaking space and
// CR LF line ends: what a rewrite of the HTML would lose.
const QString kStored = QStringLiteral("<!-- kept --><DIV id=\"a\" class='b'  data-x=1>\r\n<p>Caf&eacute; &amp; "
                                       "tea\u00a0time</p>\r\n<p>Second</p></DIV>\r\n");

// Sets up three templates and a product whose description is hard to rewrite without loss, and
// gives the tests helpers to make an editor, choose a template and set the caret.
class Editors : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        // The merge unescapes link names through the core's HTML helper.
        bk::core::registerClasses();
        // Care is active and goes in as a link, because pasteContent is false.
        row("textTemplate", {"pk", "name", "active", "pasteContent", "text"},
            {Value(int64_t(1)), Value("Care"), Value(true), Value(false), Value("<p>Wash cold</p>")});
        // Sizes has pasteContent set, so its text goes in and not a link.
        row("textTemplate", {"pk", "name", "active", "pasteContent", "text"},
            {Value(int64_t(2)), Value("Sizes"), Value(true), Value(true), Value("<table><tr><td>S</td></tr></table>")});
        // Old is inactive; the preview test uses it to show that its link merges to nothing.
        row("textTemplate", {"pk", "name", "active", "pasteContent", "text"},
            {Value(int64_t(3)), Value("Old"), Value(false), Value(false), Value("<p>gone</p>")});
        // The warranty stays empty and serves as a second field, to show that an editor works only
        // on the one it is bound to.
        product(1, {"description", "warranty"}, {Value(kStored.toStdString()), Value("")});
    }
    // The template table is named in addition, since the template list and the preview need it on
    // the host.
    std::unique_ptr<HostForm> editingHost(int64_t pk = 1, const QString& key = QStringLiteral("product"))
    {
        return host(pk, key, {QStringLiteral("textTemplate")});
    }
    // The editor as a host makes it: by the setting's name, then bound.
    bkwEditor* editor(HostForm& h, const QString& variant, const QString& source = QStringLiteral("bkproduct.description"),
                      bool hideInsert = false)
    {
        // The class name is put together from the prefix and the setting as written, so the
        // factory has to find it whatever its case. hideInsert is passed as a creation argument,
        // because it decides which members are made.
        QObject* made = bkObjectFactory::instance().make(QStringLiteral("bkwEditor") + variant, {}, {}, {hideInsert});
        auto* e = qobject_cast<bkwEditor*>(made);
        EXPECT_TRUE(e) << variant.toStdString();
        if (!e) return nullptr;
        // The editor is on the page before it gets its control source, so the alias in the source
        // can be looked up on the host; refresh() then loads the text.
        e->setParent(h.bkPage2);
        e->setObjectName(QStringLiteral("oEditor"));
        e->setControlSource(source);
        e->resize(640, 360);
        e->refresh();
        return e;
    }
    static QString description(HostForm& h) { return QString::fromStdString(field(h, "bkproduct", "description").text()); }
    // findText() gives -1 for a name not listed, which leaves the box without a choice and not on
    // its earlier one.
    static void choose(bkwEditor* e, const QString& name)
    {
        auto* combo = e->oInsertFromTemplate->cboTextTemplate;
        combo->setCurrentIndex(combo->findText(name));
    }
    static void caretAt(QTextEdit* edit, int position)
    {
        // textCursor() returns a copy, so moving it has no effect until it is set back on the
        // edit.
        QTextCursor c = edit->textCursor();
        c.setPosition(position);
        edit->setTextCursor(c);
    }
};

} // namespace

TEST_F(Editors, VariantFollowsTheSettingByNameWhateverItsCase)
{
    auto h = editingHost();
    const struct {
        const char* setting;
        const char* className;
    } cases[] = {{"XStandard", "bkwEditorXStandard"}, {"xstandard", "bkwEditorXStandard"}, {"nBit", "bkwEditorNbit"},
                 {"NBIT", "bkwEditorNbit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        bkwEditor* e = editor(*h, QString::fromLatin1(c.setting));
        ASSERT_TRUE(e);
        // The exact class is compared; a cast to the common base would pass for either variant.
        EXPECT_STREQ(e->metaObject()->className(), c.className);
        EXPECT_EQ(e->oEditControl->objectName(), QStringLiteral("oEditControl"));
        // Removed before the next round, so that only one editor at a time sits on the shared
        // host.
        delete e;
    }
    QObject* base = nullptr;
    // The factory may refuse by throwing or by returning null. Both leave base null, and both
    // count as a refusal.
    try {
        base = bkObjectFactory::instance().make(QStringLiteral("bkwEditor"), {}, {}, {});
    } catch (const bkRuntimeError&) {
    }
    EXPECT_FALSE(base) << "the base is never made";
}

TEST_F(Editors, InsertionsSpliceIntoTheTextAtTheCaretAndLeaveTheRestAlone)
{
    // caret counts characters as shown, while expected is the source. In "a&nbsp;&lt;b" position 2
    // lies after the whole entity, not inside it. In "a   b" the blanks show as one, so position 2
    // comes after all three. "Hello World" has 11 characters, so position 11 falls behind the
    // closing b tag. The style text is not shown, so position 0 is inside the paragraph.
    const struct {
        const char* html;
        int caret;
        const char* expected;
    } cases[] = {
        {"", 0, "@X@"},
        {"<p>One</p><p>Two</p>", 3, "<p>One@X@</p><p>Two</p>"},
        {"<p>One</p>\r\n<p>Two</p>", 5, "<p>One</p>\r\n<p>@X@Two</p>"}, // the line end shows as a blank
        {"<p>a&nbsp;&lt;b <!-- c --> end</p>", 2, "<p>a&nbsp;@X@&lt;b <!-- c --> end</p>"},
        {"<p>Hello <b class=x id=y>World</b></p>", 11, "<p>Hello <b class=x id=y>World</b>@X@</p>"},
        {"<p>a   b</p>", 2, "<p>a   @X@b</p>"},
        {"<head><style>p{}</style></head><p>Hi</p>", 0, "<head><style>p{}</style></head><p>@X@Hi</p>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        // A control on its own, with no host and no control source, so only the splicing is
        // tested.
        bkwHtmlEditControl edit;
        edit.setValue(QString::fromUtf8(c.html));
        EXPECT_EQ(edit.documentHTML(), QString::fromUtf8(c.html)) << "loaded as it stands";
        caretAt(&edit, c.caret);
        edit.insertText(QStringLiteral("@X@"));
        EXPECT_EQ(edit.documentHTML().toStdString(), c.expected);
        // The inserted mark is three characters long, so a second insert would follow it directly.
        EXPECT_EQ(edit.textCursor().position(), c.caret + 3) << "the caret after the insert";
    }
    bkwHtmlEditControl edit;
    edit.setValue(QStringLiteral("<p>x</p>"));
    caretAt(&edit, 1);
    // The caret stands after the x. The three characters become entities in the source but count
    // as three in the view, so the markup inserted next lands behind them.
    edit.insertText(QStringLiteral("<&>"));
    EXPECT_EQ(edit.documentHTML(), QStringLiteral("<p>x&lt;&amp;&gt;</p>")) << "text goes in as text";
    edit.insertAtCursor(QStringLiteral("<i>y</i>"), 0);
    EXPECT_EQ(edit.documentHTML(), QStringLiteral("<p>x&lt;&amp;&gt;<i>y</i></p>")) << "mode 0 is markup";
}

TEST_F(Editors, StoredDescriptionIsKeptToTheByteUntilSomebodyTypes)
{
    for (const char* variant : {"XStandard", "nBit"}) {
        SCOPED_TRACE(variant);
        auto h = editingHost();
        bkwEditor* e = editor(*h, QString::fromLatin1(variant));
        ASSERT_TRUE(e);
        // A further refresh must not write the view's version of the text back to the field.
        e->refresh();
        // An edit elsewhere in the form, then Save.
        ASSERT_TRUE(bk::editors::fieldOf(e, QStringLiteral("bkproduct.name")).cursor);
        // Changes a different field, so the save has something to write while the description must
        // stay as it was.
        bk::editors::fieldOf(e, QStringLiteral("bkproduct.name")).cursor->replace("name", Value("Blue shoe"));
        ASSERT_TRUE(h->save());
        EXPECT_EQ(QString::fromStdString(stored("product", "description", 1).text()), kStored);
        EXPECT_EQ(e->oEditControl->documentHTML(), kStored);

        // Typing in the rich view writes the view's body, never a head.
        caretAt(e->oEditControl, 0);
        // Goes through the document's cursor like a keystroke, not through insertText(), so the
        // control has to notice the change by itself.
        e->oEditControl->textCursor().insertText(QStringLiteral("New "));
        const QString typed = description(*h);
        EXPECT_TRUE(typed.contains(QStringLiteral("New ")) && typed.contains(QStringLiteral("Caf"))) << typed.toStdString();
        // QTextDocument::toHtml() returns a whole page with doctype, head and style. None of that
        // may end up in the field, only what belongs in the body.
        for (const char* head : {"<!DOCTYPE", "<html", "<head", "<style", "<body", "qrichtext"})
            EXPECT_FALSE(typed.contains(QLatin1String(head), Qt::CaseInsensitive)) << head;
        ASSERT_TRUE(h->save());
        EXPECT_EQ(QString::fromStdString(stored("product", "description", 1).text()), typed);
        // Puts the original back in the database, because the second variant opens the same
        // product and expects the untouched text.
        bk::editors::fieldOf(e, QStringLiteral("bkproduct.description")).cursor->replace("description", Value(kStored.toStdString()));
        ASSERT_TRUE(h->save());
    }
}

TEST_F(Editors, HtmlPageChangesTheStoredTextOnlyWhereItWasEdited)
{
    auto h = editingHost();
    // The pages and the HTML box belong to this variant alone, hence the cast.
    auto* e = qobject_cast<bkwEditorXStandard*>(editor(*h, QStringLiteral("XStandard")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->edtHTML->property("ControlSource").toString(), QStringLiteral("bkproduct.description"));
    // Page 2 holds the source text and page 1 the rich view.
    e->pgfXStandard->setActivePage(2);
    // "Second" in the page, whose CR LF pairs show as single line ends.
    const int at = int(e->edtHTML->toPlainText().indexOf(QStringLiteral("Second")));
    // Zero or -1 would mean that the page does not show the source, and the selection below would
    // be meaningless.
    ASSERT_GT(at, 0);
    QTextCursor c = e->edtHTML->textCursor();
    c.setPosition(at);
    // Moving with KeepAnchor selects the six characters of "Second", which the insert then
    // replaces.
    c.setPosition(at + 6, QTextCursor::KeepAnchor);
    e->edtHTML->setTextCursor(c);
    e->edtHTML->textCursor().insertText(QStringLiteral("2nd"));
    // Expected is the stored text with that one word changed, so the CR LF pairs, the odd quoting
    // and the comment all have to survive an edit on a page that shows them differently.
    QString expected = kStored;
    expected.replace(QStringLiteral("Second"), QStringLiteral("2nd"));
    EXPECT_EQ(description(*h), expected);
    ASSERT_TRUE(h->save());
    EXPECT_EQ(QString::fromStdString(stored("product", "description", 1).text()), expected);
    // Going back to the rich page must pick up the edit made in the source.
    e->pgfXStandard->setActivePage(1);
    EXPECT_EQ(e->oEditControl->documentHTML(), expected) << "the rich page shows the new text as it stands";
}

TEST_F(Editors, XStandardPagesSwapInsertClearFormattingAndYouTube)
{
    auto h = editingHost();
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "without the insert row" : "with the insert row");
        auto* e = qobject_cast<bkwEditorXStandard*>(editor(*h, QStringLiteral("XStandard"), QStringLiteral("bkproduct.description"), hidden));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->insertVisible(), !hidden);
        // Leaving out the insert row means that it is not created at all, so code that uses
        // oInsertFromTemplate must expect null.
        EXPECT_EQ(e->oInsertFromTemplate == nullptr, hidden);
        EXPECT_EQ(e->findChild<ctrInsertFromTemplate*>() == nullptr, hidden);
        EXPECT_FALSE(e->cmdInsertYouTube->isEnabled()) << "YouTube starts disabled";
        // Both directions are walked twice, so a button state that is changed once but not
        // restored is found.
        for (int page : {2, 1, 2, 1}) {
            SCOPED_TRACE(page);
            e->pgfXStandard->setActivePage(page);
            const bool html = page == 2;
            // Templates and clearing work on the rich view and are off on page 2, whereas the
            // YouTube button works on the source and is on only there. The row may be absent,
            // hence the test for null.
            if (e->oInsertFromTemplate) EXPECT_EQ(e->oInsertFromTemplate->cmdInsertFromTemplate->isEnabled(), !html);
            EXPECT_EQ(e->cmdClearFormatting->isEnabled(), !html);
            EXPECT_EQ(e->cmdInsertYouTube->isEnabled(), html);
        }
        delete e;
    }
}

TEST_F(Editors, MembersCarryTheirCaptionsAndFollowTheControlSource)
{
    auto h = editingHost();
    for (const char* variant : {"XStandard", "nBit"}) {
        SCOPED_TRACE(variant);
        // Bound to the warranty and not to the usual description, so a member with a fixed field
        // name would show up.
        bkwEditor* e = editor(*h, QString::fromLatin1(variant), QStringLiteral("bkproduct.warranty"));
        ASSERT_TRUE(e);
        const bool nbit = std::string(variant) == "nBit";
        EXPECT_EQ(e->cmdClearFormatting->text(), nbit ? QStringLiteral("Clear Fmt") : QStringLiteral("Clear Formatting"));
        EXPECT_EQ(e->cmdClearFormatting->toolTip(), QStringLiteral("Clear text formatting"));
        EXPECT_EQ(e->cmdClearFormatting->property("cControlSource").toString(), QStringLiteral("bkproduct.warranty"));
        EXPECT_EQ(e->cmdPreview->text(), QStringLiteral("Preview"));
        EXPECT_EQ(e->cmdPreview->toolTip(), QStringLiteral("Preview merged template text"));
        // The preview button gets the bare field name, while the clear button gets the full source
        // with its alias.
        EXPECT_EQ(e->cmdPreview->property("cField").toString(), QStringLiteral("warranty"));
        EXPECT_EQ(e->cmdInsertYouTube->text(), QStringLiteral("YouTube"));
        EXPECT_EQ(e->oInsertFromTemplate->lblTextFromTemplate->text(), QStringLiteral("Template:"));
        EXPECT_EQ(e->oInsertFromTemplate->cmdInsertFromTemplate->text(), QStringLiteral("Insert"));
        EXPECT_EQ(e->oEditControl->controlSource(), QStringLiteral("bkproduct.warranty"));
        auto* paste = e->findChild<bkHTMLPastePlain*>();
        // The plain paste button exists in the nBit variant only.
        EXPECT_EQ(paste != nullptr, nbit);
        if (paste) {
            EXPECT_EQ(paste->text(), QStringLiteral("Paste plain"));
            EXPECT_EQ(paste->toolTip(), QStringLiteral("Paste as plain text"));
        }
        // Clear formatting works on this editor's field.
        bk::editors::fieldOf(e, QStringLiteral("bkproduct.warranty")).cursor->replace("warranty", Value("<p>Two <b>years</b></p>"));
        // The field was changed behind the editor's back, so the view has to be refreshed before
        // the button is pressed.
        e->refresh();
        press(e->cmdClearFormatting);
        // Clearing drops the b tags but keeps the paragraph, whose tags come back in capitals.
        EXPECT_EQ(bk::editors::trimmedText(field(*h, "bkproduct", "warranty")), QStringLiteral("<P>Two years</P>"));
        EXPECT_EQ(e->oEditControl->documentHTML(), QStringLiteral("<P>Two years</P>"));
        EXPECT_EQ(description(*h), kStored) << "the other field untouched";
        delete e;
    }
}

TEST_F(Editors, TemplatesGoInAsLinkOrContentAtTheCaret)
{
    // Each template is tried in both variants, followed by no choice at all, where the description
    // must not change.
    const struct {
        const char* variant;
        const char* choice;
        const char* inserted; // empty: nothing goes in
    } cases[] = {
        {"XStandard", "Care", "@templateCare@"},
        {"nBit", "Care", "@templateCare@"},
        {"XStandard", "Sizes", "<table><tr><td>S</td></tr></table>"},
        {"nBit", "Sizes", "<table><tr><td>S</td></tr></table>"},
        {"XStandard", "", ""},
        {"nBit", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " " + c.choice);
        auto h = editingHost();
        bkwEditor* e = editor(*h, QString::fromLatin1(c.variant));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->oInsertFromTemplate->cboTextTemplate->count(), 3);
        // Index -1 means that nothing is chosen, which differs from choosing a template that has
        // no text.
        if (*c.choice) choose(e, QString::fromLatin1(c.choice));
        else e->oInsertFromTemplate->cboTextTemplate->setCurrentIndex(-1);
        // The caret just before "Second".
        const int at = int(e->oEditControl->toPlainText().indexOf(QStringLiteral("Second")));
        caretAt(e->oEditControl, at);
        // The result has to reach the field of the record without a save, since the next check
        // reads the host's cursor.
        press(e->oInsertFromTemplate->cmdInsertFromTemplate);
        QString expected = kStored;
        // The place is found anew in the source, because the position in the view does not count
        // tags and entities. With nothing inserted the expected text equals the stored one.
        expected.insert(int(expected.indexOf(QStringLiteral("Second"))), QString::fromLatin1(c.inserted));
        EXPECT_EQ(description(*h), expected);
        // The control must be bound to its field after the insert, or later typing would no longer
        // reach the record.
        EXPECT_EQ(e->oEditControl->controlSource(), QStringLiteral("bkproduct.description")) << "bound again";
        delete e;
    }
}

TEST_F(Editors, PastePlainPutsTheClipboardInAsTextAtTheCaret)
{
    auto h = editingHost();
    auto* e = qobject_cast<bkwEditorNbit*>(editor(*h, QStringLiteral("nBit")));
    ASSERT_TRUE(e);
    caretAt(e->oEditControl, int(e->oEditControl->toPlainText().indexOf(QStringLiteral("Second"))));
    // Holds markup characters and a single line feed, so both the escaping and the line end are
    // put to the test.
    QApplication::clipboard()->setText(QStringLiteral("5 < 6 & <b>x</b>\n"));
    press(e->cmdPastePlain);
    QString expected = kStored;
    // The angle brackets and the ampersand become entities, and the lone line feed becomes CR LF
    // like the other line ends of the stored text.
    expected.insert(int(expected.indexOf(QStringLiteral("Second"))), QStringLiteral("5 &lt; 6 &amp; &lt;b&gt;x&lt;/b&gt;\r\n"));
    EXPECT_EQ(description(*h), expected) << "markup characters of the clipboard stay text";
    EXPECT_EQ(e->oEditControl->controlSource(), QStringLiteral("bkproduct.description"));
}

TEST_F(Editors, LinkNamesLoseTheirTrailingBlanksOnly)
{
    // The name field is padded to its width; the link carries the name alone.
    row("textTemplate", {"pk", "name", "active", "pasteContent"}, {Value(int64_t(4)), Value("Long  name  "), Value(true), Value(false)});
    // An empty description leaves the link as the only content to compare.
    product(2, {"description"}, {Value("")});
    auto h = editingHost(2);
    bkwEditor* e = editor(*h, QStringLiteral("XStandard"));
    ASSERT_TRUE(e);
    // The list entry is found without the trailing blanks, although the record holds them.
    choose(e, QStringLiteral("Long  name"));
    e->oInsertFromTemplate->insertFromTemplate();
    // The double blank inside the name stays; only those at the end are gone.
    EXPECT_EQ(description(*h), QStringLiteral("@templateLong  name@"));
}

TEST_F(Editors, YouTubeCodeGoesInAtTheCaretOfItsPage)
{
    const QString url = QStringLiteral("https://www.youtube.com/watch?v=abc");
    for (const char* variant : {"XStandard", "nBit"}) {
        for (bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(variant) + (cancel ? " cancelled" : ""));
            auto h = editingHost();
            bkwEditor* e = editor(*h, QString::fromLatin1(variant));
            ASSERT_TRUE(e);
            int at = 0;
            if (auto* x = qobject_cast<bkwEditorXStandard*>(e)) {
                // The button works on page 2 only, and the caret is set in the source there, in
                // front of the paragraph tag.
                x->pgfXStandard->setActivePage(2);
                at = int(x->edtHTML->toPlainText().indexOf(QStringLiteral("<p>Second")));
                QTextCursor c = x->edtHTML->textCursor();
                c.setPosition(at);
                x->edtHTML->setTextCursor(c);
            } else {
                // This variant has just the rich view, so the caret can only stand before the
                // word, inside the paragraph.
                caretAt(e->oEditControl, int(e->oEditControl->toPlainText().indexOf(QStringLiteral("Second"))));
            }
            QString code;
            bk::test::WhenShown<bkwEmbedYouTube> person([&](bkwEmbedYouTube* shown) {
                shown->txtURL->setText(url);
                // The code is taken from the open dialog, so the test checks where it goes in
                // without fixing its wording.
                code = shown->buildCode();
                // Cancel is pressed after the address was entered, so a code that is ready must
                // still not go in.
                if (cancel) press(shown->ctrOKCancel->cmdCancel);
                else press(shown->ctrOKCancel->cmdOK);
            });
            press(e->cmdInsertYouTube);
            EXPECT_EQ(person.times, 1);
            QString expected = kStored;
            if (!cancel) {
                // The place differs by variant: before the paragraph tag in the source, before the
                // word in the rich view.
                const QString before = qobject_cast<bkwEditorXStandard*>(e) ? QStringLiteral("<p>Second") : QStringLiteral("Second");
                expected.insert(int(expected.indexOf(before)), code);
            }
            EXPECT_EQ(description(*h), expected);
            delete e;
        }
    }
}

TEST_F(Editors, PreviewMergesACopyIntoOneOwnerOnlyFile)
{
    auto h = editingHost();
    bkwEditor* e = editor(*h, QStringLiteral("nBit"));
    ASSERT_TRUE(e);
    // Three links: an active template, an inactive one and one that does not exist. Only the first
    // yields text, so the merged page has two bars with nothing after them.
    const QString unsaved = QStringLiteral("<p>@templateCare@|@templateOld@|@templateNone@</p>");
    // Changed in the cursor and not saved, so the preview has to work from the current field and
    // not from the database.
    bk::editors::fieldOf(e, QStringLiteral("bkproduct.description")).cursor->replace("description", Value(unsaved.toStdString()));
    QStringList shownFiles;
    bk::test::WhenShown<bkHTMLViewer> person([&](bkHTMLViewer* v) {
        // The address is noted while the viewer is open, and OK lets the press return.
        shownFiles << v->cURL();
        press(v->ctrOKCancel->cmdOK);
    });
    for (int i = 0; i < 2; ++i) press(e->cmdPreview);
    ASSERT_EQ(shownFiles.size(), 2);
    EXPECT_EQ(shownFiles[0], shownFiles[1]) << "one file for every preview";
    const QFileInfo page(shownFiles[0]);
    EXPECT_EQ(page.fileName(), QStringLiteral("~3QK14PJPG.html"));
    const QFileInfo folder(page.absolutePath());
    // In Qt's permission bits the mask 0x0077 covers group and others, and none of these may be
    // set on the folder.
    EXPECT_EQ(folder.permissions() & 0x0077, QFileDevice::Permissions()) << "nobody but the owner";
    EXPECT_EQ(page.permissions() & 0x0077, QFileDevice::Permissions());
    // The mask 0x7700 covers owner and current user: both may read and write, and neither may
    // execute.
    EXPECT_EQ(page.permissions() & 0x7700, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QFile f(shownFiles[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // The template's paragraph is inserted as markup inside the outer one, and the links without
    // text leave nothing between the bars.
    EXPECT_TRUE(text.contains(QStringLiteral("<body><p><p>Wash cold</p>||</p></body>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("http-equiv=\"X-UA-Compatible\" content=\"chrome=1\"")));
    EXPECT_EQ(description(*h), unsaved) << "the record as it was";
}

TEST_F(Editors, StyleListIsTheGlobalFolderOnesElseTheShippedOnes)
{
    auto h = editingHost();
    // Ends with a slash because file names are appended directly.
    const QString global = QString::fromStdString(dir.file("global/"));
    QDir().mkpath(global);
    services.setGlobalPath(global);
    // Made while the folder is still empty, so the shipped list has to serve.
    auto* shipped = qobject_cast<bkwEditorXStandard*>(editor(*h, QStringLiteral("XStandard")));
    ASSERT_TRUE(shipped);
    EXPECT_TRUE(shipped->oEditControl->styles().startsWith(QStringLiteral("<?xml"))) << "the shipped file's contents";
    EXPECT_TRUE(shipped->oEditControl->styleNames().contains(QStringLiteral("Heading 1")));
    // The element is found with a small h, so the lookup ignores case.
    EXPECT_EQ(shipped->oEditControl->styleElement(QStringLiteral("heading 1")), QStringLiteral("h1"));
    QFile custom(global + QStringLiteral("customStyles.xml"));
    ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
    custom.write("<styles><style name=\"Fine print\" elt=\"small\"/></styles>");
    // Closing writes out the buffered text, so the next editor reads the complete file.
    custom.close();
    // A new editor is made once the file exists, which shows the choice of list at creation.
    auto* own = qobject_cast<bkwEditorXStandard*>(editor(*h, QStringLiteral("XStandard")));
    ASSERT_TRUE(own);
    // With a list of its own styles() gives the path of the file, whereas for the shipped list it
    // gave the contents.
    EXPECT_EQ(own->oEditControl->styles(), custom.fileName());
    // The custom list replaces the shipped one; Heading 1 and the others are not merged in.
    EXPECT_EQ(own->oEditControl->styleNames(), QStringList{QStringLiteral("Fine print")});
}

TEST_F(Editors, BothVariantsDrawn)
{
    auto h = editingHost();
    for (const char* variant : {"XStandard", "nBit"}) {
        bkwEditor* e = editor(*h, QString::fromLatin1(variant));
        ASSERT_TRUE(e);
        // Taken off the page so the editor is drawn alone at the size set next.
        e->setParent(nullptr);
        e->resize(720, 380);
        choose(e, QStringLiteral("Care"));
        screenshot(e, QStringLiteral("bkwEditor") + QString::fromLatin1(variant));
        // Back on its page before it is deleted, so it ends with its host still around it, as in
        // the other tests.
        e->setParent(h->bkPage2);
        delete e;
    }
}
