#include "ReferenceTable.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include <QString>
#include <gtest/gtest.h>

// Every class the shipped lookup table names must be one the program's
// libraries register, or its key would make nothing.
TEST(ClassLookupTable, ShippedRowsNameRegisteredClasses)
{
    bk::core::registerClasses();
    bk::data::registerClasses();
    bk::CursorPtr t = bk::loadReferenceTable(std::string(WEXMORA_TABLES_DIR) + "/classFactory.csv");
    ASSERT_GT(t->reccount(), 0);
    for (bk::RecNo r = 1; r <= t->reccount(); ++r) {
        const QString cls = QString::fromStdString(bk::rtrim(t->value(r, "class").text()));
        SCOPED_TRACE(cls.toStdString());
        EXPECT_TRUE(bkObjectFactory::isRegistered(cls));
    }
    EXPECT_EQ(bk::loadReferenceTable(std::string(WEXMORA_TABLES_DIR) + "/chilkat.csv")->schema().size(), 2u);
}
