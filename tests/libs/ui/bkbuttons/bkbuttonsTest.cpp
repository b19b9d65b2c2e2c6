#include "../UiTestSupport.h"
#include "Cursor.h"
#include "DataSession.h"
#include "HtmlEditorControl.h"
#include "SpellDocumentApp.h"
#include "bkDisappearingCommandButton.h"
#include "bkEditBox.h"
#include "bkEditorButton.h"
#include "bkGetButton.h"
#include "bkHTMLEditorButtons.h"
#include "bkHostCallButton.h"
#include "bkPageFrame.h"
#include "bkShowHideButton.h"
#include "bkSpellCheckButton.h"
#include "bkTextBox.h"
#include "bkWizardButton.h"
#include "errorNumber.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>
#include <QTextEdit>

using namespace bk;

namespace {

// A host form with what the buttons call on it.
class Host : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lCanAdd MEMBER lCanAdd)
    Q_PROPERTY(bool lCanDelete MEMBER lCanDelete)
    Q_PROPERTY(QString cFolder MEMBER cFolder)
public:
    Q_INVOKABLE void add() { calls << QStringLiteral("add"); }
    Q_INVOKABLE void next() { calls << QStringLiteral("next"); }
    bool lCanAdd = true;
    bool lCanDelete = true;
    QString cFolder = QStringLiteral("unset");
    QStringList calls;
};

// The editor control on a rich text edit, as the description editor will be.
class TextEditHtmlEditor : public QTextEdit, public HtmlEditorControl {
public:
    void insertAtCursor(const QString& text, int) override
    {
        if (!m_source.isEmpty()) return; // refused while bound
        textCursor().insertText(text);
    }
    QString documentHTML() const override { return toPlainText(); }
    QString value() const override { return toPlainText(); }
    void setValue(const QString& html) override { setPlainText(html); }
    QString controlSource() const override { return m_source; }
    void setControlSource(const QString& s) override { m_source = s; }
    void refreshControl() override { ++refreshed; }
    void focusControl() override { setFocus(); }
    int refreshed = 0;

private:
    QString m_source;
};

// Stands in for the word processor and records what the button asked.
struct StandInLog {
    QStringList calls;
    bool documentExistedWhileChecking = false;
    int errors = 0;
    QString corrected;
};

class StandInSpeller : public SpellDocumentApp {
public:
    explicit StandInSpeller(StandInLog& log) : m_log(log) {}
    bool available() const override { return true; }
    void newDocument() override { m_log.calls << QStringLiteral("new"); }
    void saveAs(const QString& path) override
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        m_log.calls << QStringLiteral("saveAs");
    }
    QString content() const override { return m_content; }
    void setContent(const QString& t) override
    {
        m_content = t;
        m_log.documentExistedWhileChecking = QFile::exists(bkSpellCheckButton::documentPath());
    }
    int spellingErrorCount() const override { return m_log.errors; }
    void checkSpelling() override
    {
        m_log.calls << QStringLiteral("check");
        m_content = m_log.corrected;
    }
    void setVisible(bool v) override { m_log.calls << (v ? QStringLiteral("show") : QStringLiteral("hide")); }
    void closeDocument() override { m_log.calls << QStringLiteral("close"); }
    void quit() override { m_log.calls << QStringLiteral("quit"); }

private:
    StandInLog& m_log;
    QString m_content;
};

class Buttons : public uitest::UiTest {
protected:
    void SetUp() override
    {
        uitest::UiTest::SetUp();
        box = new bkEditBox(&host);
        box->setObjectName(QStringLiteral("edtDescription"));
    }
    void TearDown() override
    {
        SpellDocumentApp::setMaker({});
        uitest::UiTest::TearDown();
    }
    template <typename B>
    B* editorButton()
    {
        auto* b = new B(&host);
        b->setProperty("cEditBox", QStringLiteral("edtDescription"));
        b->init();
        b->refresh();
        return b;
    }

    // Before the host: the spell-check button keeps its checker until the
    // host destroys it, and quits it then, so the log must still be there.
    StandInLog spellLog;
    Host host;
    bkEditBox* box = nullptr;
};

class ContinueErrorMgr : public bkErrorMgr {
public:
    QString getAction(bkException*) override { return {}; }
};

class PickingDirButton : public bkGetDirButton {
public:
    using bkGetDirButton::bkGetDirButton;
    QString answer;

protected:
    QString askDirectory() override { return answer; }
};

class CancelledColourButton : public bkHTMLColorButton {
public:
    using bkHTMLColorButton::bkHTMLColorButton;
    std::optional<QColor> answer;

protected:
    std::optional<QColor> askColor() override { return answer; }
};

} // namespace

TEST_F(Buttons, BoldWrapsTheSelectionOrLeavesTheCaretBetweenTheTags)
{
    auto* bold = editorButton<bkHTMLBoldButton>();
    box->setValue(QStringLiteral("a big sale"));
    box->select(2, 3);
    bold->click();
    EXPECT_EQ(box->value(), QStringLiteral("a <b>big</b> sale"));
    EXPECT_EQ(box->selStart(), 5);
    EXPECT_EQ(box->selLength(), 3);
    box->setValue(QStringLiteral("ab"));
    box->select(1, 0);
    bold->click();
    EXPECT_EQ(box->value(), QStringLiteral("a<b></b>b"));
    EXPECT_EQ(box->selStart(), 4);
    EXPECT_EQ(box->selLength(), 0);
}

