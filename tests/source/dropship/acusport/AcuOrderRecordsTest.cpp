// The AcuSport order records: a new header's fixed defaults and the ship-to
// state as it goes out.

#include "../services/SupplierFakes.h"

#include "TextCompare.h"
#include "acuFTPBizObj.h"

namespace {

using suppliertest::Owned;

// The classes must be registered before the factory can make the header by its class name. The
// cast gives null when nothing, or an object of another type, comes back; EXPECT_NE only records
// that, so callers check the returned pointer before using it.
Owned<acuOrderHeader> makeHeader()
{
    suppliertest::ensureClasses();
    auto* header = qobject_cast<acuOrderHeader*>(bkObjectFactory::instance().make(QStringLiteral("dsOrderHeaderAcu")));
    EXPECT_NE(header, nullptr);
    return Owned<acuOrderHeader>(header);
}

// Text is compared without its trailing blanks, so padding in a stored character field does not
// matter; a value that is not text goes through toString.
std::string text(const bk::Value& v) { return v.isText() ? bk::rtrim(v.text()) : v.toString(); }

TEST(AcuOrderHeader, ANewRowHoldsTheDefaultsUntilOrderDataOverridesThem)
{
    auto header = makeHeader();
    ASSERT_TRUE(header);
    ASSERT_NE(qobject_cast<acuOrderDetail*>(header->lineObject()), nullptr);
    header->appendBlank();
    EXPECT_EQ(text(header->getValue(QStringLiteral("xactType"))), "RE");
    EXPECT_EQ(text(header->getValue(QStringLiteral("shipToMthd"))), "15");
    EXPECT_EQ(text(header->getValue(QStringLiteral("sourceCode"))), "FF");
    auto order = bk::Record::make();
    order->set("shipToMthd", bk::Value(std::string("03")));
    order->set("poNumber", bk::Value(std::string("W1-DS-Acu")));
    // Only the names the order record holds are overwritten: shipToMthd goes from 15 to 03, while
    // xactType, which the order lacks, keeps RE.
    header->setRecord(order);
    EXPECT_EQ(text(header->getValue(QStringLiteral("shipToMthd"))), "03");
    EXPECT_EQ(text(header->getValue(QStringLiteral("xactType"))), "RE");
    // Going out, each value under the service's name.
    const bk::RecordPtr out = header->remapToREST(header->getRecord());
    EXPECT_EQ(text(out->get("shipToMthd")), "03");
    EXPECT_EQ(text(out->get("poNumber")), "W1-DS-Acu");
}

TEST(AcuOrderHeader, TheShipToStateGoesOutAsACodeWhereOneIsKnown)
{
    // The match ignores case, and a code in lower case comes out in capitals. A name with no known
    // code goes out as stored, and an empty state stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"New York", "NY"}, {"new york", "NY"}, {"NEW YORK", "NY"}, {"ny", "NY"},
        {"Long Island", "Long Island"}, {"", ""},
    };
    auto header = makeHeader();
    ASSERT_TRUE(header);
    for (const auto& [stored, sent] : cases) {
        SCOPED_TRACE(stored);
        header->appendBlank();
        header->replace(QStringLiteral("shipToState"), bk::Value(std::string(stored)));
        EXPECT_EQ(text(header->remapToREST(header->getRecord())->get("shipToState")), sent);
    }
}

} // namespace
