/*
 * Runs the product maintenance job over a test catalogue and checks the rows and the log it
 * leaves. The fixture installs a plug-in service, the settings and a clock with a fixed date,
 * whose time of day follows the base class's clock member. Each test inserts rows through the
 * helpers, calls runJob and reads the outcome back by SQL. Moving clock between runs makes a row's
 * lastSave tell which run saved it.
 */
#include "AppServices.h"
#include "MemberKit.h"
#include "NativeCatalog.h"
#include "bkwMaintProduct.h"

#include <QFile>

#include <functional>
#include <map>

namespace {

using bk::Value;
using catalogtest::at;

// Plug-ins answer true for the SKUs named; the rest of the services are
// the default ones.
class PluginServices : public bk::AppServices {
public:
    QVariant runPlugin(const QString& identity, QObject*, const QVariantList& values) override
    {
        if (!identity.contains(QLatin1String("bkwMaintProduct.doMaintenance"))) return {};
        // value(1) gives an invalid variant when the list is too short, which turns into a null
        // record and an empty answer instead of an out-of-range access.
        const bk::RecordPtr r = values.value(1).value<bk::RecordPtr>();
        if (!r) return {};
        const QString sku = QString::fromStdString(bk::rtrim(r->get("sku").isText() ? r->get("sku").text() : std::string()));
        // An unlisted SKU gets the text "yes", not false, so the second-run test also shows that
        // an answer which is not a real true saves nothing.
        return answerTrueFor.contains(sku) ? QVariant(true) : QVariant(QStringLiteral("yes"));
    }
    QStringList answerTrueFor;
};

class ProductUpkeep : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        bk::AppServices::install(&services);
        remote->set("lCollectionEnabled", Value(true));
        m_remote.emplace("oRemoteConfig", Value(std::shared_ptr<bk::Object>(remote)));
        oApp->set("cXMLPath", Value(dir.file("logs/")));
        oWebApp->set("lReducePriorityOutOfStock", Value(true));
        // The lambda reads clock at each call, so a test can move the time after SetUp. The date
        // stays 26 December 2026, and the dates in the tests are chosen around it.
        bkwMaint::setClock([this] {
            return QDateTime(QDate(2026, 12, 26), QTime(clock.hour(), clock.minute(), clock.second()));
        });
    }
    void TearDown() override
    {
        // The clock lambda captures this fixture and services is one of its members, so both are
        // taken out of their global places before the fixture is destroyed.
        bkwMaint::setClock(nullptr);
        m_remote.reset();
        bk::AppServices::install(nullptr);
        CatalogBase::TearDown();
    }
    QDateTime runJob()
    {
        auto* job = new bkwMaintProduct();
        // A failed init is reported but does not stop the run, so the job is still released below.
        EXPECT_TRUE(job->init());
        const QDateTime done = job->doMaintenance();
        bk::MemberKit::release(job);
        return done;
    }
    qint64 product(const std::string& sku, std::vector<std::string> cols = {}, std::vector<Value> values = {})
    {
        // The standard columns and their values go to the front in the same order, which keeps
        // both lists paired with what the caller passed. The caller must not pass sku, name or
        // active again.
        cols.insert(cols.begin(), {"sku", "name", "active"});
        values.insert(values.begin(), {Value(sku), Value(sku), Value(true)});
        insertRow("product", cols, values);
        // The key is found by SKU, so a SKU must be unique within a test, and it must hold no
        // quote because it goes into the SQL as it is.
        return stored("select pk from product where sku = '" + sku + "'").toInt();
    }
    qint64 family(const std::string& sku, std::vector<std::string> cols = {}, std::vector<Value> values = {})
    {
        cols.insert(cols.begin(), {"sku", "name", "active"});
        values.insert(values.begin(), {Value(sku), Value(sku), Value(true)});
        insertRow("family", cols, values);
        // The family table gives every family a SKU of its own key.
        const qint64 pk = stored("select pk from family where sku = '" + sku + "'").toInt();
        // Kept because the SKU cannot be relied on to find the family later. The name keeps the
        // original text, and saves() labels families by it.
        families[sku] = pk;
        return pk;
    }
    // Every row's lastSave by table and SKU.
    std::map<std::string, bk::DateTime> saves()
    {
        std::map<std::string, bk::DateTime> out;
        for (const char* table : {"product", "family"}) {
            // Keys come out as "product:P-DS" or "family:F-SALE", the family part taken from the
            // name.
            bk::CursorPtr c = store().select(std::string("select ") + (table[0] == 'p' ? "sku" : "name") +
                                             ", lastSave from " + table);
            for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
                const Value v = c->value(r, 1);
                // A row that was never saved gets a default DateTime, so it still has an entry to
                // compare.
                out[std::string(table) + ":" + bk::rtrim(c->value(r, 0).text())] = v.isDateTime() ? v.dateTime() : bk::DateTime{};
            }
        }
        return out;
    }
    std::string text(const std::string& sql)
    {
        const Value v = stored(sql);
        return v.isText() ? v.text() : std::string();
    }

    // A family's rows by the SKU it was made with.
    std::string fam(const std::string& sku) { return "pk = " + std::to_string(families.at(sku)); }

    // Filled by family(); fam() throws std::out_of_range for a SKU that was not made there.
    std::map<std::string, qint64> families;
    PluginServices services;
    bk::RecordPtr remote = bk::Record::make();

