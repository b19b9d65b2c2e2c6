/*
 * Runs the program from its first member to an ordered end and offers the services other objects
 * call: message boxes, the trace log, benchmarks, plug-ins and progress texts. init publishes the
 * object and starts its members; start creates the main form, executes the command line and enters
 * the event loop; exit takes things down and defers its own deletion. Quiet mode suppresses the
 * boxes, and the exiting flag, tested after steps that may end the program, keeps later steps from
 * starting. The main form pointer is shared by boxes, notices and progress, all of which cope with
 * null.
 */
#include "bkApplication.h"

#include "bkDataMgr.h"

#include "BuiltClasses.h"
#include "Globals.h"
#include "JobGuard.h"
#include "QObjectAdapter.h"
#include "ShutdownHook.h"
#include "bkCollection.h"
#include "bkCommandLineLoader.h"
#include "bkErrorMgr.h"
#include "bkExecScript.h"
#include "bkImageControl.h"
#include "bkWaitMessage.h"
#include "bkOptionsMgr.h"
#include "debugutils.h"
#include "SecretNames.h"
#include "bkObjectFactory.h"
#include "bkSettingsMgr.h"
#include "procutils.h"
#include "shellPaths.h"
#include "tmrAppTimer.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <array>
#include <cstdio>

#include <sys/stat.h>

using namespace bk;
using bk::shell::withSeparator;

namespace {

// Holds good for one object only: the constructor takes the value and sets the flag back to false.
bool g_startQuiet = false;

// A box style is a sum: 36 is 32 for the question icon plus 4 for Yes and No.
constexpr int kStyleYesNo = 4;
constexpr int kStyleSecondDefault = 256;
constexpr int kStyleSystemModal = 4096;

// A program object without widget support gives false here, and the callers then avoid boxes,
// icons and input dialogs.
bool widgetsRun() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

bkApplication::bkApplication(QObject* parent)
    : bkContainer(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    m_name = QStringLiteral("bkApplication");
    m_lQuiet = std::exchange(g_startQuiet, false);
    if (m_lQuiet) m_lShowMainForm = false;
}

bkApplication::~bkApplication()
{
    // A plain delete (exit's deferred one among them) still releases the
    // settings manager first, so the runtime settings are put back.
    releaseMembers();
    // The installed action holds a pointer to this object, so it has to go before the object does.
    ShutdownHook::remove();
    // Taken out only while this object is still the installed one; another installed since then
    // stays.
    if (AppServices::installed() == this) AppServices::install(nullptr);
}

void bkApplication::setStartQuiet(bool quiet) { g_startQuiet = quiet; }

bool bkApplication::init(const QVariantList& values)
{
    // Published first, so that code reaching the application through AppServices during the steps
    // below finds this object.
    AppServices::install(this);
    // The loader comes first: the home folder and the runtime settings must
    // be in place before any other member starts.
    auto* loader = new bkCommandLineLoader(this);
    m_oCommandLineLoader = loader;
    loader->init({QObjectAdapter::fromObject(this)});
    // The loader can already have asked for the exit. Nothing more is started then, and the result
    // is still true.
    if (m_lExiting) return true;

    auto* timer = new tmrAppTimer(this);
    m_oAppTimer = timer;
    m_oBenchmarks = new bkCollection(this);
    // The icon is a picture control; a run without widgets has no pictures.
    if (widgetsRun()) {
        auto* icon = new bkImageControl();
        m_oIcon = icon;
        // A widget cannot be the child of an object that is no widget, so the icon is deleted on
        // this object's destroyed signal. The icon is also the receiver, which drops the
        // connection if it goes first.
        connect(this, &QObject::destroyed, icon, [icon] { delete icon; });
    }
    initMembers();

    // Defaults set by an earlier call are not worked out a second time.
    if (!m_lPropertyDefaultsSet) setPropertyDefaults();
    if (m_lUseCaptions) {
        trace(QStringLiteral("Getting captions manager"));
        m_oCaptions = makeIfBuilt(QStringLiteral("captions"), {QObjectAdapter::fromObject(this)});
        // A captions object made without a parent is adopted, so that it ends with the
        // application.
        if (m_oCaptions && !m_oCaptions->parent()) m_oCaptions->setParent(this);
    }
    // Marks the benchmark rows of this run as belonging together.
    m_cSessionID = uniqueToken();
    getVersion();
    return bkContainer::init(values);
}

bkCommandLineLoader* bkApplication::loader() const { return qobject_cast<bkCommandLineLoader*>(m_oCommandLineLoader); }

// ---- defaults and settings ----

void bkApplication::setPropertyDefaults()
{
    trace(QStringLiteral("Setting property defaults"));
    if (m_cAppCaption.isEmpty()) m_cAppCaption = m_cAppLongName;
    if (m_cAppLogFile.isEmpty()) m_cAppLogFile = m_cAppLongName + QStringLiteral(" Log File.txt");
    // Only the file name of the configured database is kept; its folder is replaced. For an
    // application named "Shop" and a file "main.dbc" the path ends in "Shop/data/main.dbc".
    const QString documents = withSeparator(specialfolders(Value(std::string("COMMONDOCUMENTS"))));
    setCDatabase(documents + m_cAppName + QStringLiteral("/data/") + QFileInfo(m_cDatabase).fileName());
    // Two levels up from the database file: from "Shop/data/main.dbc" to "Shop/". The plug-in
    // folder is derived from this path.
    m_cGlobalPath = withSeparator(QFileInfo(QFileInfo(m_cDatabase).absolutePath()).absolutePath());
    m_lPropertyDefaultsSet = true;
    trace(QStringLiteral("Property defaults set"));
}

// The runtime settings of the data sessions, each put back when the settings
// manager goes.
void bkApplication::setSettings()
{
    trace(QStringLiteral("Setting settings"));
    auto* mgr = new bkSettingsMgr(this);
    m_oSettingsMgr = mgr;
    mgr->set(QStringLiteral("sysmenu"), QStringLiteral("SAVE"));
    mgr->set(QStringLiteral("safety"), QStringLiteral("OFF"));
    mgr->set(QStringLiteral("exclusive"), QStringLiteral("OFF"));
    mgr->set(QStringLiteral("deleted"), QStringLiteral("ON"));
    mgr->set(QStringLiteral("date"), QStringLiteral("SHORT"));
    mgr->set(QStringLiteral("reprocess"), QStringLiteral("AUTOMATIC"));
    mgr->set(QStringLiteral("escape"), QStringLiteral("OFF"));
}

void bkApplication::setQuietMode(bool quiet)
{
    // Quiet mode goes one way: false is ignored and does not bring the boxes back.
    if (!quiet) return;
    m_lQuiet = true;
    m_lShowMainForm = false;
    if (bkErrorMgr* em = bkErrorMgr::global()) em->setQuiet(true);
}

void bkApplication::setCommandLineSwitches()
{
    trace(QStringLiteral("Setting command line switches..."));
    const QVariant home = getSwitchValue(QStringLiteral("home"));
    // An absent switch is the logical false and a bare one the logical true. Neither is text, so
    // both leave the standard home folder.
    if (home.typeId() != QMetaType::QString || home.toString().isEmpty()) return;
    const QString value = home.toString();
    // The home switch names a sub-folder of the per-user folder, never a
    // path elsewhere.
    if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) || value.contains(QLatin1String(".."))) {
        trace(QStringLiteral("Home switch ignored: \"") + value + QStringLiteral("\" is not a folder name."));
        return;
    }
    m_cAppHome = value;
}

