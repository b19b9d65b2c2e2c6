#include "ReferenceTable.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "registerClasses.h"
#include "registerDataClasses.h"

#include <QString>
#include <gtest/gtest.h>

// Whether every row of the class lookup names a registered class is asked
// of the whole program, in the shell's tests: the shell's own classes are
// among the rows.
TEST(ClassLookupTable, ComponentTableHasKeyAndClass)
{
    EXPECT_EQ(bk::loadReferenceTable(std::string(WEXMORA_TABLES_DIR) + "/chilkat.csv")->schema().size(), 2u);
}
