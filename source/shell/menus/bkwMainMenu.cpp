/*
 * Builds the menu bar of the main window and runs the actions behind it. build takes the entry
 * lists from the pad methods and gives them to makePad with this object as the owner, under whose
 * guard the actions run. Short actions are lambdas inside the lists, longer ones are methods
 * further down. Actions look up the application, the forms manager and the data manager at the
 * moment they run, so the menu holds no pointers to them that could go stale.
 */
#include "bkwMainMenu.h"

#include "BuiltClasses.h"
#include "MenuDialogs.h"
#include "MenuTasks.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "RefreshTimerOff.h"
#include "Spreadsheet.h"
#include "SupportSnapshot.h"
#include "bkApplication.h"
#include "bkDataMgr.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <memory>

using bk::QObjectAdapter;
using bk::shell::MenuEntry;

namespace {

QObject* global(const char* name) { return QObjectAdapter::globalObject(name); }

// A missing object reads as an invalid QVariant. The conditions below rest on that: it turns into
// false, 0 or an empty text, so the entry concerned is hidden or disabled.
QVariant read(const QObject* o, std::string_view name) { return o ? QObjectAdapter::readProperty(o, name) : QVariant(); }

const QString kFAQURL = QStringLiteral("https://support.wexmora.com/faq/");

// The runtime's edit commands on the control that has the focus: line
// edits and text boxes offer them; any other control offers none.
struct EditCommand {
    // Null makes the row a separator.
    const char* prompt;
    QChar key;
    QKeySequence shortcut;
    const char* slot; // null: no standard control offers it
};

// The rows stand in menu order. Slot names are passed to Qt as text, so they must match the slots
// of the text controls exactly; "clear" is the one that runEditCommand handles itself. Rows with a
// prompt but no slot are listed and stay disabled.
const EditCommand kEditCommands[] = {
    {"Undo", QLatin1Char('U'), QKeySequence(QStringLiteral("Ctrl+Z")), "undo"},
    {"Redo", QLatin1Char('d'), QKeySequence(QStringLiteral("Ctrl+R")), "redo"},
    {nullptr, {}, {}, nullptr},
    {"Cut", QLatin1Char('t'), QKeySequence(QStringLiteral("Ctrl+X")), "cut"},
    {"Copy", QLatin1Char('C'), QKeySequence(QStringLiteral("Ctrl+C")), "copy"},
    {"Paste", QLatin1Char('P'), QKeySequence(QStringLiteral("Ctrl+V")), "paste"},
    {"Paste Special...", QLatin1Char('S'), {}, nullptr},
    {"Clear", QLatin1Char('a'), {}, "clear"},
    {nullptr, {}, {}, nullptr},
    {"Select All", QLatin1Char('l'), QKeySequence(QStringLiteral("Ctrl+A")), "selectAll"},
    {nullptr, {}, {}, nullptr},
    {"Find...", QLatin1Char('F'), QKeySequence(QStringLiteral("Ctrl+F")), nullptr},
    {"Replace...", QLatin1Char('e'), QKeySequence(QStringLiteral("Ctrl+L")), nullptr},
};

bool isTextControl(const QWidget* w)
{
    // A null widget fails all three casts, so having no focus counts as having no text control.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

bool readOnly(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->isReadOnly();
    // A control of another kind counts as read-only, so nothing that changes text is offered for
    // it.
    return true;
}

bool offers(const QWidget* w, const QByteArray& slot)
{
    if (!isTextControl(w)) return false;
    // Copy and Select All leave the text as it is, so they are offered on read-only controls too.
    // Whether there is a selection, or anything to undo or paste, is not looked at.
    const bool changes = slot == "undo" || slot == "redo" || slot == "cut" || slot == "paste" || slot == "clear";
    return !(changes && readOnly(w));
}

// Clear takes out the selection, as the runtime's Clear does; the text
// controls' own clear() would empty them.
void runEditCommand(QWidget* w, const QByteArray& slot)
{
    // Asked again although the entry was enabled: a shortcut runs without the popup opening, and
    // the focus may have moved to another control since the state was last set.
    if (!offers(w, slot)) return;
    if (slot == "clear") {
        if (auto* l = qobject_cast<QLineEdit*>(w)) {
            // Without a selection del() would delete the character to the right of the cursor,
            // hence the test.
            if (l->hasSelectedText()) l->del();
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            // textCursor() returns a copy, but its edits go to the shared document, so the text
            // does change. With no selection the call does nothing.
            t->textCursor().removeSelectedText();
        } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
            p->textCursor().removeSelectedText();
        }
        return;
    }
    // Called by name because the three control classes share no base class that has these slots.
    QMetaObject::invokeMethod(w, slot.constData());
}

} // namespace

