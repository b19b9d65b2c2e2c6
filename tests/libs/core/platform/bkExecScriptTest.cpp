/*
 * Runs short scripts through bkExecScript, from text, from a file and by the command-line entry,
 * and checks the return value, the fault details, the messages and the log file. A script reaches
 * its log by a round trip: it calls oApp.logScript(), FakeApp looks up the registered runner, and
 * that runner writes the line. A runner must therefore have been through init() before its script
 * can log. ScriptServices takes the place of the user interface, recording what would be shown and
 * answering the log question from answerYes. Every test works in a temporary folder of its own.
 */
#include "bkExecScript.h"

#include "AppServices.h"
#include "Globals.h"
#include "QObjectAdapter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ScriptServices : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        // Passing notices are dropped, so messages holds the completion messages and the tests can
        // compare the whole list.
        if (!waitNotice) messages << text;
        return -1;
    }
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        return answerYes;
    }
    void writeAutoRunLog(const QString& line) override { autoRun << line; }
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }

    QStringList messages, questions, autoRun, traces;
    bool answerYes = false;
};

// What the application object does with logScript: hand it to the runner.
class FakeApp : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void logScript(const QString& message)
    {
        // Without a registered runner the call does nothing, so a script can call it at any time.
        if (bkExecScript* runner = bkExecScript::registered()) runner->logScript(message);
    }
};

class bkExecScriptTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The script engine needs an application object, as in the program.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so both must live as long as it
            // does. The application is static too, and serves every test in the process.
            static int argc = 1;
            static char name[] = "core_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        services.setGlobalPath(dir.path() + QLatin1Char('/'));
        bk::AppServices::install(&services);
        QDir(dir.path()).mkpath(QStringLiteral("scripts"));
    }
    // Uninstalled here because services is a member of the fixture and is destroyed soon after;
    // the installed pointer would dangle.
    void TearDown() override { bk::AppServices::install(nullptr); }

    QString writeScript(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(QStringLiteral("scripts/") + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        return path;
    }
    // Gives the log's lines without their ends, or an empty list when there is no log. The last
    // CRLF is cut off before splitting, as it would otherwise yield an extra empty line.
    QStringList logLines(const QString& name)
    {
        QFile f(dir.filePath(QStringLiteral("scripts/logs/") + name + QStringLiteral(".log.txt")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QString text = QString::fromLatin1(f.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

    QTemporaryDir dir;
    ScriptServices services;
    FakeApp app;
    // Declared after app on purpose: members are built in order and destroyed in reverse, so the
    // object exists when it is wrapped and the global is gone before it.
    bk::GlobalScope appScope{"oApp", bk::QObjectAdapter::wrap(&app)};
};

} // namespace

TEST_F(bkExecScriptTest, CommandLineRunWritesTheFiveLineLog)
{
    writeScript(QStringLiteral("orders.scp"), "oApp.logScript('one');\n"
                                              "oApp.logScript('two');\n"
                                              "oApp.logScript('three');\n");
    EXPECT_EQ(bkExecScript::runFromCommandLine(QStringLiteral("orders.scp")), 0);
    EXPECT_EQ(services.autoRun, (QStringList{QStringLiteral("---Running script: orders.scp---"),
                                             QStringLiteral("---Completed script: orders.scp---")}));
    const QStringList lines = logLines(QStringLiteral("orders.scp"));
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Running script orders.scp"));
    // Matches a stamp such as "03/05/24 02:07:09 PM [PC1|ann] first run" and captures the text
    // after the bracket. Machine and user are left open because the command-line run takes them
    // from its surroundings.
    const QRegularExpression prefix(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d [AP]M \\[[^|]*\\|[^\\]]*\\] (.*)$"));
    const char* expected[] = {"Script run begins", "one", "two", "three"};
    // The heading in lines[0] has no stamp and is checked apart, so entry i is found at lines[i +
    // 1].
    for (int i = 0; i < 4; ++i) {
        const auto m = prefix.match(lines[i + 1]);
        ASSERT_TRUE(m.hasMatch()) << lines[i + 1].toStdString();
        EXPECT_EQ(m.captured(1), QString::fromUtf8(expected[i]));
    }
    EXPECT_EQ(bkExecScript::registered(), nullptr) << "the command-line runner is gone with its registration";
}

TEST_F(bkExecScriptTest, MissingOrRefusedScriptFiles)
{
    writeScript(QStringLiteral("ok.js"), "oApp.logScript('ran');");
    QDir(dir.path()).mkpath(QStringLiteral("scripts/sub"));
    // This file exists, as does the target of "../scripts/ok.js", so those names are refused for
    // their folder part and not because nothing is there.
    writeScript(QStringLiteral("sub/inner.js"), "oApp.logScript('ran');");
    const char* names[] = {"missing.js", "../scripts/ok.js", "sub/inner.js", "sub\\inner.js", "..", ""};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(bkExecScript::runFromCommandLine(QString::fromUtf8(name)), 9003);
    }
    // The refusal comes before any output: neither the start line of a run nor the log folder may
    // appear.
    EXPECT_TRUE(services.autoRun.isEmpty());
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("scripts/logs"))).exists());
}