private:
    std::optional<bk::GlobalScope> m_remote;
};

const bk::Date kToday = bk::Date::fromYmd(2026, 12, 26);

} // namespace

// The edge cases of the record steps, each on rows of its own in one
// catalogue, after one run.
TEST_F(ProductUpkeep, RecordStepsMendTheirEdgeCases)
{
    const bk::Date yesterday = bk::Date::fromYmd(2026, 12, 25);
    const qint64 saleFamily = family("F-SALE");
    // The sale ended on the 25th, one day before the clock's date, so it is over when the job
    // runs.
    product("P-SALE", {"fkFamily", "salePrice", "saleEndDate"}, {Value(int64_t(saleFamily)), Value(5.0), Value(yesterday)});
    family("F-ATTR", {"attribute1Label", "attribute2Label", "attribute3Label"}, {Value("Color"), Value("size"), Value("")});
    // Labels match when they lie within "color,size" in any case: "col" does and becomes "Col",
    // "Colour" has an extra letter and becomes "None". An empty label gives "None" as well,
    // although an empty text lies within any other.
    family("F-COLOUR", {"attribute1Label", "attribute2Label"}, {Value("Colour"), Value("col")});
    product("P-DS", {"isDropShip"}, {Value(true)});
    // This product is not drop ship but carries the custom field, so the job has to delete it;
    // P-DS above is the reverse and has to gain one.
    const qint64 plain = product("P-NODS");
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {Value("PRODUCT"), Value(int64_t(plain)), Value("DropShip Item"), Value("yes")});
    const qint64 dsFamily = family("F-DS");
    product("P-DSMEMBER", {"fkFamily", "isDropShip"}, {Value(int64_t(dsFamily)), Value(true)});
    // With lReducePriorityOutOfStock on, quantity 0 moves sort order 0 to 9999, and quantity 5
    // brings 9999 back to 0. P-NOHIDE has quantity 0 too, but its flag brings it back to 0.
    product("P-ZERO", {"quantity", "sortOrder"}, {Value(0), Value(0)});
    product("P-BACK", {"quantity", "sortOrder"}, {Value(5), Value(9999)});
    product("P-NOHIDE", {"quantity", "sortOrder", "doNotHideZeroQty"}, {Value(0), Value(9999), Value(true)});
    product("P-PRE", {"preorderAutoAvailable", "preorderMessage", "availability"},
            {Value(true), Value("Coming soon"), Value("preorder")});
    product("P-DATED", {"availabilityDescByDate", "availabilityDescStartDate", "availabilityDescription"},
            {Value(true), Value(bk::Date::fromYmd(2026, 12, 20)), Value("Ships in January")});
    product("_col-empty", {}, {});
    // Both rows below point to this brand by key but hold the older text "Acme", so the job has to
    // copy "Acme Tools" over it.
    insertRow("OEM", {"pk", "name"}, {Value(7), Value("Acme Tools")});
    product("P-OEM", {"fkOEM", "oem"}, {Value(7), Value("Acme")});
    family("F-OEM", {"fkOEM", "oem"}, {Value(7), Value("Acme")});

    // The time is the one the base class's clock starts with, joined to the fixed date.
    EXPECT_EQ(runJob(), QDateTime(QDate(2026, 12, 26), QTime(15, 4, 5)));

    const struct {
        const char* what;
        std::string sql;
        std::string expected;
    } texts[] = {
        {"the ended sale's family saved", "select count(*) from family where " + fam("F-SALE") + " and lastSave is not null", "1"},
        {"Color", "select googleAttribute1 from family where " + fam("F-ATTR") + "", "Color"},
        {"size", "select googleAttribute2 from family where " + fam("F-ATTR") + "", "Size"},
        {"empty label", "select googleAttribute3 from family where " + fam("F-ATTR") + "", "None"},
        {"Colour is not within color,size", "select googleAttribute1 from family where " + fam("F-COLOUR") + "", "None"},
        {"col is", "select googleAttribute2 from family where " + fam("F-COLOUR") + "", "Col"},
        {"drop-ship field added",
         "select name || '/' || text from CustomField where parent = 'PRODUCT' and fkParent = (select pk from product where sku = 'P-DS')",
         "dropship/yes"},
        {"drop-ship field deleted", "select count(*) from CustomField where fkParent = " + std::to_string(plain) + " and parent = 'PRODUCT'", "0"},
        {"family of a drop-ship member",
         "select name from CustomField where parent = 'FAMILY' and fkParent = " + std::to_string(dsFamily), "dropship"},
        {"out of stock to the end", "select sortOrder from product where sku = 'P-ZERO'", "9999"},
        {"stock back", "select sortOrder from product where sku = 'P-BACK'", "0"},
        {"never hidden", "select sortOrder from product where sku = 'P-NOHIDE'", "0"},
        {"pre-order available", "select availability || '/' || preorderMessage || '/' || preorderAutoAvailable from product where sku = 'P-PRE'", "available//0"},
        {"dated text cleared", "select availabilityDescription || '/' || availabilityDescByDate from product where sku = 'P-DATED'", "/0"},
        {"empty collection", "select active from product where sku = '_col-empty'", "0"},
        {"renamed brand", "select oem from product where sku = 'P-OEM'", "Acme Tools"},
        {"renamed brand on a family", "select oem from family where " + fam("F-OEM") + "", "Acme Tools"},
        {"stock text", "select googleStock from product where sku = 'P-BACK'", "in stock"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        const Value v = stored(t.sql);
        // Each kind of value is brought to one text form: padding is trimmed, a logical becomes 1
        // or 0, and null becomes "null" so that it cannot pass for an empty text. Joining with ||
        // gives null if one part is null, so "available//0" also shows that the message is empty
        // and not null.
        const std::string got = v.isText()      ? bk::rtrim(v.text())
                                : v.isLogical() ? std::string(v.logical() ? "1" : "0")
                                : v.isNull()    ? std::string("null")
                                                : v.toString();
        EXPECT_EQ(got, t.expected);
    }
    EXPECT_TRUE(stored("select availabilityDescStartDate from product where sku = 'P-DATED'").isEmpty() ||
                stored("select availabilityDescStartDate from product where sku = 'P-DATED'").isNull());
}