// The window is also the parent, so it deletes this object with itself. The entry conditions are
// first read inside build, so the application has to be reachable by then.
bkwMainMenu::bkwMainMenu(QMainWindow* window) : bkCustom(window), m_window(window)
{
    setName(QStringLiteral("bkwMainMenu"));
    setObjectName(QStringLiteral("bkwMainMenu"));
    build();
}

bkwMainMenu::~bkwMainMenu() = default;

QObject* bkwMainMenu::app() const
{
    // The window's own application comes first. A missing or null oApp property gives a null
    // pointer and leads on to the global one.
    if (m_window)
        if (QObject* a = read(m_window, "oApp").value<QObject*>()) return a;
    return global("oApp");
}

QMenu* bkwMainMenu::popup(const QString& prompt) const
{
    // Popups carry their bare prompt as object name, and findChild goes down through all levels,
    // so "Export" is found inside File. Two popups with the same prompt could not be told apart
    // here.
    return m_bar ? m_bar->findChild<QMenu*>(prompt) : nullptr;
}

void bkwMainMenu::build()
{
    // Without a window no bar is made, which is why popup tests m_bar.
    if (!m_window) return;
    m_bar = new QMenuBar(m_window);
    m_bar->setObjectName(QString::fromLatin1(kBarName));
    using bk::shell::makePad;
    // The pad methods run while this array is filled, so the lists are complete before the first
    // popup exists. The order here is the order on the bar.
    const struct {
        const char* prompt;
        QList<MenuEntry> entries;
        const char* tip;
    } pads[] = {
        {"File", filePad(), "Import, export and exit"},
        {"Edit", editPad(), "Edit commands for the current field"},
        {"Tools", toolsPad(), "Maintenance forms and tools"},
        {"Window", windowPad(), "Arrange and close the open forms"},
        {"Help", helpPad(), "Displays help options for Wexmora"},
    };
    for (const auto& pad : pads) {
        const QString prompt = QString::fromLatin1(pad.prompt);
        // The first letter is the access key: "File" is shown as "&File". addMenu does not take
        // ownership of a popup; makePad has already made it a child of the bar.
        m_bar->addMenu(makePad(m_bar, prompt, prompt.front(), pad.entries, this, QString::fromLatin1(pad.tip)));
    }
    m_window->setMenuBar(m_bar);
}