TEST_F(Buttons, BulletBreakColourAndSort)
{
    box->setValue(QStringLiteral("ab"));
    box->select(0, 1);
    editorButton<bkHTMLBulletButton>()->click();
    // The edit box keeps a carriage return as its line break.
    EXPECT_EQ(box->value(), QStringLiteral("a\n<li>b"));
    box->setValue(QStringLiteral("red"));
    box->select(0, 3);
    auto* colour = editorButton<CancelledColourButton>();
    colour->click(); // cancelled: nothing goes in
    EXPECT_EQ(box->value(), QStringLiteral("red"));
    colour->answer = QColor(255, 0, 0);
    colour->click();
    EXPECT_EQ(box->value(), QStringLiteral("<span style=\"color:#FF0000;\">red</span>"));
    box->setValue(QStringLiteral("pear,apple,fig"));
    editorButton<bkEditorSortButton>()->click();
    EXPECT_EQ(box->value(), QStringLiteral("apple,fig,pear"));
}

TEST_F(Buttons, DeleteButtonHiddenAtCreationStaysHiddenAndTurnsDisabled)
{
    host.lCanDelete = false;
    auto* hidden = new bkDeleteButton(&host);
    hidden->init();
    host.lCanDelete = true;
    hidden->refresh();
    EXPECT_TRUE(hidden->isHidden());
    auto* shown = new bkDeleteButton(&host);
    shown->init();
    host.lCanDelete = false;
    shown->refresh();
    EXPECT_FALSE(shown->isHidden());
    EXPECT_FALSE(shown->isEnabled());
    auto* add = new bkAddButton(&host);
    add->init();
    add->click();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("add")});
    EXPECT_EQ(add->text(), QStringLiteral("&Add"));
}

TEST_F(Buttons, HostWithoutTheOperationFailsThroughTheErrorManager)
{
    makeErrorMgr(std::make_unique<ContinueErrorMgr>());
    auto* save = new bkSaveButton(&host);
    save->init();
    save->click();
    const auto rows = logRows();
    ASSERT_EQ(rows->reccount(), 1);
    EXPECT_EQ(rows->value(1, "errorno").toInt(), 1734);
}

TEST_F(Buttons, DisappearingButtonKeptByAReturnWithinItsTimeout)
{
    host.show();
    auto* pop = new bkDisappearingCommandButton(&host);
    pop->init();
    pop->show();
    pop->startTimeout();
    bkButtonHideTimer* timer = pop->oHideTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 250);
    EXPECT_TRUE(timer->isActive());
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(pop, &enter); // back before the timer's tick
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(pop->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pop, &leave);
    ASSERT_TRUE(timer->isActive());
    // The tick, given rather than waited for.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_FALSE(pop->isVisible());
    EXPECT_FALSE(timer->isActive());
}

TEST_F(Buttons, ShowThenHideRestoresTheMaskCharacter)
{
    auto* password = new bkTextBox(&host);
    password->setObjectName(QStringLiteral("txtPassword"));
    password->setPasswordChar(QStringLiteral("*"));
    auto* toggle = new bkShowHideButton(&host);
    toggle->setProperty("cTargetTextBox", QStringLiteral("txtPassword"));
    toggle->click();
    EXPECT_EQ(toggle->text(), QStringLiteral("Hide"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    toggle->click();
    EXPECT_EQ(toggle->text(), QStringLiteral("Show"));
    EXPECT_EQ(password->passwordChar(), QStringLiteral("*"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
}

TEST_F(Buttons, PickerStoresIntoItsTargetAndEmptyWhenCancelled)
{
    host.setWindowTitle(QStringLiteral("Options"));
    auto* pick = new PickingDirButton(&host);
    pick->setProperty("cTarget", QStringLiteral("cFolder"));
    pick->init();
    EXPECT_EQ(pick->property("cText").toString(), QStringLiteral("Directory"));
    EXPECT_EQ(pick->property("cCaption").toString(), QStringLiteral("Options"));
    pick->answer = QStringLiteral("/srv/images");
    pick->click();
    EXPECT_EQ(host.cFolder, QStringLiteral("/srv/images"));
    auto* txt = new bkTextBox(&host);
    txt->setObjectName(QStringLiteral("txtGetDir"));
    pick->setProperty("cTarget", QStringLiteral("txtGetDir.value"));
    pick->answer.clear();
    txt->setValue(QStringLiteral("old"));
    pick->click();
    EXPECT_EQ(txt->text(), QString());
    EXPECT_EQ(bkGetFileButton::nameFilter(QStringLiteral("Image files:jpg,png")), QStringLiteral("Image files (*.jpg *.png)"));
    EXPECT_EQ(bkGetFileButton::nameFilter(QStringLiteral("csv")), QStringLiteral("*.csv"));
}

TEST_F(Buttons, WizardButtonsPerPage)
{
    host.resize(500, 300);
    auto* frame = new bkPageFrame(&host);
    frame->setObjectName(QStringLiteral("pgfWizard"));
    for (const char* c : {"One", "Two", "Three"}) frame->addPage(QString::fromLatin1(c));
    frame->init();
    auto* back = new bkWizardBackButton(&host);
    auto* next = new bkWizardNextButton(&host);
    auto* cancel = new bkWizardCancelButton(&host);
    auto* finish = new bkWizardFinishButton(&host);
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{back, next, cancel, finish}) b->init();
    EXPECT_EQ(back->pos(), QPoint(112, 248));
    auto shown = [&] {
        QStringList s;
        for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{back, next, cancel, finish}) {
            b->refresh();
            if (!b->isHidden()) s << b->text();
        }
        return s;
    };
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Next >"), QStringLiteral("Cancel")}));
    frame->setActivePage(3);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("< Back"), QStringLiteral("Cancel"), QStringLiteral("Finish")}));
    next->click();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("next")});
}

