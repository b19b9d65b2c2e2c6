// Linked custom fields on the native back end.

#include "CustomFieldCases.h"

#include "../base/NativeCatalog.h"
#include "../families/FamilyStandIns.h"
#include "CustomFieldMode.h"
#include "bkwFamilyCursorAdapter.h"

namespace customfieldstest {
namespace {

// Runs the shared custom field cases on the native fixture and adds checks of linked mode, which
// is switched on through oApp. They cover what deleting a family does to its links, which table
// key belongs to the mode, and which adapter class the factory makes for a key.
class LinkedCustomFields : public CatalogBase {};

TEST_F(LinkedCustomFields, ScopeClosesTheCursorAndJoinsDropOrphans) { scopeClosesAndJoinsDropOrphans(*this); }
TEST_F(LinkedCustomFields, AddLinkByValue) { addLinkByValue(*this); }
TEST_F(LinkedCustomFields, NameDeleteCascadesToValuesLinksAndParents) { nameDeleteCascades(*this); }
TEST_F(LinkedCustomFields, MergeMovesLinksAndRefusesTwoNames) { mergeMovesLinks(*this); }
TEST_F(LinkedCustomFields, DedupeOverAllLinksOnly) { dedupeOverAllLinksOnly(*this); }
TEST_F(LinkedCustomFields, TwoSessionsChangeOneValue) { twoSessionsChangeOneValue(*this); }

// In linked mode a deleted family takes its links along, without the links'
// own cascade: nothing is saved for a parent that is going.
TEST_F(LinkedCustomFields, FamilyDeleteTakesItsLinks)
{
    familytest::registerStandIns();
    plantNamesAndValues(*this);
    for (int64_t pk : {1, 2}) insertRow("family", {"pk", "sku"}, {Value(pk), Value("FAM" + std::to_string(pk))});
    link(*this, 21, "FAMILY", 1, 7);
    link(*this, 22, "FAMILY", 1, 8);
    link(*this, 23, "FAMILY", 2, 7);
    link(*this, 24, "PRODUCT", 1, 7);
    // A field of the same family in the unlinked mode's table, planted to show that the delete
    // leaves it alone.
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {Value("FAMILY"), Value(int64_t(1)), Value("Color"), Value("Red")});
    oApp->set("lUseLinkedCustomFields", Value(true));
    clock = at(16, 0, 0);
    auto families = make<bkwFamilyCursorAdapter>();
    ASSERT_TRUE(families->seek(Value(int64_t(1)), QStringLiteral("pk")));
    // Links 21 and 22 go. Link 24 has parent key 1 as well, but its parent word is PRODUCT, so a
    // delete by key alone would wrongly take it.
    ASSERT_TRUE(families->delete_()) << families->cErrorText().toStdString();
    EXPECT_EQ(rows(*this, "CFLINK", "parent = 'FAMILY' and fkParent = 1"), 0);
    EXPECT_EQ(rows(*this, "CFLINK"), 2) << "the other family's link and the product's stay";
    EXPECT_EQ(rows(*this, "CustomField"), 1) << "the other mode's rows are not this mode's";
    // Family 2 shares value 7 with the deleted family; a lastSave of 16:00 would mean that it was
    // saved along the way.
    EXPECT_NE(storedTime("select lastSave from family where pk = 2"), at(16, 0, 0));
    EXPECT_EQ(rows(*this, "cftext"), 4) << "the values stay";
}

TEST_F(LinkedCustomFields, KeysOfTheFactoryAndOfTheMode)
{
    EXPECT_EQ(bk::catalog::customFieldTableKey(), QStringLiteral("customField"));
    // The key must follow the setting at once, so customFieldTableKey cannot keep its first
    // answer.
    oApp->set("lUseLinkedCustomFields", Value(true));
    EXPECT_EQ(bk::catalog::customFieldTableKey(), QStringLiteral("cfLink"));

    const auto made = [](const char* key) {
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        // The class name is copied before the object is released, and a key that makes no object
        // gives an empty string.
        const std::string cls = o ? o->metaObject()->className() : "";
        if (auto* a = qobject_cast<bkCursorAdapter*>(o)) a->release();
        return cls;
    };
    EXPECT_EQ(made("cfName"), "bkwCFNameCursorAdapter");
    EXPECT_EQ(made("cfText"), "bkwCFTextCursorAdapter");
    EXPECT_EQ(made("cfLink"), "bkwCFLinkCursorAdapter");
    // The two spellings differ in the first letter's case, and both must lead to the same class.
    EXPECT_EQ(made("textTemplate"), "bkwTextTemplateCursorAdapter");
    EXPECT_EQ(made("TextTemplate"), "bkwTextTemplateCursorAdapter");
    EXPECT_EQ(made("facetValue"), "bkwFacetValueCursorAdapter");
}

} // namespace
} // namespace customfieldstest