QList<MenuEntry> bkwMainMenu::filePad()
{
    using bk::shell::openForm;
    using bk::shell::withTimerOff;
    // The key is copied into the returned function, which lives on in the menu long after this
    // method has ended.
    const auto exportOf = [](const char* key) { return [k = QString::fromLatin1(key)] { bk::shell::taskExport(k); }; };
    // Used as onlyWhen below, so the Custom Fields line is decided when the menu is built, and
    // switching the option later has no effect on it in this run.
    const auto linked = [this] { return read(app(), "lUseLinkedCustomFields").toBool(); };
    MenuEntry import{QStringLiteral("Import"), QLatin1Char('I')};
    import.popup = {
        {QStringLiteral("Products"), QLatin1Char('P'), withTimerOff([] { openForm(QStringLiteral("bkwImportProducts")); })},
        {QStringLiteral("Product/Family Custom Fields"), QLatin1Char('C'),
         withTimerOff([] { openForm(QStringLiteral("bkwImportProductCustomFields")); })},
    };
    MenuEntry exports{QStringLiteral("Export"), QLatin1Char('E')};
    exports.popup = {
        {QStringLiteral("Categories"), QLatin1Char('C'), exportOf("category2")},
        {QStringLiteral("Brands"), QLatin1Char('B'), exportOf("brand")},
        {QStringLiteral("Products"), QLatin1Char('P'), exportOf("product")},
        {QStringLiteral("Families"), QLatin1Char('F'), exportOf("family")},
        {QStringLiteral("Custom Fields"), QLatin1Char('d'),
         withTimerOff([] { openForm(QStringLiteral("bkwExportCFLink")); }), linked},
        MenuEntry::separator(),
        {QStringLiteral("BigCommerce Gift Certificates"), QLatin1Char('G'), [this] { exportGiftCertificates(); }},
    };
    // The method is found by name when the entry is chosen; with no application object nothing
    // happens.
    MenuEntry exit{QStringLiteral("Exit"), QLatin1Char('x'), [this] {
                       if (QObject* a = app()) QMetaObject::invokeMethod(a, "exit");
                   }};
    exit.shortcut = QKeySequence(QStringLiteral("Alt+F4"));
    return {import, exports, MenuEntry::separator(), exit};
}

QList<MenuEntry> bkwMainMenu::editPad()
{
    QList<MenuEntry> entries;
    for (const EditCommand& c : kEditCommands) {
        if (!c.prompt) {
            entries << MenuEntry::separator();
            continue;
        }
        // Held by value, as both functions below outlive the loop. An empty name stands for a
        // command without a slot.
        const QByteArray slot = c.slot ? QByteArray(c.slot) : QByteArray();
        MenuEntry e{QString::fromLatin1(c.prompt), c.key};
        e.shortcut = c.shortcut;
        // The focus is looked up at each call, so the same entry serves whichever control has it
        // at that time.
        e.action = [slot] { runEditCommand(QApplication::focusWidget(), slot); };
        // The test for an empty name is needed: offers would accept it on a text control, because
        // it is not among the commands that change text.
        e.enabledWhen = [slot] { return !slot.isEmpty() && offers(QApplication::focusWidget(), slot); };
        entries << e;
    }
    return entries;
}