TEST_F(Buttons, SpellCheckWithoutErrorsKeepsTheTextAndStillMakesTheDocument)
{
    StandInLog& log = spellLog;
    SpellDocumentApp::setMaker([this] { return std::make_unique<StandInSpeller>(spellLog); });
    auto* spell = editorButton<bkSpellCheckButton>();
    EXPECT_TRUE(spell->isEnabled());
    box->setValue(QStringLiteral("All good here"));
    spell->refresh();
    EXPECT_TRUE(spell->styleSheet().contains(QStringLiteral("color: black")));
    spell->click();
    EXPECT_EQ(box->value(), QStringLiteral("All good here"));
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("new"), QStringLiteral("saveAs"), QStringLiteral("close")}));
    EXPECT_TRUE(log.documentExistedWhileChecking);
    EXPECT_FALSE(QFile::exists(bkSpellCheckButton::documentPath()));
    EXPECT_TRUE(spell->styleSheet().contains(QStringLiteral("rgb(0,255,0)")));
    // A change by the user turns the caption black again.
    box->setValue(QStringLiteral("All good here!"));
    spell->refresh();
    EXPECT_TRUE(spell->styleSheet().contains(QStringLiteral("color: black")));
    // With errors the checker is shown for the interactive check, then hidden.
    log.calls.clear();
    log.errors = 1;
    log.corrected = QStringLiteral("the end");
    EXPECT_EQ(spell->checkSpelling(QStringLiteral("teh end")), QStringLiteral("the end"));
    EXPECT_EQ(log.calls, (QStringList{QStringLiteral("new"), QStringLiteral("saveAs"), QStringLiteral("show"),
                                      QStringLiteral("check"), QStringLiteral("hide"), QStringLiteral("close")}));
    // The button quits the checker it started when it goes.
    log.calls.clear();
    delete spell;
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("quit")});
}

TEST(SpellDictionary, TehIsMisspeltAndTheIsSuggested)
{
    EnchantSpellDocumentApp app;
    ASSERT_TRUE(app.available());
    app.setContent(QStringLiteral("Fix teh price"));
    EXPECT_EQ(app.spellingErrorCount(), 1);
    const auto found = app.misspellings();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].word, QStringLiteral("teh"));
    EXPECT_TRUE(found[0].suggestions.contains(QStringLiteral("the")));
    app.replaceWord(QStringLiteral("teh"), QStringLiteral("the"));
    EXPECT_EQ(app.content(), QStringLiteral("Fix the price"));
}

TEST_F(Buttons, HtmlEditorButtonsOnTheEditorControl)
{
    auto* editor = new TextEditHtmlEditor();
    editor->setParent(&host);
    editor->setObjectName(QStringLiteral("oEditor"));
    DataSession session;
    SessionScope scope(session);
    auto products = Cursor::create("descr M", "products");
    products->append({Value("<p>Soft <b>wool</b></p>")});
    session.open(products);

    auto* clear = new bkHTMLClearFormatting(&host);
    clear->click(); // no target: nothing
    clear->setProperty("cTargetControl", QStringLiteral("oEditor"));
    clear->setProperty("cControlSource", QStringLiteral("products.descr"));
    clear->click();
    EXPECT_EQ(QString::fromStdString(products->get("descr").text()), QStringLiteral("<P>Soft wool</P>"));
    EXPECT_EQ(editor->refreshed, 1);

    auto* paste = new bkHTMLPastePlain(&host);
    paste->setProperty("cTargetControl", QStringLiteral("oEditor"));
    editor->setControlSource(QStringLiteral("products.descr"));
    editor->setPlainText(QStringLiteral("Start"));
    editor->moveCursor(QTextCursor::End);
    QApplication::clipboard()->setText(QStringLiteral(" one\rtwo"));
    paste->click();
    EXPECT_EQ(editor->controlSource(), QStringLiteral("products.descr"));
    EXPECT_EQ(QString::fromStdString(products->get("descr").text()), editor->documentHTML());
    EXPECT_TRUE(editor->documentHTML().startsWith(QStringLiteral("Start one")));
}

#include "bkbuttonsTest.moc"
