// Groups and redirects on the native back end.

#include "GroupCases.h"

#include "../base/NativeCatalog.h"
#include "bkwRedirectCursorAdapter.h"

#include <QObject>

using namespace groupstest;
using catalogtest::CatalogBase;

TEST_F(CatalogBase, GroupNamesOfKeysAndKeyLists) { groupNames(*this); }
TEST_F(CatalogBase, GroupListSeesGroupsAddedElsewhere) { groupListSeesGroupsAddedElsewhere(*this); }

TEST_F(CatalogBase, RedirectTakesTheStoresTargetUrl)
{
    insertRow("redirect", {"pk", "sourcePath", "type", "ref", "targetURL"},
              {Value(1), Value("/old-tee/"), Value("product"), Value("101"), Value("")});
    insertRow("redirect", {"pk", "sourcePath", "type", "ref", "targetURL"},
              {Value(2), Value("/old-cap/"), Value("manual"), Value("/caps/"), Value("https://shop.example/stale/")});
    auto r = make<bkwRedirectCursorAdapter>();
    ASSERT_EQ(r->query(), 2);
    for (const char* tag : {"pk", "webPK", "sourcepath", "ref", "type"}) EXPECT_TRUE(r->isTag(QString::fromLatin1(tag)).toBool()) << tag;

    struct Case {
        int64_t pk;
        const char* reported;
        const char* want;
    };
    for (const Case& k : {Case{1, "https://shop.example/tee/", "https://shop.example/tee/"},
                          Case{2, "https://shop.example/caps/", "https://shop.example/caps/"}}) {
        SCOPED_TRACE(k.pk);
        QObject record;
        record.setProperty("targetURL", QString::fromLatin1(k.reported));
        auto web = catalogtest::webObject({{"nWebPK", qint64(500 + k.pk)},
                                           {"lRequestFailed", false},
                                           {"oRecord", QVariant::fromValue<QObject*>(&record)}});
        ASSERT_TRUE(r->seek(Value(k.pk), QStringLiteral("pk")));
        r->saveSync(web.get(), true);
        EXPECT_EQ(bk::rtrim(r->getValue(QStringLiteral("targetURL")).toString()), k.want);
        EXPECT_EQ(r->getValue(QStringLiteral("webPK")).toInt(), 500 + k.pk);
        EXPECT_EQ(r->getValue(QStringLiteral("lastSync")).dateTime(), clock) << "never a quantity-only sync";
    }
    r->goTop();
    EXPECT_EQ(stored("select targetURL from redirect where pk = 1").toString(), "https://shop.example/tee/")
        << "written when the pointer left the row";
    EXPECT_EQ(storedTime("select lastSave from redirect where pk = 1"), bk::DateTime{}) << "no save stamp";
}