QList<MenuEntry> bkwMainMenu::toolsPad()
{
    using bk::shell::openForm;
    const auto opens = [](const char* form) { return [f = QString::fromLatin1(form)] { openForm(f); }; };
    // name and value are kept as bare pointers for the life of the menu, so callers must pass
    // string literals.
    const auto appIs = [this](const char* name, const char* value) {
        return [this, name, value] { return read(app(), name).toString() == QLatin1String(value); };
    };
    // A profile without the switch counts as off.
    const auto webSwitch = [](const char* name) { return [name] { return read(global("oWebApp"), name).toBool(); }; };
    const auto linked = [this] { return read(app(), "lUseLinkedCustomFields").toBool(); };
    // b2b and celerant are used as onlyWhen, so entries for another system are left out of the
    // menu altogether rather than disabled.
    const auto b2b = appIs("cWebApp", "B2BWave");
    const auto celerant = appIs("cPOSSystem", "Celerant");
    MenuEntry merge{QStringLiteral("Merge/Copy Categories..."), QLatin1Char('M'), opens("bkwMergeCategoryForm")};
    // Set as a field because the constructor takes no enabledWhen. Unlike the hidden entries, this
    // one stays listed and is checked at each opening: cWebApp "BigCommerce" enables it, "B2BWave"
    // disables it.
    merge.enabledWhen = appIs("cWebApp", "BigCommerce");
    // Some separators carry the condition of a neighbouring group, so that a group left out takes
    // its line along. With neither linked fields nor B2BWave, just one separator remains between
    // the last entry before Custom Fields and "Run daily maintenance".
    return {
        {QStringLiteral("Text templates"), QLatin1Char('T'), opens("bkwTextTemplateForm")},
        {QStringLiteral("Landing Pages"), QLatin1Char('L'), opens("bkwLandingPageForm"), webSwitch("lShowLandingPageForm")},
        {QStringLiteral("Coupons"), QLatin1Char('u'), opens("bkwCouponForm")},
        {QStringLiteral("Customers"), QLatin1Char('s'), opens("bkwCustomerForm"), b2b},
        {QStringLiteral("Redirects"), {}, opens("bkwRedirectForm"), webSwitch("lSyncRedirects")},
        MenuEntry::separator(),
        {QStringLiteral("Custom Fields"), QLatin1Char('F'), opens("bkwCFNameForm"), linked},
        {QStringLiteral("Custom Field Values"), QLatin1Char('V'), opens("bkwCFTextForm"), linked},
        MenuEntry::separator(b2b),
        {QStringLiteral("B2B Wave Statuses"), {}, opens("bkwStatuses"), b2b},
        MenuEntry::separator(linked),
        {QStringLiteral("Run daily maintenance"), QLatin1Char('y'), [this] { runDailyMaintenance(); }},
        {QStringLiteral("Purge Products..."), QLatin1Char('g'), opens("bkwPurgeProducts")},
        merge,
        {QStringLiteral("Refresh Merchant Center Feeds..."), QLatin1Char('e'),
         bk::shell::withTimerOff([] { openForm(QStringLiteral("wxMerchantCenterFeeds")); }),
         [] { return read(global("oRemoteConfig"), "lMerchantCenterFeedsEnabled").toBool(); }},
        MenuEntry::separator(),
        {QStringLiteral("Link Category records..."), QLatin1Char('C'), opens("bkwCategoryLinkerForm")},
        {QStringLiteral("Link Product records..."), QLatin1Char('d'), opens("bkwProductLinkerForm")},
        MenuEntry::separator(celerant),
        {QStringLiteral("Celerant Order Lookup"), {}, opens("wxCelerantOrderLookup"), celerant},
        MenuEntry::separator(),
        {QStringLiteral("Reindex..."), QLatin1Char('R'), [this] { reindex(); }},
        {QStringLiteral("Fix Uniqueness Violations..."), QLatin1Char('x'),
         [] {
             // The cast gives null when oData is missing or of another class, and the entry then
             // does nothing.
             if (auto* data = qobject_cast<bkDataMgr*>(global("oData"))) data->fixUniquenessViolations();
         }},
        MenuEntry::separator(),
        {QStringLiteral("Options..."), QLatin1Char('O'), [this] { options(); }},
    };
}

QList<MenuEntry> bkwMainMenu::windowPad()
{
    // The method name is kept as a pointer, so it must be a literal. The forms manager is looked
    // up at each click.
    const auto formsCall = [](const char* method) {
        return [method] {
            if (QObject* forms = global("oForms")) QMetaObject::invokeMethod(forms, method);
        };
    };
    // Read at each opening of the popup: with one open form Close All is enabled, while Cascade
    // and Tile Vertically wait for a second. Without a forms manager the count is 0 and all three
    // are disabled.
    const auto atLeast = [](int n) { return [n] { return read(global("oForms"), "count").toInt() >= n; }; };
    MenuEntry cascade{QStringLiteral("Cascade"), QLatin1Char('C'), formsCall("cascade")};
    cascade.enabledWhen = atLeast(2);
    MenuEntry tile{QStringLiteral("Tile Vertically"), QLatin1Char('T'), formsCall("tileVertical")};
    tile.enabledWhen = atLeast(2);
    MenuEntry closeAll{QStringLiteral("Close All"), QLatin1Char('A'), formsCall("closeAll")};
    closeAll.enabledWhen = atLeast(1);
    return {cascade, tile, closeAll, MenuEntry::separator(),
            {QStringLiteral("Clear Form Settings"), QLatin1Char('S'), formsCall("clearSettings")}};
}