// Without a loader the answer is the same as for an absent switch.
QVariant bkApplication::getSwitchValue(const QString& name) const
{
    if (bkCommandLineLoader* l = loader()) return l->getSwitchValue(name);
    return false;
}

QString bkApplication::getSwitchMessage()
{
    return m_cAppName + QStringLiteral(" supports the following command line switches: \r\n\r\n") +
           getSwitchListMessage();
}

QString bkApplication::getSwitchListMessage()
{
    return QStringLiteral("/? or /Help\tThis message\r\n"
                          "/Home\t\tPoint to alternate home folder\r\n"
                          "/NoSplash\t\tSuppress splash screen\r\n");
}

QString bkApplication::getAppHome() const
{
    // Ends with a separator in both cases: "Shop/" alone, or "Shop/Test/" when the home switch
    // named "Test".
    QString home = withSeparator(specialfolders(Value(std::string("APPDATA")))) + m_cAppName + QLatin1Char('/');
    if (!m_cAppHome.isEmpty()) home += m_cAppHome + QLatin1Char('/');
    return home;
}

QString bkApplication::versionFromFileVersion(const QString& fileVersion)
{
    QStringList parts = fileVersion.split(QLatin1Char('.'));
    if (parts.size() != 4) return {};
    for (const QString& p : parts) {
        bool ok = false;
        p.toUInt(&ok);
        if (!ok) return {};
    }
    parts.removeLast();
    parts.last() = parts.last().rightJustified(4, QLatin1Char('0'));
    return parts.join(QLatin1Char('.'));
}

QString bkApplication::programFileVersion() { return QStringLiteral(WEXMORA_FILE_VERSION); }

QString bkApplication::getVersion()
{
    if (m_cAppVersion.isEmpty()) m_cAppVersion = versionFromFileVersion(programFileVersion());
    return m_cAppVersion;
}

void bkApplication::setCDatabase(const QString& path)
{
    // Setting the same path again leaves no trace line.
    if (path == m_cDatabase) return;
    trace(QStringLiteral("Database changed:\r\n\tOld: ") + m_cDatabase + QStringLiteral("\r\n\tNew: ") + path);
    m_cDatabase = path;
}

// ---- start and exit ----

