/*
 * Runs the template upkeep job once a day for twelve days of May 2026 and checks each template's
 * active flag and whether that day's run saved it. A save is seen by comparing lastSave before and
 * after the run, so the job's clock and the tables' clock have to move together. The expected
 * result of each template is a small function of the day.
 */
#include "MemberKit.h"
#include "NativeCatalog.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"
#include "registerMaintenanceClasses.h"

#include <functional>
#include <map>

namespace {

using bk::Value;

class TemplateUpkeep : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        bk::maintenance::registerClasses();
        oApp->set("cXMLPath", Value(dir.file("logs/")));
    }
    void TearDown() override
    {
        bkwMaint::setClock(nullptr);
        CatalogBase::TearDown();
    }
    // One run on that day of May, the tables' clock at the same time.
    void runOn(int day)
    {
        // The tables' clock moves as well, so a save on day 5 gets another stamp than one on day
        // 4; with a standing clock a repeated save could not be seen.
        clock = bk::DateTime::fromParts(2026, 5, day, 9, 0, 0);
        bkwMaint::setClock([day] { return QDateTime(QDate(2026, 5, day), QTime(9, 0, 0)); });
        QObject* job = bkObjectFactory::instance().make(QStringLiteral("maintTT"));
        ASSERT_NE(qobject_cast<bkwMaint*>(job), nullptr);
        EXPECT_TRUE(QMetaObject::invokeMethod(job, "doMaintenance", Q_ARG(bool, false)));
        bk::MemberKit::release(job);
    }
    // Day 0 gives an empty date, for a template without a start or an expiry.
    static Value may(int day) { return day ? Value(bk::Date::fromYmd(2026, 5, day)) : Value(bk::Date{}); }
    void templ(const std::string& name, bool active, bool autoStart, int start, bool autoExpire, int expiry)
    {
        insertRow("textTemplate", {"name", "active", "autoStart", "autoStartDate", "autoExpire", "autoExpireDate", "text"},
                  {Value(name), Value(active), Value(autoStart), may(start), Value(autoExpire), may(expiry), Value("x")});
    }
    bool active(const std::string& name) { return stored("select active from textTemplate where name = '" + name + "'").toBool(); }
    bk::DateTime saved(const std::string& name)
    {
        return storedTime("select lastSave from textTemplate where name = '" + name + "'");
    }
};

} // namespace

// Twelve daily runs: the active flag after each and whether the run saved
// the template.
TEST_F(TemplateUpkeep, StartAndExpiryDatesDriveTheActiveFlag)
{
    templ("window", false, true, 1, true, 10);
    templ("later", true, true, 20, true, 25);
    templ("untouched", true, false, 0, false, 0);
    templ("open-ended", false, true, 1, false, 0);
    templ("no-expiry-date", true, false, 0, true, 0);

    struct Expect {
        bool active, saved;
    };
    // Window starts on the 1st and is still active on its expiry day, the 10th, so it is saved on
    // day 1 when switched on and on day 11 when switched off. Later starts on the 20th, so it is
    // inactive in all twelve runs, and each of them saves it. An automatic expiry without a date
    // does not end a template.
    const std::map<std::string, std::function<Expect(int)>> rules{
        {"window", [](int d) { return Expect{d <= 10, d == 1 || d == 11}; }},
        {"later", [](int) { return Expect{false, true}; }},
        {"untouched", [](int) { return Expect{true, false}; }},
        {"open-ended", [](int d) { return Expect{true, d == 1}; }},
        {"no-expiry-date", [](int) { return Expect{true, false}; }},
    };
    for (int day = 1; day <= 12; ++day) {
        std::map<std::string, bk::DateTime> before;
        // Read anew ahead of each run, so a change is put down to that day's run and not to an
        // earlier one.
        for (const auto& [name, rule] : rules) before[name] = saved(name);
        runOn(day);
        for (const auto& [name, rule] : rules) {
            SCOPED_TRACE(name + " on day " + std::to_string(day));
            const Expect e = rule(day);
            EXPECT_EQ(active(name), e.active);
            EXPECT_EQ(saved(name) != before[name], e.saved);
        }
    }
}