QList<MenuEntry> bkwMainMenu::helpPad()
{
    using bk::shell::openForm;
    const auto opens = [](const char* form) { return [f = QString::fromLatin1(form)] { openForm(f); }; };
    // Takes a function rather than a text, so the address is read when the user clicks and follows
    // a changed setting. An empty address opens nothing.
    const auto browse = [this](std::function<QString()> address) {
        return [this, address] {
            if (auto* a = qobject_cast<bkApplication*>(app()); a && !address().isEmpty()) a->openURL(address());
        };
    };
    MenuEntry logs{QStringLiteral("View Logs"), QLatin1Char('L')};
    logs.popup = {
        {QStringLiteral("View Error Log"), QLatin1Char('E'), opens("bkErrorViewer")},
        {QStringLiteral("View/Print SyncLog"), QLatin1Char('S'), [this] { viewSyncLog(); }},
        {QStringLiteral("View Audit Log"), QLatin1Char('A'), opens("bkwAuditLogViewer")},
        {QStringLiteral("View System Log"), QLatin1Char('y'), opens("bkwSystemLogViewer")},
        {QStringLiteral("View Benchmark Log"), QLatin1Char('B'), opens("bkwBenchmarkLogViewer")},
    };
    return {
        {QStringLiteral("About Wexmora..."), QLatin1Char('A'),
         [this] {
             if (auto* a = qobject_cast<bkApplication*>(app())) a->about();
         }},
        MenuEntry::separator(),
        logs,
        MenuEntry::separator(),
        {QStringLiteral("Execute script..."), QLatin1Char('x'), [this] { executeScript(); }},
        MenuEntry::separator(),
        {QStringLiteral("Check for updates"), QLatin1Char('u'),
         [this] {
             // The method is optional: an application that lacks it makes the entry do nothing,
             // where a call without the test would go to a method that is not there.
             if (QObject* a = app(); a && QObjectAdapter::hasMethod(a, "checkForUpdates"))
                 QObjectAdapter::invoke(a, "checkForUpdates", {bk::Value(false)});
         }},
        {QStringLiteral("User Guide"), QLatin1Char('G'), browse([this] { return read(app(), "cUserGuideURL").toString(); })},
        {QStringLiteral("FAQ"), QLatin1Char('F'), browse([] { return kFAQURL; })},
        {QStringLiteral("Help Desk"), QLatin1Char('H'),
         [this] {
             // The same test for the window, which need not have a help desk.
             if (m_window && QObjectAdapter::hasMethod(m_window, "getHelpDesk"))
                 QMetaObject::invokeMethod(m_window, "getHelpDesk");
         }},
        {QStringLiteral("Snapshot logs for Support"), QLatin1Char('p'), [this] { snapshot(); }},
    };
}

// ---- the actions ----

bool bkwMainMenu::closeFormsAndOpen(const QString& question, const QString& className)
{
    QObject* forms = global("oForms");
    // Starts at 0, so with no forms manager, or when the call by name fails, nobody is asked and
    // the method goes on.
    int visible = 0;
    if (forms) QMetaObject::invokeMethod(forms, "countVisible", Q_RETURN_ARG(int, visible));
    if (visible > 0) {
        auto* a = qobject_cast<bkApplication*>(app());
        // Without an application there is nobody to ask, and that counts as a refusal: open forms
        // are not closed unasked.
        if (!a || !a->yesNo(question)) return false;
    }
    // Taken after the question and held until the return, so the refresh timer is off both while
    // the forms close and while the new one opens.
    bk::ui::RefreshTimerOff off;
    if (forms) QMetaObject::invokeMethod(forms, "closeAll");
    bk::shell::openForm(className);
    // True means that the user did not refuse; it does not tell whether the form was really
    // opened.
    return true;
}

