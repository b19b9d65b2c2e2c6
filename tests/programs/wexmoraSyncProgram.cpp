#include "AutomationServer.h"
#include "FakeSyncEngines.h"
#include "FreeTable.h"
#include "StartUp.h"
#include "bkObjectFactory.h"
#include "bkwErrorMgr.h"
#include "registerCatalogClasses.h"
#include "registerMaintenanceClasses.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// WEXMORA_ANSWER_BOXES=Yes or No: every message box is answered so as soon
// as it shows (a box without that button with its first one), and its text
// goes to standard output, so that a run with a display needs nobody.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QString answer) : m_answer(std::move(answer)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            std::printf("Box: %s\n", box->text().toUtf8().constData());
            std::fflush(stdout);
            QAbstractButton* pick = box->button(m_answer.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
                                                    ? QMessageBox::Yes
                                                    : QMessageBox::No);
            if (!pick && !box->buttons().isEmpty()) pick = box->buttons().first();
            if (pick) QMetaObject::invokeMethod(pick, &QAbstractButton::click, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QString m_answer;
};

void answerBoxes()
{
    const QString answer = qEnvironmentVariable("WEXMORA_ANSWER_BOXES");
    if (answer.isEmpty()) return;
    qApp->installEventFilter(new BoxAnswerer(answer));
}

// WEXMORA_WINDOW_STEPS: what a user does with the main window once it is up,
// comma-separated: "report" writes "Window: left top width height" on
// standard output, "place=left:top:width:height" moves and sizes it,
// "clear" chooses Window > Clear Form Settings, "close" presses the close
// box and "exit" chooses File > Exit.
class WindowSteps : public QObject {
public:
    explicit WindowSteps(QStringList steps) : m_steps(std::move(steps)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QMainWindow*>(watched);
        if (window && !m_window && event->type() == QEvent::Show && window->inherits("bkApplicationForm")) {
            m_window = window;
            QTimer::singleShot(0, this, [this] { next(); });
        }
        return false;
    }

private:
    QAction* entry(const QString& pad, const QString& prompt) const
    {
        auto* bar = m_window->findChild<QMenuBar*>(QStringLiteral("_Wexmora"));
        QMenu* menu = bar ? bar->findChild<QMenu*>(pad) : nullptr;
        if (!menu) return nullptr;
        for (QAction* a : menu->actions())
            if (a->text().remove(QLatin1Char('&')) == prompt) return a;
        return nullptr;
    }
    void next()
    {
        if (!m_window) return;
        // The logo slides in first; the window cannot be closed meanwhile.
        if (!m_window->property("Closable").toBool()) {
            QTimer::singleShot(10, this, [this] { next(); });
            return;
        }
        while (!m_steps.isEmpty()) {
            const QString step = m_steps.takeFirst().trimmed();
            if (step == QLatin1String("report")) {
                const QRect g = m_window->geometry();
                std::printf("Window: %d %d %d %d\n", g.left(), g.top(), g.width(), g.height());
                std::fflush(stdout);
            } else if (step.startsWith(QLatin1String("place="))) {
                const QStringList n = step.mid(6).split(QLatin1Char(':'));
                m_window->setGeometry(n.value(0).toInt(), n.value(1).toInt(), n.value(2).toInt(), n.value(3).toInt());
            } else if (step == QLatin1String("clear")) {
                if (QAction* a = entry(QStringLiteral("Window"), QStringLiteral("Clear Form Settings"))) a->trigger();
            } else if (step == QLatin1String("close")) {
                m_window->close();
                return;
            } else if (step == QLatin1String("exit")) {
                if (QAction* a = entry(QStringLiteral("File"), QStringLiteral("Exit"))) a->trigger();
                return;
            }
        }
    }

    QStringList m_steps;
    QPointer<QMainWindow> m_window;
};

void windowSteps()
{
    const QString steps = qEnvironmentVariable("WEXMORA_WINDOW_STEPS");
    if (steps.isEmpty()) return;
    qApp->installEventFilter(new WindowSteps(steps.split(QLatin1Char(','))));
}

void splashLine(const QString& line)
{
    std::printf("Splash: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// WEXMORA_RECORD_SPLASH: a splash that writes what the start-up does with it
// on standard output ("Splash: status <text>", "alwaysOnTop false",
// "top <n>", "timer started", "released"); it stands 300 pixels down and is
// 100 high.
class SplashTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void start() { splashLine(QStringLiteral("timer started")); }
};

class RecordingSplash : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop WRITE setAlwaysOnTop)
    Q_PROPERTY(int top READ top WRITE setTop)
    Q_PROPERTY(int height READ height)
    Q_PROPERTY(QObject* oTimer READ timer)
public:
    ~RecordingSplash() override { splashLine(QStringLiteral("released")); }
    Q_INVOKABLE void postStatus(const QString& text) { splashLine(QStringLiteral("status ") + text); }
    Q_INVOKABLE void show(int) {}
    bool alwaysOnTop() const { return m_onTop; }
    void setAlwaysOnTop(bool on)
    {
        m_onTop = on;
        splashLine(QStringLiteral("alwaysOnTop ") + (on ? QStringLiteral("true") : QStringLiteral("false")));
    }
    int top() const { return m_top; }
    void setTop(int top)
    {
        m_top = top;
        splashLine(QStringLiteral("top ") + QString::number(top));
    }
    int height() const { return 100; }
    QObject* timer() const { return m_timer; }

private:
    bool m_onTop = true;
    int m_top = 300;
    SplashTimer* m_timer = new SplashTimer(this);
};

} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerBoxes)
Q_COREAPP_STARTUP_FUNCTION(windowSteps)

// The program as it ships, with fake sync engines, stand-ins for the
// dialogs of the subsystems not in this build and the real maintenance
// chain and recipes, so the unattended
// recipes can be run end to end. WEXMORA_FAKE_REFUSE names engine classes
// (comma-separated) whose start refuses; WEXMORA_FAKE_HOLD ("start" or
// "sync") holds the first engine there until a line comes on standard input.
// WEXMORA_ANSWER_BOXES answers the message boxes and WEXMORA_WINDOW_STEPS
// works the main window (see above); --automation serves scripts as the
// program does.
// WEXMORA_KILL_AT_TABLE_STEP=n kills the process at the n-th step of making
// a free table (counted over the whole run), as a kill -9 at that moment would.
int main(int argc, char** argv)
{
    if (const int killAt = qEnvironmentVariableIntValue("WEXMORA_KILL_AT_TABLE_STEP"); killAt > 0) {
        bk::FreeTable::setCreateHook([killAt, steps = 0](bk::FreeTable::CreateStep, const std::string&) mutable {
            if (++steps == killAt) std::raise(SIGKILL);
        });
    }
    bkwErrorMgr::setProductExecutable(true);
    bk::catalog::registerClasses();
    bk::maintenance::registerClasses();
    synctest::registerFakeEngines();
    if (const QString refuse = qEnvironmentVariable("WEXMORA_FAKE_REFUSE"); !refuse.isEmpty())
        synctest::script().refuse = refuse.split(QLatin1Char(','));
    synctest::script().holdAt = qEnvironmentVariable("WEXMORA_FAKE_HOLD");
    if (!qEnvironmentVariableIsEmpty("WEXMORA_RECORD_SPLASH"))
        bkObjectFactory::registerClass(QStringLiteral("bkwSplashForm"),
                                       [](const QVariantList&) -> QObject* { return new RecordingSplash; });
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--automation") == 0) return bk::runAutomationServer(argc, argv);
    return bk::runProgram(argc, argv);
}

#include "wexmoraSyncProgram.moc"