void bkApplication::start()
{
    trace(QStringLiteral("******") + m_cAppCaption + QStringLiteral(" app starting******"));
    trace(QStringLiteral("Creating main form."));
    m_oAppMainForm = makeIfBuilt(m_cAppMainForm, {QObjectAdapter::fromObject(this)});
    executeCommandLine();
    // A run that shows no main form ends here without an event loop; so does one whose command
    // line already asked for the exit.
    if (!m_lShowMainForm || m_lExiting) return;
    auto* window = qobject_cast<QWidget*>(m_oAppMainForm);
    if (window) {
        if (m_lMaximizeAtStartup) window->setWindowState(window->windowState() | Qt::WindowMaximized);
        // Called by name because the form's class is known only through its factory key.
        QMetaObject::invokeMethod(window, "show", Q_ARG(int, 0));
        QMetaObject::invokeMethod(window, "animate");
    }
    if (m_lForceOptions) {
        trace(QStringLiteral("Forcing options dialog."));
        if (QObject* forms = QObjectAdapter::globalObject("oForms"))
            QMetaObject::invokeMethod(forms, "openForm", Q_ARG(QString, m_cOptionsFormClass),
                                      Q_ARG(QString, m_cOptionsFormClassLib));
    }
    if (m_lAutoShutdown)
        if (auto* t = qobject_cast<tmrAppTimer*>(m_oAppTimer)) t->setEnabled(true);
    // Installed only for runs that reach the event loop. Until then a signal is merely recorded,
    // provided the signals are already caught.
    ShutdownHook::install([this] { exit(); });
    beforeReadEvents();
    // An exit requested before the loop runs does not stop it from starting later, so the flag has
    // to be tested here or the loop would go on with nobody left to end it.
    if (!m_lExiting) QCoreApplication::exec();
}

void bkApplication::exit()
{
    if (m_lExiting) return;
    // A running job pumps events: an exit asked for under it waits for its end.
    if (bk::ui::JobGuard::running()) {
        // The application may be gone by the time the job ends; the guarded pointer then turns the
        // waiting call into nothing.
        QPointer<bkApplication> self(this);
        bk::ui::JobGuard::whenIdle([self] {
            if (self) self->exit();
        });
        return;
    }
    // Set before anything is closed, so that an exit called again by a closing form returns at
    // once.
    m_lExiting = true;
    if (!m_lQuiet) consoleMessage(QStringLiteral("Shutting down..."));
    trace(QStringLiteral("******") + m_cAppCaption + QStringLiteral(" app shutting down******"));
    // From here on another signal is only recorded and cannot queue a second exit.
    ShutdownHook::remove();
    if (auto* t = qobject_cast<tmrAppTimer*>(m_oAppTimer)) t->setEnabled(false);
    releaseMember(QStringLiteral("oBenchmark"));
    // The form manager is reached by name, and its method is looked up first so that one without
    // closeAll is passed over.
    if (QObject* forms = QObjectAdapter::globalObject("oForms"))
        if (forms->metaObject()->indexOfMethod("closeAll()") >= 0) QMetaObject::invokeMethod(forms, "closeAll");
    // The pointer is cleared before the form is released. Whatever runs during the release then
    // finds no main form, and releaseMembers later does not release it twice.
    if (QObject* form = std::exchange(m_oAppMainForm, nullptr)) {
        if (MemberKit* k = MemberKit::of(form))
            k->releaseObject();
        else
            form->deleteLater();
    }
    // Only tells the event loop to end; the remaining steps still run before control returns to
    // it.
    QCoreApplication::exit(0);
    if (QObject* data = QObjectAdapter::globalObject("oData")) {
        // The global name goes before the object, so nobody can look up a data manager that is
        // being released.
        Globals::release("oData");
        MemberKit::release(data);
    }
    m_lExitComplete = true;
    // The object may be ending from inside one of its own calls (a timer
    // tick, a box): it goes once control is back in the event loop.
    if (Globals::exists("oApp") && QObjectAdapter::globalObject("oApp") == this) Globals::release("oApp");
    deleteLater();
}

void bkApplication::releaseMembers()
{
    releaseMember(QStringLiteral("oSettingsMgr"));
    // Null after a regular exit; this serves an application deleted without one.
    if (QObject* form = std::exchange(m_oAppMainForm, nullptr))
        if (MemberKit* k = MemberKit::of(form)) k->releaseObject();
    releaseMember(QStringLiteral("oSystemLog"));
}

void bkApplication::afterGetObjectRef(const QString& keyLower, QObject* member)
{
    // The key arrives in lower case, and the member may be null when it could not be made.
    if (keyLower == QLatin1String("benchmark") && member) QObjectAdapter::writeProperty(member, "lAppendOnly", true);
}

void bkApplication::shutdownWarning()
{
    // The interval is in milliseconds: 300000 names a time five minutes from now.
    const QString when = QLocale().toString(QDateTime::currentDateTime().addMSecs(m_nShutdownWarnInterval),
                                            QLocale::ShortFormat);
    consoleMessage(m_cAppName + QStringLiteral(" will be shutdown at ") + when + QStringLiteral(".  Please exit now."));
}

// ---- messages ----

QWidget* bkApplication::boxOwner() const { return qobject_cast<QWidget*>(m_oAppMainForm); }

