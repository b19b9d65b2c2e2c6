#include "QbTestSupport.h"
#include "bkQBXVendor.h"

#include <QDir>

using namespace qbtest;

namespace {

// The simulated company written to its file and read back, as a program
// that runs once a cycle leaves it for the next run.
class QbSimSave : public QbTest {
protected:
    std::shared_ptr<QbSimCompany> reloaded()
    {
        const std::string file = QDir::currentPath().toStdString() + "/company.xml";
        EXPECT_TRUE(company->saveFixture(file));
        auto next = std::make_shared<QbSimCompany>(tablesFolder());
        EXPECT_TRUE(next->loadFixture(file));
        return next;
    }
};

} // namespace

TEST_F(QbSimSave, ASavedCompanyGoesOnWhereItStopped)
{
    // A vendor deleted through QuickBooks's own request, a transaction added.
    auto* vendors = make<bkQBXVendor>(QStringLiteral("QBVendor"));
    ASSERT_GT(vendors->query(), 0);
    ASSERT_TRUE(vendors->delete_());
    company->addRecord("SalesOrder", {{"CustomerRef/FullName", "Garden Shop"}, {"RefNumber", "W77"}});
    const std::vector<QbSimCompany::Record> before = company->records();

    std::shared_ptr<QbSimCompany> next = reloaded();
    std::vector<const QbSimCompany::Record*> kept;
    for (const auto& r : before)
        if (r.type != "Vendor" || company->find("Vendor", r.fields.at("FullName"))) kept.push_back(&r);
    ASSERT_EQ(next->records().size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i]->type + " " + (kept[i]->fields.count("FullName") ? kept[i]->fields.at("FullName") : ""));
        const QbSimCompany::Record& r = next->records()[i];
        EXPECT_EQ(r.type, kept[i]->type);
        EXPECT_EQ(r.fields, kept[i]->fields);
        EXPECT_EQ(r.extensions, kept[i]->extensions);
        EXPECT_EQ(r.modified, kept[i]->modified);
        EXPECT_EQ(r.created, kept[i]->created);
        EXPECT_EQ(r.lines, kept[i]->lines);
    }

    // What comes after the load gets an id no earlier record had, and a stamp
    // after the last one the simulator gave before the save.
    const std::string id = next->addRecord("Customer", {{"Name", "Later Customer"}});
    for (const auto& r : before) EXPECT_NE(r.fields.count("ListID") ? r.fields.at("ListID") : r.fields.at("TxnID"), id);
    EXPECT_GT(next->find("Customer", "Later Customer")->modified, company->find("SalesOrder", "W77")->modified);
}
