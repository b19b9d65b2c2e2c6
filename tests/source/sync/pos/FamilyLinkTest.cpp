/*
 * Imports small CSV texts and checks what the engine then does with product families and
 * collections in the store. The fixture replaces the application services with a recorder, so
 * questions and system log lines can be compared as lists. Profile properties on the app choose
 * the behaviour: linking by back-office name, prompting, or price upkeep. Collections are switched
 * through a separate remote configuration object published as a global. Some tests import an
 * unrelated product only to set off the upkeep that follows an import.
 */
#include "ProductPullTestSupport.h"

using namespace pulltest;

namespace {

// Answers the family question as the test says and keeps the system log.
class AskingServices : public synctest::Services {
public:
    // Notes the question before answering, so a declined question counts as asked too.
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        return answer;
    }
    void sysLogMessage(const QString& text) override { sysLog << text; }
    QStringList questions;
    QStringList sysLog;
    // No is the default; the prompting test relies on it as the declined answer.
    bool answer = false;
};

// Automatic linking is on and prompting off unless a test changes that. The recorder takes the
// place of the base's services and must be withdrawn before the fixture, which owns it, is
// destroyed.
class FamilyLink : public ProductImport {
protected:
    void SetUp() override
    {
        ProductImport::SetUp();
        // The recorder needs the same folder and database as the base's services, and both exist
        // only after the base SetUp.
        asking.setGlobalPath(folder());
        asking.setDatabase(QString::fromStdString(path));
        bk::AppServices::install(&asking);
        app.setProperty("lAutoLinkFamilies", true);
        app.setProperty("lPromptForFamilies", false);
        // Publishes the plain QObject under the name the engine looks up, so a test switches a
        // remote setting by giving the object a property.
        remoteScope.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    void TearDown() override
    {
        // The engine goes first, while the global and the services it may use are still in place;
        // the base's services are back before its own TearDown runs.
        engine.reset();
        remoteScope.reset();
        bk::AppServices::install(&services);
        ProductImport::TearDown();
    }
    // Ordered by key, so with several families the one with the lowest key answers unless the
    // condition narrows it. The column is quoted and the condition pasted in as it stands.
    bk::Value family(const std::string& column, const std::string& where = "1 = 1")
    {
        return value("select \"" + column + "\" from family where " + where + " order by pk");
    }
    int64_t families() { return value("select count(*) from family").toInt(); }

    // Two TEE products that differ in size. An extra column needs both arguments, each with its
    // leading comma: ",attribute1Label" with ",Size" turns the first row into "TEE-S,Tee
    // small,TEE,S,Size".
    static QString tees(const QString& extraHeader = {}, const QString& extra = {})
    {
        return QStringLiteral("sku,name,backOfficeName,attributeText1%1\n"
                              "TEE-S,Tee small,TEE,S%2\n"
                              "TEE-M,Tee medium,TEE,M%2\n")
            .arg(extraHeader, extra);
    }

    // Declared before the scope that wraps it, remote is destroyed after it, so the wrapper
    // doesn't outlive its object.
    AskingServices asking;
    QObject remote;
    std::optional<bk::GlobalScope> remoteScope;
};

// ---- linking ----

TEST_F(FamilyLink, ProductsSharingABackOfficeNameBecomeOneFamilyWithTheirOptionValuesInSizeOrder)
{
    struct Case {
        const char* title;
        QString header, extra;
        const char* label;
    };
    const std::vector<Case> cases{
        {"no label delivered: the default label of option 1", {}, {}, "Color"},
        {"a label delivered with the record", QStringLiteral(",attribute1Label"), QStringLiteral(",Size"), "Size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // Both tables are emptied so that the second case has to create its family anew instead of
        // finding the first one's.
        store->exec("delete from product");
        store->exec("delete from family");
        ASSERT_TRUE(importFile(tees(c.header, c.extra))) << messages(1).join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(families(), 1);
        // TEE becomes a dot plus the capitalised name, while the family's name comes from the
        // first product row.
        EXPECT_EQ(family("sku"), bk::Value(".Tee"));
        EXPECT_EQ(family("name"), bk::Value("Tee small"));
        EXPECT_EQ(family("attribute1Label"), bk::Value(c.label));
        // Alphabetical order would give M,S, so this value shows that sizes are ranked as sizes.
        EXPECT_EQ(family("attribute1Values"), bk::Value("S,M"));
        const int64_t key = family("pk").toInt();
        EXPECT_EQ(count("fkFamily = ?1 and active", {bk::Value(key)}), 2);
        EXPECT_TRUE(asking.questions.isEmpty());
    }
}

TEST_F(FamilyLink, AFamilySkuIsTheBackOfficeNameCapitalisedWithoutBlanks)
{
    // The blanks go and the slash becomes a hyphen. The file has no name column, which leaves the
    // family's name to its fallback.
    ASSERT_TRUE(importFile(QStringLiteral("sku,backOfficeName,attributeText1\n"
                                          "TR-1,Trail Runner / Women,7\n"
                                          "TR-2,Trail Runner / Women,8\n")));
    EXPECT_EQ(family("sku"), bk::Value(".TrailRunner-Women"));
    // An empty name takes the back-office name.
    EXPECT_EQ(family("name"), bk::Value("Trail Runner / Women"));
}

TEST_F(FamilyLink, WithPromptingADeclinedNameIsAskedOncePerRunAndNeverAfterTheCountOfPrompts)
{
    app.setProperty("lPromptForFamilies", true);
    // With a limit of 2, the first two runs ask once each and use it up; the two runs after them
    // must stay silent.
    app.setProperty("nFamilyPrompts", 2);
    const QString question = QStringLiteral("Create family for products like TEE?");
    ASSERT_TRUE(importFile(tees()));
    EXPECT_EQ(asking.questions, QStringList{question}) << "the second TEE product is not asked about again";
    EXPECT_EQ(families(), 0);
    EXPECT_EQ(count("fkFamily <> 0"), 0);
    ASSERT_TRUE(importFile(tees()));
    EXPECT_EQ(asking.questions.size(), 2);
    // Asked twice in the catalogue's life: never again, in this run or later ones.
    for (int run = 0; run < 2; ++run) ASSERT_TRUE(importFile(tees()));
    EXPECT_EQ(asking.questions.size(), 2);
    EXPECT_EQ(families(), 0);
}

TEST_F(FamilyLink, AQuietRunWithPromptingOnCreatesNoFamilyAndAsksNothing)
{
    app.setProperty("lPromptForFamilies", true);
    asking.quiet = true;
    // A Yes is ready, yet the quiet run must not even ask for it, so no family may appear.
    asking.answer = true;
    ASSERT_TRUE(importFile(tees()));
    EXPECT_EQ(families(), 0);
    EXPECT_TRUE(asking.questions.isEmpty());
    // Answered Yes in an interactive run, the family is made.
    asking.quiet = false;
    // The quiet run has already created both products, so this import also shows that known
    // products are linked, not just new ones.
    ASSERT_TRUE(importFile(tees()));
    EXPECT_EQ(families(), 1);
    EXPECT_EQ(count("fkFamily = ?1", {family("pk")}), 2);
}

// ---- option values, purged members, keywords ----

TEST_F(FamilyLink, TheOptionUpkeepUnlinksPurgedMembersFirstClearsALostOptionAndAddsEachSkuOnce)
{
    // With linking by name off, and the file naming only OTHER, whatever changes in the family
    // comes from the upkeep.
    app.setProperty("lAutoLinkFamilies", false);
    // The stored values are out of date on purpose: L and the whole second option rest on TEE-L
    // alone, and the keywords already hold TEE-S.
    insert("family", {{"sku", bk::Value(".Tee")}, {"name", bk::Value("Tee")}, {"backOfficeName", bk::Value("TEE")},
                      {"attribute1Label", bk::Value("Size")}, {"attribute1Values", bk::Value("L,M,S")},
                      {"attribute2Label", bk::Value("Color")}, {"attribute2Values", bk::Value("Blue,Red")},
                      {"keywords", bk::Value("cotton TEE-S")}, {"active", bk::Value(true)}});
    const bk::Value key = family("pk");
    product({{"sku", bk::Value("TEE-S")}, {"attributeText1", bk::Value("S")}, {"fkFamily", key}});
    product({{"sku", bk::Value("TEE-M")}, {"attributeText1", bk::Value("M")}, {"fkFamily", key}});
    // The purged member is the only one with a second option value, so unlinking it must empty
    // that option's values and label.
    product({{"sku", bk::Value("TEE-L")}, {"attributeText1", bk::Value("L")}, {"attributeText2", bk::Value("Red")},
             {"fkFamily", key}, {"purge", bk::Value(true)}, {"active", bk::Value(false)}});
    const int64_t purged = field("TEE-L", "pk").toInt();
    ASSERT_TRUE(importFile(QStringLiteral("sku,name\nOTHER,Something else\n")));
    EXPECT_EQ(field("TEE-L", "fkFamily").toInt(), 0);
    EXPECT_EQ(asking.sysLog, QStringList{QStringLiteral("Unlinking purged member product.pk %1 from family.pk %2")
                                             .arg(purged)
                                             .arg(key.toInt())});
    // Recomputed without the purged member: no L, and option 2 is gone.
    EXPECT_EQ(family("attribute1Values"), bk::Value("S,M"));
    EXPECT_EQ(family("attribute1Label"), bk::Value("Size"));
    EXPECT_EQ(family("attribute2Values"), bk::Value(""));
    EXPECT_EQ(family("attribute2Label"), bk::Value(""));
    // Only TEE-M is appended: TEE-S was there, TEE-L is no longer a member, and the word cotton is
    // left alone.
    EXPECT_EQ(family("keywords"), bk::Value("cotton TEE-S TEE-M"));
}

TEST_F(FamilyLink, ThePriceUpkeepDeactivatesAFamilyWithoutActiveMembersAndPricesTheOthersFromTheirs)
{
    app.setProperty("lAutoLinkFamilies", false);
    app.setProperty("lAutoMaintainFamilyPrice", true);
    // Both families start active at 1.0, so a changed flag or price must come from the run.
    for (const char* sku : {".Live", ".Gone"})
        insert("family", {{"sku", bk::Value(sku)}, {"name", bk::Value(sku)}, {"active", bk::Value(true)},
                          {"basePrice", bk::Value(1.0)}});
    const bk::Value live = family("pk", "rtrim(sku) = '.Live'");
    const bk::Value gone = family("pk", "rtrim(sku) = '.Gone'");
    product({{"sku", bk::Value("L-1")}, {"fkFamily", live}, {"basePrice", bk::Value(12.0)}});
    product({{"sku", bk::Value("L-2")}, {"fkFamily", live}, {"basePrice", bk::Value(9.0)}});
    // The only member of .Gone is inactive, which counts as having no active member.
    product({{"sku", bk::Value("G-1")}, {"fkFamily", gone}, {"active", bk::Value(false)}, {"basePrice", bk::Value(5.0)}});
    ASSERT_TRUE(importFile(QStringLiteral("sku,name\nOTHER,Something else\n")));
    EXPECT_TRUE(messages(1).contains(QStringLiteral("-Maintain family prices complete")));
    EXPECT_FALSE(family("active", "rtrim(sku) = '.Gone'").toBool());
    EXPECT_TRUE(family("active", "rtrim(sku) = '.Live'").toBool());
    // The family takes the lower of its members' prices, 9.0 rather than 12.0.
    EXPECT_DOUBLE_EQ(family("basePrice", "rtrim(sku) = '.Live'").toDouble(), 9.0);
}

// ---- collections of an import ----

TEST_F(FamilyLink, AnImportRowNamingACollectionCreatesItOnceAndLinksTheProductAsAGlobalMember)
{
    remote.setProperty("lCollectionEnabled", true);
    // The table name is an SQL keyword and has to be quoted. The group exists beforehand, so the
    // products' key can be compared with it.
    insert("\"group\"", {{"name", bk::Value("Shoes")}});
    ASSERT_TRUE(importFile(QStringLiteral("sku,name,collectionType,collection,group\n"
                                          "SANDAL,Sandal,Global,Summer,Shoes\n"
                                          "FLIPFLOP,Flip flop,Global,Summer,Shoes\n")))
        << messages(1).join(QLatin1Char('\n')).toStdString();
    // Two rows name Summer but one collection results. It is itself a product row, of collection
    // type 1, while its members carry type 2 and point to it.
    EXPECT_EQ(count("rtrim(sku) = '_colGSummer' and rtrim(name) = 'Summer Collection' and fkCollectionType = 1"), 1);
    const bk::Value collection = field("_colGSummer", "pk");
    for (const char* sku : {"SANDAL", "FLIPFLOP"}) {
        SCOPED_TRACE(sku);
        EXPECT_EQ(field(sku, "fkCollectionProduct"), collection);
        EXPECT_EQ(field(sku, "fkCollectionType").toInt(), 2);
        EXPECT_EQ(field(sku, "fkGroup"), value("select pk from \"group\""));
        EXPECT_TRUE(field(sku, "isGlobalCollMember").toBool());
    }
    // Without collections switched on nothing is linked.
    remote.setProperty("lCollectionEnabled", false);
    // BOOT and Winter are new names, so nothing left from the first import can decide these
    // checks.
    ASSERT_TRUE(importFile(QStringLiteral("sku,name,collectionType,collection,group\nBOOT,Boot,Global,Winter,Shoes\n")));
    EXPECT_EQ(field("BOOT", "fkCollectionProduct").toInt(), 0);
    EXPECT_EQ(count("rtrim(sku) = '_colGWinter'"), 0);
}

} // namespace
