// Linked custom fields on the native back end.

#include "CustomFieldCases.h"

#include "../base/NativeCatalog.h"
#include "CustomFieldMode.h"

namespace customfieldstest {
namespace {

class LinkedCustomFields : public CatalogBase {};

TEST_F(LinkedCustomFields, ScopeClosesTheCursorAndJoinsDropOrphans) { scopeClosesAndJoinsDropOrphans(*this); }
TEST_F(LinkedCustomFields, AddLinkByValue) { addLinkByValue(*this); }
TEST_F(LinkedCustomFields, NameDeleteCascadesToValuesLinksAndParents) { nameDeleteCascades(*this); }
TEST_F(LinkedCustomFields, MergeMovesLinksAndRefusesTwoNames) { mergeMovesLinks(*this); }
TEST_F(LinkedCustomFields, DedupeOverAllLinksOnly) { dedupeOverAllLinksOnly(*this); }
TEST_F(LinkedCustomFields, TwoSessionsChangeOneValue) { twoSessionsChangeOneValue(*this); }

TEST_F(LinkedCustomFields, KeysOfTheFactoryAndOfTheMode)
{
    EXPECT_EQ(bk::catalog::customFieldTableKey(), QStringLiteral("customField"));
    oApp->set("lUseLinkedCustomFields", Value(true));
    EXPECT_EQ(bk::catalog::customFieldTableKey(), QStringLiteral("cfLink"));

    const auto made = [](const char* key) {
        QObject* o = bkObjectFactory::instance().make(QString::fromLatin1(key));
        const std::string cls = o ? o->metaObject()->className() : "";
        if (auto* a = qobject_cast<bkCursorAdapter*>(o)) a->release();
        return cls;
    };
    EXPECT_EQ(made("cfName"), "bkwCFNameCursorAdapter");
    EXPECT_EQ(made("cfText"), "bkwCFTextCursorAdapter");
    EXPECT_EQ(made("cfLink"), "bkwCFLinkCursorAdapter");
    EXPECT_EQ(made("textTemplate"), "bkwTextTemplateCursorAdapter");
    EXPECT_EQ(made("TextTemplate"), "bkwTextTemplateCursorAdapter");
    EXPECT_EQ(made("facetValue"), "bkwFacetValueCursorAdapter");
}

} // namespace
} // namespace customfieldstest
