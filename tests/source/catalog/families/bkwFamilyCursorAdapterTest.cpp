// The family table, its members and the family prompt history on the
// native back end.

#include "FamilyCases.h"

#include "../base/NativeCatalog.h"
#include "bkwFamiliesPromptedCursorAdapter.h"
#include "bkwFamilyGridCursorAdapter.h"

#include <QFile>

using namespace familytest;
using bk::Value;

namespace {

struct Family : catalogtest::CatalogBase {
    void SetUp() override
    {
        CatalogBase::SetUp();
        registerStandIns();
    }
    Families family() { return make<bkwFamilyCursorAdapter>(); }
    Members members(int64_t family)
    {
        auto m = make<bkwFamilyProductCursorAdapter>();
        m->setNFamilyPK(family);
        EXPECT_GE(m->query(), 0) << m->cErrorText().toStdString();
        return m;
    }
    bk::Currency amount(const std::string& sql) { return bk::catalog::money(stored(sql)); }
    std::string text(const std::string& sql) { return stored(sql).toString(); }
};


} // namespace

TEST_F(Family, DueRule) { dueRuleOnTheBackEnd(*this); }
TEST_F(Family, SaveRestampsInStepMembers) { familySaveRestampsInStepMembers(*this); }
TEST_F(Family, MemberSaveRestampsFamilyOnce) { memberSaveRestampsFamilyOnce(*this); }
TEST_F(Family, DuplicatesOnTheStoredTable) { duplicatesOnTheStoredTable(*this); }
