#include "FakeSyncEngines.h"
#include "FreeTable.h"
#include "StartUp.h"
#include "bkwErrorMgr.h"
#include "registerCatalogClasses.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QString>

#include <csignal>
#include <cstdio>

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

} // namespace

Q_COREAPP_STARTUP_FUNCTION(answerBoxes)

// The program as it ships, with fake sync engines and stand-ins for the
// dialogs and jobs of the subsystems not in this build, so the unattended
// recipes can be run end to end. WEXMORA_FAKE_REFUSE names engine classes
// (comma-separated) whose start refuses; WEXMORA_FAKE_HOLD ("start" or
// "sync") holds the first engine there until a line comes on standard input.
// WEXMORA_ANSWER_BOXES answers the message boxes (see above).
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
    synctest::registerFakeEngines();
    if (const QString refuse = qEnvironmentVariable("WEXMORA_FAKE_REFUSE"); !refuse.isEmpty())
        synctest::script().refuse = refuse.split(QLatin1Char(','));
    synctest::script().holdAt = qEnvironmentVariable("WEXMORA_FAKE_HOLD");
    return bk::runProgram(argc, argv);
}
