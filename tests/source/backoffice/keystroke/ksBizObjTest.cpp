#include "KeystrokeTestSupport.h"

#include "ReferenceTable.h"
#include "ksBizObj.h"

using namespace kstest;

namespace {

// The map of a probe resource that has one row of each kind.
class KeystrokeText : public KeystrokeTest {
protected:
    void SetUp() override
    {
        KeystrokeTest::SetUp();
        // The class lookup is read before the tables folder is switched.
        bkObjectFactory::instance().getClass(QStringLiteral("datamap"));
        m_previous = bk::ReferenceTables::folder();
        bk::ReferenceTables::setFolder(fixture(QStringLiteral("maptables")).toStdString());
    }
    void TearDown() override
    {
        bk::ReferenceTables::setFolder(m_previous);
        KeystrokeTest::TearDown();
    }

private:
    std::string m_previous;
};

TEST_F(KeystrokeText, TheRecordBecomesKeyValueLinesInMapOrderByTheRowsRules)
{
    ksBizObj probe;
    ASSERT_TRUE(probe.init());
    probe.setProperty("cResource", QStringLiteral("Probe"));
    probe.createCursor();
    probe.appendBlank();
    auto record = bk::Record::make();
    record->set("first", bk::Value("one"));
    record->set("second", bk::Value("two"));
    record->set("hidden", bk::Value("not shown"));
    record->set("noOut", bk::Value("no key"));
    record->set("taxable", bk::Value(true));
    record->set("count", bk::Value(3.75));
    record->set("amount", bk::Value(bk::Currency::fromDouble(12.5)));
    record->set("zero", bk::Value(0.0));
    record->set("empty", bk::Value(""));
    record->set("shipDate", bk::Value(bk::Date::fromYmd(2026, 12, 20)));
    record->set("padded", bk::Value("ab"));
    record->set("address", bk::Value("1 Main St\r\nApt 2\nRear"));
    probe.setRecord(record);

    const QString expected = QStringLiteral(
        "First Key=one\r\n"       // ordinal 1 first; the map's underscore is a blank
        "Second Key=two\r\n"      // no line for the read-only row or the one without a key
        "Not Taxable=.F.\r\n"     // negated
        "Whole Count=3\r\n"       // converted to the key's type
        "Amount=12.50\r\n"        // currency in its own form
        "Zero=0\r\n"              // a 0 number is still written; the empty text is not
        "Ship Date=12/20/2026\r\n"
        "Padded=ab    \r\n"       // a text as it stands in its field
        "Address=1 Main St  Apt 2 Rear\r\n"); // no line break survives inside a value
    EXPECT_EQ(probe.remapToKS(), expected);
}

} // namespace