namespace {

struct OutcomeCase {
    const char* script;
    bool result;
    const char* message; // completion message, empty after a fault
    int number;          // fault number, 0 without a fault
    // Zero stands for "not checked", as in the syntax error and the wrong return type; an empty
    // faultText likewise skips the text check.
    int line;
    const char* faultText;
};

// A script that returns nothing or true has completed. Returning false cancels it, yet runScript()
// still answers true, because cancelling is no fault. Another type, such as the 5 here, is a
// fault.
const OutcomeCase kOutcomes[] = {
    {"var x = 1;", true, "Script execution complete.", 0, 0, ""},
    {"return true;", true, "Script execution complete.", 0, 0, ""},
    {"return false;", true, "Script cancelled.", 0, 0, ""},
    {"return 5;", false, "", 9, 0, "Data type mismatch."},
    {"var a = 1;\nthrow new Error('boom');", false, "", 1098, 2, "boom"},
    {"var e = new Error('inner'); e.number = 1429;\n"
     "var outer = new Error('outer'); outer.uservalue = e;\nthrow outer;",
     false, "", 1429, 1, "inner"},
    {"\n\nnoSuchVariable.x = 1;", false, "", 12, 3, "noSuchVariable is not defined"},
    {"this is not a script", false, "", 10, 0, ""},
};

} // namespace

TEST_F(bkExecScriptTest, OutcomesAndFaults)
{
    for (const OutcomeCase& c : kOutcomes) {
        SCOPED_TRACE(c.script);
        // The services object outlives each runner, so the previous case's entries would otherwise
        // be counted again.
        services.messages.clear();
        services.questions.clear();
        bkExecScript runner;
        runner.loadScript(QString::fromUtf8(c.script));
        EXPECT_EQ(runner.runScript(), c.result);
        if (c.number == 0) {
            EXPECT_EQ(services.messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(services.questions.isEmpty());
            continue;
        }
        EXPECT_TRUE(services.messages.isEmpty()) << "no completion message after a fault";
        EXPECT_EQ(runner.lastFault().number, c.number);
        if (c.line) { EXPECT_EQ(runner.lastFault().line, c.line); }
        if (*c.faultText) {
            EXPECT_TRUE(runner.lastFault().message.contains(QString::fromUtf8(c.faultText)))
                << runner.lastFault().message.toStdString();
        }
        ASSERT_EQ(services.questions.size(), 1);
        const QString& q = services.questions[0];
        // The line is taken from lastFault() and not from the table, which has 0 for cases whose
        // line is left unchecked.
        EXPECT_TRUE(q.startsWith(QStringLiteral("Script failed:\r\n Error:\t\t%1\r\n Line:\t\t%2\r\n Module:\t\t")
                                     .arg(c.number)
                                     .arg(runner.lastFault().line)));
        EXPECT_TRUE(q.endsWith(QStringLiteral("\r\n\r\nLog error?")));
        EXPECT_TRUE(q.contains(QStringLiteral(" Message:\t") + runner.lastFault().message));
    }
}

TEST_F(bkExecScriptTest, TheUserDecidesWhetherAFaultIsLogged)
{
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        services.answerYes = yes;
        bkExecScript runner;
        int logged = 0;
        QObject::connect(&runner, &bkExecScript::logFault, [&](const bkExecScript::Fault& f) {
            ++logged;
            EXPECT_EQ(f.message, QStringLiteral("bad"));
        });
        runner.loadScript(QStringLiteral("throw new Error('bad');"));
        EXPECT_FALSE(runner.runScript());
        // The signal is emitted after a yes alone. The question is asked in both passes, and
        // runScript() answers false whichever way it goes.
        EXPECT_EQ(logged, yes ? 1 : 0);
    }
}

TEST_F(bkExecScriptTest, RunawayScriptIsStoppedByTheTimeLimit)
{
    bkExecScript runner;
    // Set low so that the endless loop is cut off soon; the run then ends as a fault with a number
    // of its own.
    runner.nTimeLimit = 200;
    runner.loadScript(QStringLiteral("while (true) {}"));
    EXPECT_FALSE(runner.runScript());
    EXPECT_EQ(runner.lastFault().number, bkExecScript::kTimeLimitError);
    // The same runner runs again normally afterwards.
    runner.loadScript(QStringLiteral("return true;"));
    // A stop request left standing from the first run would end this one too.
    EXPECT_TRUE(runner.runScript());
}

