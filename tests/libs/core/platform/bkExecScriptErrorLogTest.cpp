/*
 * Runs a failing script with the fixture's error manager in place and checks that answering yes to
 * the question writes the fault to the error log, while answering no writes nothing.
 */
#include "ObjectKitTestSupport.h"

#include "bkExecScript.h"

using namespace kit;

namespace {

class ScriptErrorLog : public KitTest {};

TEST_F(ScriptErrorLog, YesWritesOneRowThroughTheErrorManager)
{
    // The refusal goes first: its expected count of 0 would not hold after the yes pass has added
    // its row.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        services.answerYes = yes;
        services.boxes.clear();
        bkExecScript runner;
        runner.loadScript(QStringLiteral("var a = 1;\nthrow new Error('Stock file is locked');"));
        EXPECT_FALSE(runner.runScript());
        const auto rows = logRows();
        ASSERT_EQ(rows->reccount(), yes ? 1 : 0);
        if (!yes) continue;
        rows->goTop();
        EXPECT_EQ(QString::fromStdString(rows->get("message").text()).trimmed(), "Stock file is locked");
        EXPECT_EQ(rows->get("lineno").toString(), "2");
        EXPECT_TRUE(services.questions.value(0).endsWith("Log error?"));
        // Logged, not shown.
        EXPECT_TRUE(services.boxes.isEmpty());
    }
}

} // namespace