// A second run over what the first left saves nothing but the ended sale
// and its family, which stay due for as long as the date is set; a plug-in
// that answers true saves its record.
TEST_F(ProductUpkeep, ASecondRunSavesOnlyWhatStaysDue)
{
    const qint64 saleFamily = family("F-SALE", {"attribute1Label"}, {Value("Color")});
    product("P-SALE", {"fkFamily", "salePrice", "saleEndDate"},
            {Value(int64_t(saleFamily)), Value(5.0), Value(bk::Date::fromYmd(2026, 12, 1))});
    product("P-DS", {"isDropShip", "quantity"}, {Value(true), Value(3)});
    const qint64 kept = family("F-DS");
    // The family has no drop-ship flag of its own; this member is what earns it the field, in the
    // first run and again in the second.
    product("P-MEMBER", {"fkFamily", "isDropShip"}, {Value(int64_t(kept)), Value(true)});
    product("P-PLUG");
    product("_col-kept", {}, {});
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {Value("PRODUCT"), Value(int64_t(kept)), Value(1)});
    const qint64 due = product("P-DUE");
    const qint64 notDue = product("P-NOTDUE");
    runJob();

    // Images come to two records: one already due for the web is not
    // looked at, the other is counted and saved.
    store().exec("update product set lastSync = ?1 where pk = ?2", {Value(at(15, 30, 0)), Value(int64_t(notDue))});
    // Both products get the same two photos, so only the sync time separates them: P-NOTDUE was
    // synced at 15:30, after the first run at 15:04:05, while P-DUE has no sync time set here.
    for (const qint64 owner : {due, notDue})
        for (int n = 1; n <= 2; ++n)
            insertRow("photo", {"parent", "fk", "ordinal", "imageSource"},
                      {Value("PRODUCT"), Value(int64_t(owner)), Value(n), Value("a" + std::to_string(n) + ".jpg")});
    // Taken after the direct inserts and the update above, so that any difference from here on
    // comes from the second run.
    const auto before = saves();
    // No earlier save can carry 16:00:00, so a lastSave equal to it proves that the second run
    // saved the row.
    clock = at(16, 0, 0);
    services.answerTrueFor = {"P-PLUG"};
    runJob();
    const auto after = saves();
    // Only rows present before the run are compared, and at() throws if one of them has gone.
    for (const auto& [row, saved] : before) {
        SCOPED_TRACE(row);
        const bool moves = row == "product:P-SALE" || row == "family:F-SALE" || row == "product:P-PLUG" ||
                           row == "product:P-NOTDUE";
        EXPECT_EQ(after.at(row) == at(16, 0, 0), moves);
        // A row that should stay put must keep its exact former time, which also catches a save
        // that wrote some time other than 16:00:00.
        if (!moves) EXPECT_EQ(after.at(row), saved);
    }
    EXPECT_EQ(stored("select imageCount from product where sku = 'P-NOTDUE'").toInt(), 2);
    // The family keeps its field while a member is drop ship.
    EXPECT_EQ(text("select name from CustomField where parent = 'FAMILY' and fkParent = " + std::to_string(kept)),
              "dropship");
}

// The job's log: its name line, the run line and the completion line.
TEST_F(ProductUpkeep, TheJobLeavesItsLog)
{
    runJob();
    // The folder is the cXMLPath given in SetUp, and the file is named after the job.
    QFile f(QString::fromStdString(dir.file("logs/bkwMaintProduct.log.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The empty piece behind the last line end is dropped, so the count below covers written lines
    // only.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // An assertion that stops the test, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "Running bkwMaintProduct");
    // Only the ending is compared, which leaves whatever stands before the bracket open.
    EXPECT_TRUE(lines[2].endsWith("] Process complete."));
}