void bkwMainMenu::options()
{
    // A refusal leaves the forms as they are and also skips the refresh of the window.
    if (!closeFormsAndOpen(QStringLiteral("All forms must be closed to open Options. Close forms and continue?"),
                           QStringLiteral("bkwOptions")))
        return;
    // indexOfMethod wants the full signature with its parentheses. A window without a refresh
    // method is left alone.
    if (m_window && m_window->metaObject()->indexOfMethod("refresh()") >= 0)
        QMetaObject::invokeMethod(m_window, "refresh");
}

void bkwMainMenu::executeScript()
{
    // The result is not needed, since nothing follows the opening of the script form.
    closeFormsAndOpen(QStringLiteral("All forms must be closed to run scripts. Close forms and continue?"),
                      QStringLiteral("bkwExecScriptForm"));
}

void bkwMainMenu::exportGiftCertificates()
{
    auto* a = qobject_cast<bkApplication*>(app());
    // With no application to ask, the answer is no and the zero balances are filtered out below.
    const bool zeroBalances = a && a->yesNo(QStringLiteral("Include zero balance gift certificates?"));
    bk::shell::Owned progress(bk::makeIfBuilt(QStringLiteral("progress")));
    // Lets the steps below run the same with or without a progress window. An empty status moves
    // the bar on and leaves the text as it was.
    const auto step = [&](const QString& status, bool advance) {
        if (!progress) return;
        if (advance) QMetaObject::invokeMethod(progress.get(), "update", Q_ARG(QVariant, QVariant()));
        if (!status.isEmpty()) QMetaObject::invokeMethod(progress.get(), "setStatus", Q_ARG(QString, status));
    };
    if (progress) {
        QMetaObject::invokeMethod(progress.get(), "setCaption",
                                  Q_ARG(QString, QStringLiteral("Export BigCommerce Gift Certificates")));
        QMetaObject::invokeMethod(progress.get(), "show", Q_ARG(int, 2));
        // The total of 2 matches the two calls of step that advance: one when the saving starts,
        // one when it has ended. The first call sets the text only. Another advancing step needs a
        // higher total.
        QMetaObject::invokeMethod(progress.get(), "setTotal", Q_ARG(qint64, 2), Q_ARG(bool, false));
    }
    step(QStringLiteral("Querying gift certificates..."), false);
    bk::shell::Owned certs(bk::makeIfBuilt(QStringLiteral("bcGiftCert")));
    auto* rows = dynamic_cast<bkRecordInterface*>(certs.get());
    // Nothing was built, or something without record access; the return releases the progress
    // window too.
    if (!rows) return;
    if (QObjectAdapter::hasMethod(rows, "query")) QObjectAdapter::invoke(rows, "query", {});
    // The tag has to exist before setOrder can choose it; it puts the rows in the order of pDate.
    rows->addTag(QStringLiteral("pDate"), QStringLiteral("pDate"));
    rows->setOrder(QStringLiteral("pDate"));
    step(QStringLiteral("Saving Google Sheet..."), true);
    // Set before the sheet is written, so certificates with a balance of 0 are left out of it
    // unless the user asked for them.
    if (!zeroBalances) rows->setFilter(QStringLiteral("balance > 0"));
    bk::shell::Owned sheetObject(bk::makeIfBuilt(QStringLiteral("googleSheet")));
    if (auto* sheet = dynamic_cast<bk::Spreadsheet*>(sheetObject.get()))
        sheet->cursorToSheet(*rows,
                             QStringLiteral("BigCommerce Gift Certificate Export - ") +
                                 QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")));
    step({}, true);
    // The progress window is released when the method ends; the pause keeps the finished bar in
    // view for a second.
    bk::shell::pause(1.0);
}

void bkwMainMenu::runDailyMaintenance()
{
    // Declared before the job, which is handed the progress window: locals are destroyed in
    // reverse order, so the job is released first and the window is still there for it.
    bk::shell::Owned progress(bk::makeIfBuilt(QStringLiteral("progress")));
    if (progress) QMetaObject::invokeMethod(progress.get(), "show", Q_ARG(int, 2));
    bk::shell::Owned job(bk::makeIfBuilt(QStringLiteral("batchMaintDaily")));
    if (job && QObjectAdapter::hasMethod(job.get(), "run"))
        QObjectAdapter::invoke(job.get(), "run", {QObjectAdapter::wrap(progress.get()), bk::Value(true)});
}

void bkwMainMenu::reindex()
{
    if (auto* data = qobject_cast<bkDataMgr*>(global("oData"))) data->reindex(false, true);
    // Made only after the rebuild, so this method holds no category table of its own while reindex
    // runs. The names are made again even if there was no data manager to reindex with.
    bk::shell::Owned table(bk::makeIfBuilt(QStringLiteral("category2")));
    if (auto* categories = dynamic_cast<bkRecordInterface*>(table.get()))
        bk::shell::refreshFullNames(*categories);
}

bool bkwMainMenu::snapshot()
{
    auto* a = qobject_cast<bkApplication*>(app());
    // The time is offered with hyphens, as in 14-05-09, because a colon cannot stand in a Windows
    // file name and the answer becomes part of one.
    const std::optional<QString> name =
        bk::shell::inputBox(QStringLiteral("Please supply a name for this snapshot:"), a ? a->cAppCaption() : QString(),
                            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
    // Cancel gives no value and a cleared box gives a blank one; both end here before anything is
    // collected.
    if (!name || name->trimmed().isEmpty()) {
        if (a) a->postMessage(QStringLiteral("Snapshot cancelled."));
        return false;
    }
    // Without an application the question is not asked and the database stays out.
    const bool database = a && a->yesNo(QStringLiteral("Include database?"));
    if (a) a->postMessage(QStringLiteral("Creating snapshot..."), true);
    // The paths are collected only now, after the questions, so they are those in force when the
    // zip is written.
    const bool ok = bk::shell::SupportSnapshot::fromApplication(app()).write(name->trimmed(), database);
    if (a) {
        // Cleared before the outcome is posted; the other way round the clearing could take the
        // outcome away.
        a->clearMessage();
        a->postMessage(ok ? QStringLiteral("Snapshot successfully created on your desktop.")
                          : QStringLiteral("Snapshot failed."));
    }
    return ok;
}

void bkwMainMenu::viewSyncLog()
{
    // Held for the whole method, so the timer stays off during the input box and the preview
    // alike.
    bk::ui::RefreshTimerOff off;
    const std::optional<QString> answer =
        bk::shell::inputBox(QStringLiteral("Specify log number to display (1-20):"),
                            QStringLiteral("Wexmora") + QString(37, QLatin1Char(' ')) +
                                QStringLiteral("View/Print Sync Log"),
                            QStringLiteral("1"));
    if (!answer) return;
    const QString text = answer->trimmed();
    // Only digits are let through, since toInt alone would also take a sign. " 7 " is trimmed and
    // gives 7; "-3", "2a" and an empty text give 0. A number too large for int makes toInt return
    // 0 as well, so all of these end at the range test below.
    bool whole = !text.isEmpty();
    for (QChar c : text) whole = whole && c.isDigit();
    const int generation = whole ? text.toInt() : 0;
    auto* a = qobject_cast<bkApplication*>(app());
    // The messages and the folder of the logs both come from the application, so without one there
    // is nothing to show.
    if (!a) return;
    if (generation < 1 || generation > 20) {
        a->postMessage(QStringLiteral("Specify a sync log number from 1 to 20."));
        return;
    }
    // A number in the range may still have no log; showSyncLog tells the user so.
    bk::shell::showSyncLog(a->cGlobalPath(), generation);
}