TEST_F(bkExecScriptTest, GlobalObjectsAreInScope)
{
    auto rec = bk::Record::make();
    // Stored as NAME but read by the script as oRec.name, so fields are found whatever their case.
    rec->set("NAME", bk::Value("Widget"));
    rec->set("QTY", bk::Value(3));
    bk::GlobalScope recScope("oRec", bk::Value(std::static_pointer_cast<bk::Object>(rec)));
    QObject holder;
    holder.setObjectName(QStringLiteral("holder"));
    holder.setProperty("cColour", QStringLiteral("red"));
    // Declared after holder, so the global name goes away before the object it wraps.
    bk::GlobalScope objScope("oHolder", bk::QObjectAdapter::wrap(&holder));

    bkExecScript runner;
    runner.loadScript(QStringLiteral("if (oRec.name !== 'Widget') throw new Error('name ' + oRec.name);\n"
                                     "oRec.total = oRec.QTY * 2;\n"
                                     "oHolder.cColour = oHolder.cColour + 'dish';\n"
                                     "oRec.noSuchMethod();"));
    EXPECT_FALSE(runner.runScript()) << "a method the object does not have is a fault";
    EXPECT_EQ(runner.lastFault().number, 1734) << runner.lastFault().message.toStdString();
    EXPECT_EQ(runner.lastFault().line, 4);
    EXPECT_EQ(rec->get("TOTAL"), bk::Value(int64_t(6)));
    EXPECT_EQ(holder.property("cColour").toString(), QStringLiteral("reddish"));
}

TEST_F(bkExecScriptTest, LogBelongsToTheRunThatWritesIt)
{
    const QString path = writeScript(QStringLiteral("job.js"), "oApp.logScript('first run');");
    {
        bkExecScript runner;
        // Registers the runner; without this FakeApp would find none and the script's line would
        // be lost.
        runner.init();
        runner.loadScriptFromFile(path);
        runner.setMachine(QStringLiteral("PC1"), QStringLiteral("ann"));
        // A fixed clock makes the stamps exact: 5 March 2024 at 14:07:09 becomes "03/05/24
        // 02:07:09 PM".
        runner.setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        EXPECT_TRUE(runner.runScript());
        // The run is over, but the runner still has its log and appends to it.
        runner.logScript(QStringLiteral("after"));
    }
    EXPECT_EQ(logLines(QStringLiteral("job.js")),
              (QStringList{QStringLiteral("Running script job.js"),
                           QStringLiteral("03/05/24 02:07:09 PM [PC1|ann] Script run begins"),
                           QStringLiteral("03/05/24 02:07:09 PM [PC1|ann] first run"),
                           QStringLiteral("03/05/24 02:07:09 PM [PC1|ann] after")}));

    writeScript(QStringLiteral("job.js"), "var quiet = true;");
    // The first runner left its scope above, so its registration is free for the one made here.
    EXPECT_EQ(bkExecScript::runFromCommandLine(QStringLiteral("job.js")), 0);
    // The four lines are those of the first run. A new log is started when a run first writes to
    // it, not when the run begins.
    EXPECT_EQ(logLines(QStringLiteral("job.js")).size(), 4) << "a run that logs nothing leaves the log alone";

    writeScript(QStringLiteral("job.js"), "oApp.logScript('second run');");
    EXPECT_EQ(bkExecScript::runFromCommandLine(QStringLiteral("job.js")), 0);
    const QStringList lines = logLines(QStringLiteral("job.js"));
    // Heading, start line and one entry: the second run replaced the old log instead of adding to
    // its four lines.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] second run")));
}

TEST_F(bkExecScriptTest, PastedTextLogsNothing)
{
    bkExecScript runner;
    runner.init();
    runner.loadScript(QStringLiteral("oApp.logScript('x');"));
    EXPECT_TRUE(runner.runScript());
    // A log is named after its script file, which pasted text does not have, so the logging call
    // succeeds without writing.
    EXPECT_FALSE(runner.lLogCreated);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("scripts/logs"))).exists());
}

TEST_F(bkExecScriptTest, OneRegisteredRunner)
{
    auto first = std::make_unique<bkExecScript>();
    first->init();
    EXPECT_EQ(bkExecScript::registered(), first.get());
    // init() also puts the runner into the application object's oExecScript property, which has to
    // agree with registered().
    EXPECT_EQ(bk::QObjectAdapter::objectOf(app.property("oExecScript")), first.get());
    {
        bkExecScript second;
        second.init();
        EXPECT_EQ(bkExecScript::registered(), first.get()) << "a second runner does not replace the first";
    }
    // The second runner has been destroyed by now. As it never held the registration, its end must
    // not clear the first one's.
    EXPECT_EQ(bkExecScript::registered(), first.get());
    first.reset();
    EXPECT_EQ(bkExecScript::registered(), nullptr);
    // The property is removed altogether, so no pointer to the destroyed runner remains on the
    // application object.
    EXPECT_FALSE(app.property("oExecScript").isValid());
}

TEST_F(bkExecScriptTest, UnreadableScriptFileIsAFault)
{
    bkExecScript runner;
    // Loading comes before any run, so the failure reaches the caller as an exception and not
    // through runScript() and lastFault().
    EXPECT_THROW(runner.loadScriptFromFile(dir.filePath(QStringLiteral("scripts/none.js"))), bkRuntimeError);
}

#include "bkExecScriptTest.moc"