// Returns -1 in quiet mode or when the box ends without a choice, 0 for a notice, and otherwise
// the number of the button pressed.
int bkApplication::postMessage(const QString& text, bool waitNotice, int type, int timeoutMs, bool forceOnTop)
{
    if (m_lQuiet) return -1;
    // 0 stands for the default, which is kept in seconds.
    const int timeout = timeoutMs != 0 ? timeoutMs : m_nMessageTimeout * 1000;
    int style = type;
    QWidget* owner = boxOwner();
    if (forceOnTop) {
        if (owner && owner->isMinimized()) owner->showNormal();
        // Added only when the style is still below 4096, so it is not counted twice: 36 becomes
        // 4132, while 4132 stays as it is.
        if (style < kStyleSystemModal) style += kStyleSystemModal;
    }
    if (waitNotice) {
        // The notice counts whole seconds: 2500 becomes 2, and anything under 1000 becomes 0.
        consoleMessage(text, timeoutMs / 1000);
        return 0;
    }
    // showBox trims the padding off again before a widget box shows the text; only the box of a
    // run without widgets receives it.
    return messageBox(QString(80, QLatin1Char(' ')) + QStringLiteral("\r") + text + QStringLiteral("\r"), m_cAppName,
                      style, timeout);
}

int bkApplication::messageBox(const QString& text, const QString& caption, int type, int timeoutMs)
{
    if (m_lQuiet) return -1;
    return showBox(text, caption, type, timeoutMs);
}

// Does not test quiet mode itself, so each caller has to do it first.
int bkApplication::showBox(const QString& text, const QString& caption, int style, int timeoutMs)
{
    // The qualified call reaches the base's own version. Calling messageBox unqualified would come
    // straight back here.
    if (!widgetsRun()) return AppServices::messageBox(text, caption, style, timeoutMs);
    QMessageBox box(boxOwner());
    box.setWindowTitle(caption);
    box.setText(text.trimmed());
    // These bits select the icon and the lowest four the buttons: 36 splits into 32, a question,
    // and 4, Yes and No.
    switch (style & 0x70) {
    case 16: box.setIcon(QMessageBox::Critical); break;
    case 32: box.setIcon(QMessageBox::Question); break;
    case 48: box.setIcon(QMessageBox::Warning); break;
    case 64: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    // Button numbers as the callers know them: 1 OK, 2 Cancel, 6 Yes, 7 No.
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    const auto add = [&](QMessageBox::StandardButton b, int number) { buttons.emplace_back(box.addButton(b), number); };
    switch (style & 0x0F) {
    case 1: add(QMessageBox::Ok, 1); add(QMessageBox::Cancel, 2); break;
    case 3: add(QMessageBox::Yes, 6); add(QMessageBox::No, 7); add(QMessageBox::Cancel, 2); break;
    case kStyleYesNo: add(QMessageBox::Yes, 6); add(QMessageBox::No, 7); break;
    // Button sets not listed above get a single OK.
    default: add(QMessageBox::Ok, 1); break;
    }
    // Makes the second button added the default, which is No in a Yes/No box. A box with one
    // button ignores the flag.
    if ((style & kStyleSecondDefault) && buttons.size() > 1)
        box.setDefaultButton(qobject_cast<QPushButton*>(buttons[1].first));
    if (style & kStyleSystemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // Tells a box closed by the clock from one closed by the user, since both come back from exec.
    bool timedOut = false;
    if (timeoutMs > 0) {
        // A child of the box, named, so whoever drives the clock can find it.
        auto* timer = new QTimer(&box);
        timer->setObjectName(QStringLiteral("boxTimeout"));
        timer->setSingleShot(true);
        // Captures locals by reference. That holds because exec below keeps them alive and the
        // timer goes with the box.
        connect(timer, &QTimer::timeout, &box, [&] {
            timedOut = true;
            box.done(0);
        });
        timer->start(timeoutMs);
    }
    box.exec();
    if (timedOut) return -1;
    for (const auto& [b, number] : buttons)
        if (box.clickedButton() == b) return number;
    // No button from the list was clicked.
    return -1;
}

bool bkApplication::yesNo(const QString& text, int timeoutMs, bool secondButtonDefault)
{
    // Only a click on Yes, number 6, gives true. No, a timeout and quiet mode all give false, so
    // callers should word the question so that false is the harmless answer.
    return postMessage(text, false, 36 + (secondButtonDefault ? kStyleSecondDefault : 0), timeoutMs, true) == 6;
}

bkWaitMessage* bkApplication::messageBar() const
{
    auto* w = qobject_cast<QWidget*>(m_oAppMainForm);
    if (!w) return nullptr;
    // The main window's own bar, not one of a form that lives inside it.
    for (bkWaitMessage* bar : w->findChildren<bkWaitMessage*>())
        if (bar->window() == w) return bar;
    return nullptr;
}

void bkApplication::consoleMessage(const QString& text, int timeoutSeconds)
{
    if (text.isEmpty()) return;
    // A waiting notice may let events run in which the window is destroyed; the guarded pointer
    // notices that.
    const QPointer<QWidget> w = qobject_cast<QWidget*>(m_oAppMainForm);
    // Without a bar, or while the window is hidden, the text goes to the error output instead.
    if (bkWaitMessage* bar = messageBar(); bar && w->isVisible()) {
        // Closing the window under a notice that waits would pull the
        // window away from beneath the wait. One that does not wait leaves
        // the close box alone: switching it redraws the whole window.
        const QVariant closeBox = timeoutSeconds > 0 ? w->property("lCloseBox") : QVariant();
        if (closeBox.isValid()) w->setProperty("lCloseBox", false);
        bar->waitMessage(text, timeoutSeconds);
        // Put back only if the window still exists and is still the main form, since exit clears
        // that pointer first.
        if (closeBox.isValid() && w && m_oAppMainForm == w) w->setProperty("lCloseBox", closeBox);
        return;
    }
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

void bkApplication::clearMessage()
{
    if (bkWaitMessage* bar = messageBar()) bar->clear();
}

QVariant bkApplication::getUserValue(const QString& prompt, const QString& type, const QVariant& defaultValue)
{
    const QString kind = type.trimmed().toUpper();
    QString answer = defaultValue.isValid() && !defaultValue.isNull() ? defaultValue.toString() : QString();
    bool logical = defaultValue.toBool();
    if (!m_lQuiet) {
        if (kind == QLatin1String("L")) {
            logical = showBox(prompt, m_cAppCaption, 36, 0) == 6;
        } else if (widgetsRun()) {
            // Cancel returns an empty text. That becomes 0 for a number and an invalid date for a
            // date.
            answer = QInputDialog::getText(boxOwner(), m_cAppCaption, prompt, QLineEdit::Normal, answer).trimmed();
        }
    }
    if (kind == QLatin1String("L")) return logical;
    if (kind == QLatin1String("D")) {
        // Returned as it is, because its text form is not the locale's short format expected below
        // and would not parse.
        if (m_lQuiet && defaultValue.typeId() == QMetaType::QDate) return defaultValue;
        return QDate::fromString(answer, QLocale().dateFormat(QLocale::ShortFormat));
    }
    if (kind == QLatin1String("N")) return answer.toDouble();
    // Goes through a floating-point number so that "12.7" gives 12 and not 0.
    if (kind == QLatin1String("I")) return qlonglong(answer.toDouble());
    return answer;
}

QString bkApplication::getCaption(const QString& field, const QString& defaultText)
{
    QString caption;
    // The captions object is optional and reached by name. Without it, without the method or with
    // an empty answer the default text is used.
    if (m_oCaptions && m_oCaptions->metaObject()->indexOfMethod("getCaption(QString)") >= 0)
        QMetaObject::invokeMethod(m_oCaptions, "getCaption", Q_RETURN_ARG(QString, caption), Q_ARG(QString, field));
    return caption.isEmpty() ? defaultText : caption;
}

void bkApplication::about()
{
    // Both the class and its library must be named. If either is missing or the class is not
    // built, a plain message shows the version.
    if (!m_cAboutFormClass.isEmpty() && !m_cAboutFormClassLib.isEmpty()) {
        if (QObject* form = makeIfBuilt(m_cAboutFormClass)) {
            QMetaObject::invokeMethod(form, "show", Q_ARG(int, 1));
            return;
        }
    }
    postMessage(m_cAppCaption + QStringLiteral("\rVersion ") + m_cVersion);
}

void bkApplication::openURL(const QString& address) { shellexec(address, {}, QStringLiteral("Open")); }

// ---- trace log ----

namespace {

const QString kLogStamp = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

} // namespace

// Takes the word between the first two blanks: "PROCEDURE bkApplication.trace bkApplication.cpp"
// gives "bkApplication.trace". A text with fewer than two blanks comes back whole.
QString bkApplication::routineName(const QString& identity)
{
    const qsizetype first = identity.indexOf(QLatin1Char(' '));
    const qsizetype second = first < 0 ? -1 : identity.indexOf(QLatin1Char(' '), first + 1);
    if (second < 0) return identity;
    return identity.mid(first + 1, second - first - 1);
}

QString bkApplication::archivedLogName(const QString& path, const QString& stamp)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    // "shop.log" with the stamp "X1" becomes "shop.X1.log", in the same folder.
    name.replace(QStringLiteral("log"), stamp + QStringLiteral(".log"));
    return info.dir().filePath(name);
}

void bkApplication::saveUserOptions()
{
    // Does nothing when there is no options manager of this class.
    if (auto* mgr = qobject_cast<bkOptionsMgr*>(QObjectAdapter::objectOf(property("oOptionsMgr"))))
        mgr->save(QStringLiteral("USER"));
}

void bkApplication::setLTraceEnabled(bool on)
{
    if (on) {
        // A start time already there is kept, so switching on again does not extend the 24 hours.
        if (!m_tTraceStarted.isValid()) m_tTraceStarted = now();
    } else {
        // Switching off forgets the start time and moves the log aside under a unique name, so the
        // next trace begins a new file.
        m_tTraceStarted = QDateTime();
        if (!m_cAppLogFile.isEmpty() && QFileInfo::exists(m_cAppLogFile))
            QFile::rename(m_cAppLogFile, archivedLogName(m_cAppLogFile, uniqueToken()));
    }
    m_lTraceEnabled = on;
}

void bkApplication::trace(const QString& text, const QString& origin, bool toFile, bool verbose)
{
    // Traces quote requests, replies and connection texts as they are.
    const QString message = redactSecrets(text);
    // The debug log receives every text, even while tracing is off.
    debuglog(message, origin);
    if ((verbose && !m_lTraceVerbose) || !m_lTraceEnabled) return;
    // Tracing can be on without a start time. The first line then sets it, and the limit below
    // counts from there.
    if (!m_tTraceStarted.isValid()) {
        m_tTraceStarted = now();
        saveUserOptions();
    }
    // 86400 seconds are 24 hours. The closing line is written through logMessage, as trace would
    // arrive here again, and before switching off, which renames the file; so it ends up in the
    // log it closes.
    if (m_tTraceStarted.secsTo(now()) > 86400) {
        m_lTraceVerbose = false;
        logMessage(QStringLiteral("Trace logging auto-stopped after 24 hours."),
                   QStringLiteral("PROCEDURE bkApplication.trace bkApplication.cpp"));
        setLTraceEnabled(false);
        saveUserOptions();
        return;
    }
    if (toFile)
        logMessage(message, origin);
    else
        postMessage(message);
}

void bkApplication::logMessage(const QString& message, const QString& origin)
{
    // An empty path turns the file log off.
    if (m_cAppLogFile.isEmpty()) return;
    // The log goes into the support snapshot: no secret in clear.
    QString body = redactSecrets(message);
    // Line ends are parked as a control character while single line feeds are indented, or the
    // feed in each pair would be handled twice. "a\r\nb\nc" keeps its two kinds of line end, each
    // followed by three tabs.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\x01"));
    body.replace(QStringLiteral("\n"), QStringLiteral("\n\t\t\t"));
    body.replace(QStringLiteral("\x01"), QStringLiteral("\r\n\t\t\t"));
    QString line = now().toString(kLogStamp) + QLatin1Char('\t') + body;
    if (!origin.isEmpty()) line += QLatin1Char('\t') + routineName(origin);
    line += QStringLiteral("\r\n");
    QDir().mkpath(QFileInfo(m_cAppLogFile).absolutePath());
    QFile f(m_cAppLogFile);
    // The file is opened and closed for each line. If it cannot be opened, the line is dropped
    // without a message.
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(line.toUtf8());
}

void bkApplication::handleMessage(const QString& message, const QString& origin, int priority)
{
    // Lower numbers are more urgent, and the two thresholds work independently. With 1 for the
    // screen and 3 for the log, priority 2 is logged but not shown.
    if (priority <= m_nUIMessageThreshold)
        postMessage(origin.isEmpty() ? message : origin + QStringLiteral(": ") + message);
    if (priority <= m_nLogMessageThreshold) logMessage(message, origin);
}

// ---- benchmarks ----

QString bkApplication::benchmarkStart()
{
    QString key;
    // Repeats until the key is free, because a duplicate would overwrite a measurement still
    // running.
    do key = uniqueToken();
    while (m_benchmarkStarts.count(key));
    m_benchmarkStarts[key] = now();
    return key;
}

std::optional<BenchmarkEntry> bkApplication::stopEntry(const QString& key, const QString& label, const QString& origin,
                                                       const QString& message)
{
    // Taken before the lookup, so that the work below is not measured.
    const QDateTime stop = now();
    const auto it = m_benchmarkStarts.find(key);
    // Keys are good for one stop: an unknown key, or one already stopped, gives no entry.
    if (it == m_benchmarkStarts.end()) return std::nullopt;
    BenchmarkEntry e;
    e.version = m_cAppVersion;
    e.label = label;
    e.start = it->second;
    e.stop = stop;
    // Whole date-times, so a span over midnight is its real length.
    e.elapsed = double(e.start.msecsTo(e.stop)) / 1000.0;
    e.message = message;
    e.origin = origin;
    m_benchmarkStarts.erase(it);
    return e;
}

std::optional<BenchmarkEntry> bkApplication::benchmarkStop(const QString& key, const QString& label,
                                                           const QString& origin, int verbosity, const QString& message)
{
    // The entry is returned even when the verbosity keeps it out of the table.
    std::optional<BenchmarkEntry> e = stopEntry(key, label, origin, message);
    if (e) logBenchmark(*e, verbosity);
    return e;
}

QVariant bkApplication::benchmark(const QString& actionIn, const QString& key, const QString& name,
                                  const QString& origin, const QVariant& verbose, const QString& message)
{
    // The action is matched without regard to case or outer blanks, and an empty one means START.
    // START returns the key, STOP a row or false for an unknown key, and any other action an
    // invalid value.
    QString action = actionIn.trimmed().toUpper();
    if (action.isEmpty()) action = QStringLiteral("START");
    if (action == QLatin1String("START")) return benchmarkStart();
    if (action != QLatin1String("STOP")) return {};
    const std::optional<BenchmarkEntry> e = stopEntry(key, name, origin, message);
    if (!e) return false;
    logBenchmark(*e, verbose);
    return benchmarkRow(*e);
}

void bkApplication::writeBenchmark(const BenchmarkEntry& entry) { logBenchmark(entry); }

QVariantMap bkApplication::benchmarkRow(const BenchmarkEntry& e)
{
    QVariantMap row{{QStringLiteral("version"), e.version},
                    {QStringLiteral("name"), e.label},
                    {QStringLiteral("elapsed"), benchElapsedText(e.elapsed)},
                    {QStringLiteral("startTime"), e.start},
                    {QStringLiteral("stopTime"), e.stop}};
    // The message appears only when there is one, so readers must allow for its absence.
    if (!e.message.isEmpty()) row.insert(QStringLiteral("message"), e.message);
    return row;
}

void bkApplication::logBenchmark(const BenchmarkEntry& entry, const QVariant& verbose)
{
    // A logical value counts as 1 or 0 and a number as itself; text counts as 0.
    int verbosity = 0;
    if (verbose.typeId() == QMetaType::Bool)
        verbosity = verbose.toBool() ? 1 : 0;
    else if (verbose.canConvert<int>() && verbose.isValid() && verbose.typeId() != QMetaType::QString)
        verbosity = verbose.toInt();
    // Without a verbosity the threshold is not applied. The last test stops a benchmark taken
    // while a row is being written from logging itself in turn.
    if (!m_lBenchmarkLog || (verbose.isValid() && verbosity > m_nBenchmarkVerbosity) || m_lBenchmarkLogging) return;
    m_lBenchmarkLogging = true;
    // Clears the flag on every way out, the early return and an exception included; left set, it
    // would end all further benchmark logging.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_lBenchmarkLogging};
    QObject* table = isBuilt(QStringLiteral("benchmark")) ? getObjectRef(QStringLiteral("benchmark")) : nullptr;
    if (!table) return;
    QVariantMap row = benchmarkRow(entry);
    // The message gets no column of its own and is put in front of the call stack below.
    row.remove(QStringLiteral("message"));
    // Replaces the measured stop with the time of writing; the elapsed text keeps the measured
    // span.
    row.insert(QStringLiteral("stopTime"), now());
    row.insert(QStringLiteral("computername"), qEnvironmentVariable("COMPUTERNAME"));
    row.insert(QStringLiteral("username"), qEnvironmentVariable("USERNAME"));
    row.insert(QStringLiteral("sessionid"), m_cSessionID);
    // The stack is collected only when the threshold is above 0.
    QString stack = m_nBenchmarkVerbosity > 0 ? callstack(2) : QString();
    if (!entry.message.isEmpty()) stack = entry.message + QStringLiteral("\r\n\r\n") + stack;
    row.insert(QStringLiteral("callstack"), stack);
    insertRow(table, row);
}

void bkApplication::insertRow(QObject* table, const QVariantMap& row)
{
    // The table's own error handling would end an unattended run over a
    // catalogue that is not there.
    if (auto* data = qobject_cast<bkDataMgr*>(QObjectAdapter::globalObject("oData")); data && !data->lDatabaseOpened())
        return;
    // A row that cannot be written is traced and given up, so a failing log does not disturb the
    // code being measured.
    try {
        QObjectAdapter::invoke(table, "appendBlank", {});
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            QObjectAdapter::invoke(table, "replace", {Value(it.key().toStdString()), QObjectAdapter::toValue(it.value())});
        QObjectAdapter::invoke(table, "save", {});
    } catch (const std::exception& e) {
        trace(QStringLiteral("Log row not written: ") + QString::fromUtf8(e.what()));
    }
}

// ---- plug-ins ----

QString bkApplication::findPlugin(const QString& fileName)
{
    // One look at the folder per call: its listing is read again only when
    // the folder changed, so a hook without a plug-in costs one stat.
    struct stat st {};
    // The folder's bytes are filled by pluginFolder(), which has to be called first. A missing
    // folder, or a file in its place, means no plug-ins.
    if (::stat(m_pluginFolderBytes.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    // Times alone could miss a folder swapped for another of the same name; the inode number tells
    // them apart.
    const std::array<qint64, 4> stamp{qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec), qint64(st.st_ino),
                                      qint64(st.st_nlink)};
    if (m_pluginListed != m_pluginFolderPath || stamp != m_pluginFolderStamp) {
        m_pluginNames.clear();
        // Keyed by the lower-case name for a lookup without regard to case, with the real name
        // kept for the path. Of two names differing only in case the first one listed stays.
        for (const QString& f : QDir(m_pluginFolderPath).entryList(QDir::Files)) m_pluginNames.emplace(f.toLower(), f);
        m_pluginListed = m_pluginFolderPath;
        m_pluginFolderStamp = stamp;
    }
    if (m_pluginNames.empty()) return {};
    const auto it = m_pluginNames.find(fileName.toLower());
    return it == m_pluginNames.end() ? QString() : m_pluginFolderPath + it->second;
}

QString bkApplication::pluginName(const QString& identity)
{
    // A name set by the caller serves one call and is cleared as it is read, so the next hook
    // falls back to its routine's name.
    QString name = std::exchange(m_cPluginName, QString());
    if (name.isEmpty()) name = routineName(identity) + QStringLiteral(".wxPlugin");
    // Plug-ins run only from their own folder.
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String("..")))
        return {};
    return name;
}

const QString& bkApplication::pluginFolder()
{
    // Rebuilt only when the global path has changed, because hooks ask for it very often.
    if (m_pluginFolderOf != m_cGlobalPath || m_pluginFolderPath.isEmpty()) {
        m_pluginFolderOf = m_cGlobalPath;
        m_pluginFolderPath = withSeparator(m_cGlobalPath) + QStringLiteral("plugin/");
        m_pluginFolderBytes = QFile::encodeName(m_pluginFolderPath);
    }
    return m_pluginFolderPath;
}

bool bkApplication::hasPlugin(const QString& identity)
{
    // A plug-in named for the next call is runPlugin's to look for.
    if (!m_cPluginName.isEmpty()) return true;
    const QString name = routineName(identity) + QStringLiteral(".wxPlugin");
    // The call to pluginFolder() also prepares the path that findPlugin uses below.
    const QString key = (pluginFolder() + name).toLower();
    // A text already loaded is enough; the disk is not looked at.
    if (const auto it = m_pluginTexts.find(key); it != m_pluginTexts.end() && !it->second.isEmpty()) return true;
    return !findPlugin(name).isEmpty();
}

// An invalid value comes back when the name is refused, when there is no plug-in, or when a fault
// is to be passed over. Callers cannot tell these apart.
QVariant bkApplication::runPlugin(const QString& identity, QObject* caller, const QVariantList& values)
{
    const QString name = pluginName(identity);
    if (name.isEmpty()) {
        trace(QStringLiteral("Plugin name refused, it may not name a folder."), identity, true, true);
        return {};
    }
    const QString& folder = pluginFolder();
    QString text;
    QString cacheKey;
    // While nothing is cached the key is not even built, which spares hooks in record loops the
    // string work.
    if (!m_pluginTexts.empty()) {
        cacheKey = (folder + name).toLower();
        if (const auto it = m_pluginTexts.find(cacheKey); it != m_pluginTexts.end()) text = it->second;
    }
    // A cached text is used without looking at the file again, so a plug-in changed on disk has no
    // effect while its text is held. An empty text counts as none and is looked for anew.
    if (text.isEmpty()) {
        const QString found = findPlugin(name);
        if (!found.isEmpty()) {
            QFile f(found);
            if (f.open(QIODevice::ReadOnly)) text = QString::fromUtf8(f.readAll());
            if (cacheKey.isEmpty()) cacheKey = (folder + name).toLower();
            m_pluginTexts[cacheKey] = text;
        }
    }
    const QString file = folder + name;
    if (text.isEmpty()) {
        // Hooks sit in per-record loops: without a plug-in the hook costs one
        // look at the folder, so this line is made only for verbose tracing.
        if (m_lTraceEnabled && m_lTraceVerbose)
            trace(QStringLiteral("No plugin (") + file + QStringLiteral(") available."), identity, true, true);
        return {};
    }
    trace(QStringLiteral("Running plugin ") + file, identity, true, true);
    QStringList parameters{QStringLiteral("oCaller")};
    QVariantList args{QObjectAdapter::fromObject(caller)};
    // At most eight values are passed, as tvParm1 to tvParm8; further ones are dropped.
    for (int i = 0; i < values.size() && i < 8; ++i) {
        parameters << QStringLiteral("tvParm%1").arg(i + 1);
        args << values[i];
    }
    const bkExecScript::Call call = bkExecScript::callFunction(text, QFileInfo(file).fileName(), parameters, args);
    if (call.ok) return call.value;
    // The error manager decides; any action but going on leaves the caller.
    const QString action = error(call.fault.number, QStringLiteral("runPlugin"), call.fault.line,
                                 call.fault.message + QStringLiteral(" (") + QFileInfo(file).fileName() +
                                     QStringLiteral(")"));
    // An empty action means going on, and the hook then yields an invalid value. Any other leaves
    // the caller through this exception.
    if (!action.isEmpty()) throw ReturnToMaster{call.fault.number};
    return {};
}

// ---- progress ----

void bkApplication::showProgress()
{
    auto* w = qobject_cast<QMainWindow*>(m_oAppMainForm);
    // The texts are kept even when they cannot be shown, and appear with the next update once the
    // window is visible.
    if (m_lQuiet || !w || !w->isVisible()) return;
    // The caption "Sync", the status "Orders" and position 3 of 10 give "Sync: Orders (3/10)". A
    // total of 0 leaves the counter out.
    QString text = m_progressCaption;
    if (!m_progressStatus.isEmpty()) text += (text.isEmpty() ? QString() : QStringLiteral(": ")) + m_progressStatus;
    if (m_progressTotal > 0) text += QStringLiteral(" (%1/%2)").arg(m_progressPosition).arg(m_progressTotal);
    w->statusBar()->showMessage(text);
}

void bkApplication::progressReset()
{
    m_progressCaption.clear();
    m_progressStatus.clear();
    m_progressTotal = m_progressPosition = 0;
    // With everything cleared the text is empty, which also empties the status bar.
    showProgress();
}

void bkApplication::progressCaption(const QString& text)
{
    m_progressCaption = text;
    showProgress();
}

void bkApplication::progressTotal(int total)
{
    m_progressTotal = total;
    showProgress();
}

void bkApplication::progressStatus(const QString& text)
{
    m_progressStatus = text;
    showProgress();
}

void bkApplication::progressUpdate(int position)
{
    m_progressPosition = position;
    showProgress();
}

void bkApplication::progressHide()
{
    // Progress and notices are kept apart, so both have to be cleared.
    progressReset();
    clearMessage();
}
