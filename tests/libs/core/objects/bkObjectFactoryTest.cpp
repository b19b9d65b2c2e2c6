#include "ObjectKitTestSupport.h"

#include "bkChilkat.h"
#include "bkClassFactory.h"
#include "TextCompare.h"
#include "bkutility.h"

#include <functional>
#include <vector>

using namespace kit;

namespace {

class FactoryKit : public KitTest {
protected:
    QString made(const QString& key)
    {
        std::unique_ptr<QObject> o(factory->make(key));
        return o ? o->objectName() : QStringLiteral("<null>");
    }
};

class FactoryKitWithoutErrorMgr : public FactoryKit {
protected:
    FactoryKitWithoutErrorMgr() { withErrorMgr = false; }
};

struct LookupCase {
    const char* key;
    int mode;          // gnKitMode
    const char* made;  // objectName of the object, or <null>
};
const LookupCase kLookupCases[] = {
    {"twoRows", 0, "kitBeta"},   // first row's condition false, second has none
    {"twoRows", 1, "kitAlpha"},  // now the first row applies
    {"TWOROWS", 1, "kitAlpha"},  // keys ignore case
    {"bothTrue", 0, "kitAlpha"}, // both apply: table order wins
    {"kitGamma", 0, "<null>"},   // held by the table, no row applies: not a class name
    {"kitBeta", 0, "kitBeta"},   // absent key: the class of that name
    {"kitbeta", 0, "kitBeta"},   // class names ignore case
    {"noSuchThing", 0, "<error>"},
    {"", 0, "<null>"},
};

} // namespace

TEST_F(FactoryKit, KeysResolveThroughTheClassLookupTable)
{
    for (const auto& c : kLookupCases) {
        SCOPED_TRACE(c.key);
        bk::GlobalScope mode("gnKitMode", bk::Value(c.mode));
        if (std::string(c.made) == "<error>") {
            EXPECT_THROW(factory->make(c.key), bk::ReturnToMaster); // class not found goes to the error manager
            continue;
        }
        EXPECT_EQ(made(c.key), QString::fromLatin1(c.made));
    }
}

TEST_F(FactoryKit, ConditionReadsAGlobalObjectsProperty)
{
    QObject profile;
    profile.setProperty("cPrefix", QStringLiteral("bc"));
    bk::GlobalScope g("oKitProfile", bk::QObjectAdapter::wrap(&profile));
    EXPECT_EQ(made("profiled"), "kitBeta");
    bk::QObjectAdapter::writeProperty(&profile, "CPREFIX", QStringLiteral("sh")); // the same property, any case
    EXPECT_EQ(made("profiled"), "<null>");
}

TEST_F(FactoryKit, CreationTextNamesLibraryAndApplicationOnlyWhenGiven)
{
    EXPECT_EQ(factory->getClass("member"), "'kitMember'");
    EXPECT_EQ(factory->getClass("withLib"), "'kitMember','kitlib'");
    EXPECT_EQ(factory->getClass("withApp"), "'kitMember','','kitapp'");
    EXPECT_EQ(factory->getClass("kitBeta", "mylib"), "'kitBeta','mylib'"); // the caller's library
    EXPECT_EQ(factory->getClass("kitGamma"), "");
}

TEST_F(FactoryKit, FirstValueReachesTheFirstInitialisationParameter)
{
    for (const char* key : {"member", "withLib", "withApp"}) {
        SCOPED_TRACE(key);
        std::unique_ptr<QObject> o(factory->make(key, "", "", {QStringLiteral("first")}));
        auto* m = dynamic_cast<KitMember*>(o.get());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->nValues, 1);
        EXPECT_EQ(m->vFirst.toString(), "first");
    }
    EXPECT_THROW(factory->make("member", "", "", QVariantList(7, 1)), bk::ReturnToMaster);
}

TEST_F(FactoryKit, ReturnEmptyIfNotFoundHoldsForOneLookupOnly)
{
    bkClassFactory* cf = factory->classFactory();
    cf->setReturnEmptyIfNotFound(true);
    EXPECT_EQ(made("kitBeta"), "<null>");
    EXPECT_FALSE(cf->lReturnEmptyIfNotFound());
    EXPECT_EQ(made("kitBeta"), "kitBeta");

    // Keys the table holds are not affected.
    cf->setReturnEmptyIfNotFound(true);
    EXPECT_EQ(made("member"), "kitMember");
}

// The look-up follows the table as it is at each call: rows added, keys
// changed or deleted rows, and the table's key tag dropped.
TEST_F(FactoryKit, LookupsFollowEveryChangeToTheTable)
{
    bk::GlobalScope mode("gnKitMode", bk::Value(0));
    bkClassFactory* cf = factory->classFactory();
    bk::CursorPtr t = cf->dataSession().find("classFactory");
    ASSERT_TRUE(t);
    t->setReadOnly(false); // as a script that edits the lookup table does
    const int fKey = t->fieldIndex("searchKey");
    const int fCond = t->fieldIndex("condition");
    const int fClass = t->fieldIndex("class");
    const auto add = [&](const char* key, const char* condition, const char* cls) {
        const bk::RecNo r = t->append();
        t->setValue(r, fKey, bk::Value(std::string(key)));
        t->setValue(r, fCond, bk::Value(std::string(condition)));
        t->setValue(r, fClass, bk::Value(std::string(cls)));
        return r;
    };
    const auto rowOf = [&](const char* key) {
        for (bk::RecNo r = 1; r <= t->reccount(); ++r)
            if (bk::rtrim(t->value(r, fKey).text()) == key) return r;
        return bk::RecNo(0);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<const char*, const char*>> answers; // key, creation text
    };
    const std::vector<Step> steps = {
        {"as shipped", [] {}, {{"member", "'kitMember'"}, {"lateKey", "'lateKey'"}, {"twoRows", "'kitBeta'"}}},
        {"a row added with its key padded and in another case",
         [&] { add("LATEKEY   ", "", "kitGamma"); },
         {{"lateKey", "'kitGamma'"}, {"LATEKEY  ", "'kitGamma'"}, {"lateKe", "'lateKe'"}, {"lateKeyX", "'lateKeyX'"}}},
        {"a row of a key added after its rows: table order still decides",
         [&] { add("twoRows", "", "kitGamma"); },
         {{"twoRows", "'kitBeta'"}}},
        {"the first applying row of a key renamed", [&] { t->setValue(rowOf("twoRows") + 1, fKey, bk::Value(std::string("moved"))); },
         {{"twoRows", "'kitGamma'"}, {"moved", "'kitBeta'"}}},
        {"a key changed to letters outside ASCII, which keep their case",
         [&] { t->setValue(rowOf("moved"), fKey, bk::Value(std::string("caf\xc3\xa9"))); },
         {{"caf\xc3\xa9", "'kitBeta'"}, {"CAF\xc3\xa9", "'kitBeta'"}, {"CAF\xc3\x89", "'CAF\xc3\x89'"}, {"moved", "'moved'"}}},
        {"a deleted row still answers, as a read of every row does", [&] { t->deleteRow(rowOf("member")); },
         {{"member", "'kitMember'"}}},
        {"the key tag dropped", [&] { ASSERT_TRUE(t->deleteTag("searchKey")); },
         {{"member", "'kitMember'"}, {"lateKey", "'kitGamma'"}, {"twoRows", "'kitGamma'"}, {"caf\xc3\xa9", "'kitBeta'"}}},
        {"a tag of the same name on another key", [&] { t->addTag("searchKey", "UPPER(class)", ""); },
         {{"member", "'kitMember'"}, {"lateKey", "'kitGamma'"}, {"kitMember", "'kitMember'"}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (const auto& [key, text] : step.answers) {
            SCOPED_TRACE(key);
            EXPECT_EQ(cf->getClass(QString::fromUtf8(key)), QString::fromUtf8(text));
        }
    }
}

TEST_F(FactoryKit, ComponentKeysGoToTheSubFactory)
{
    struct ComponentCase {
        const char* key;
        const char* made;
        const char* name; // its name property
    };
    const ComponentCase cases[] = {
        {"chilkatJSON", "kitJson", "chilkat.json"},
        {"ChilkatJson", "kitJson", "chilkat.json"},
        {"CHILKATJSON", "kitJson", "chilkat.json"},
        {"chilkatHttp", "kitHttp", "chilkat.http"},               // not httprequest
        {"chilkatHttpRequest", "kitHttpRequest", "chilkat.httprequest"},
        {"bkChilkatXML", "kitBkXml", "chilkat.bkxml"},            // an own class with the word in it
        {"chilkatZip", "<null>", ""},                             // no row
        {"chilkatHtt", "<null>", ""},                             // a prefix is not a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::unique_ptr<QObject> o(factory->make(c.key));
        EXPECT_EQ(o ? o->objectName() : QStringLiteral("<null>"), QString::fromLatin1(c.made));
        if (o) {
            EXPECT_EQ(bk::QObjectAdapter::readProperty(o.get(), "name").toString(), QString::fromLatin1(c.name));
        }
    }
    // A "." keeps a key away from the sub-factory: it is looked up as a class.
    EXPECT_EQ(factory->getClass("chilkat.json"), "'chilkat.json'");
    EXPECT_THROW(factory->make("chilkat.json"), bk::ReturnToMaster);
}

TEST_F(FactoryKit, DataSessionIsOneShot)
{
    bk::DataSession other;
    const int before = bk::DataSession::current().id();

    std::unique_ptr<QObject> a(factory->makeInSession(other.id(), "member"));
    EXPECT_EQ(dynamic_cast<KitMember*>(a.get())->nCreatedInSession, other.id());
    EXPECT_EQ(factory->nDataSession(), 0);
    EXPECT_EQ(bk::DataSession::current().id(), before);

    std::unique_ptr<QObject> b(factory->make("member"));
    EXPECT_EQ(dynamic_cast<KitMember*>(b.get())->nCreatedInSession, factory->nInitDataSession());

    // Consumed even when the make finds nothing.
    factory->setNDataSession(other.id());
    EXPECT_EQ(factory->make("kitGamma"), nullptr);
    EXPECT_EQ(factory->nDataSession(), 0);
}

TEST_F(FactoryKit, FactoryMadeForASessionMakesEverythingThere)
{
    bk::DataSession sync;
    const int before = bk::DataSession::current().id();
    std::unique_ptr<QObject> f;
    try {
        f.reset(factory->make("factory", "", "", {sync.id()}));
    } catch (const bk::ReturnToMaster&) {
        FAIL() << logRows()->get("longdesc").text();
    }
    // The outer make went back to the outer factory's session.
    EXPECT_EQ(bk::DataSession::current().id(), before);
    auto* syncFactory = qobject_cast<bkObjectFactory*>(f.get());
    ASSERT_NE(syncFactory, nullptr);
    EXPECT_EQ(syncFactory->nInitDataSession(), sync.id());
    // The sync engine works in its session.
    bk::DataSession::setCurrent(&sync);
    std::unique_ptr<QObject> m(syncFactory->make("member"));
    EXPECT_EQ(dynamic_cast<KitMember*>(m.get())->nCreatedInSession, sync.id());
    EXPECT_EQ(bk::DataSession::current().id(), sync.id());
    bk::DataSession::setCurrent(bk::DataSession::byId(before));
}

TEST_F(FactoryKit, ZeroSessionMakesInTheCurrentOne)
{
    const int before = bk::DataSession::current().id();
    bk::DataSession work, other;
    bk::DataSession::setCurrent(&work);
    std::unique_ptr<QObject> a(factory->make("member"));
    EXPECT_NE(work.id(), factory->nInitDataSession());
    EXPECT_EQ(dynamic_cast<KitMember*>(a.get())->nCreatedInSession, work.id());
    EXPECT_EQ(bk::DataSession::current().id(), work.id());

    std::unique_ptr<QObject> b(factory->makeInSession(other.id(), "member"));
    EXPECT_EQ(dynamic_cast<KitMember*>(b.get())->nCreatedInSession, other.id());
    EXPECT_EQ(bk::DataSession::current().id(), work.id());
    bk::DataSession::setCurrent(bk::DataSession::byId(before));
}

TEST_F(FactoryKit, ShippedTableMakesCastAndFtp)
{
    bk::ReferenceTables::setFolder(WEXMORA_TABLES_DIR);
    bkObjectFactory shipped;
    shipped.init();
    for (const char* key : {"cast", "FTP", "ftp"}) {
        SCOPED_TRACE(key);
        std::unique_ptr<QObject> o(shipped.make(QString::fromLatin1(key)));
        ASSERT_NE(o, nullptr);
        EXPECT_STREQ(o->metaObject()->className(), *key == 'c' ? "bkCast" : "bkFTP");
    }
}

TEST_F(FactoryKit, DataSessionIdIsTheObjectsOwn)
{
    bkutility util;
    KitSession withSession;
    withSession.init();
    EXPECT_EQ(util.getDataSessionID(&withSession), withSession.dataSessionId());
    EXPECT_EQ(util.getDataSessionID(nullptr), 1);
    const int before = bk::DataSession::current().id();
    util.setObjectDataSession(&withSession);
    EXPECT_EQ(bk::DataSession::current().id(), withSession.dataSessionId());
    bk::DataSession::setCurrent(bk::DataSession::byId(before));
}

TEST_F(FactoryKit, BrokenConditionIsAFaultOfTheClassFactory)
{
    EXPECT_THROW(factory->make("broken"), bk::ReturnToMaster);
    auto rows = logRows();
    ASSERT_EQ(rows->reccount(), 1);
    rows->goTop();
    EXPECT_EQ(bk::rtrim(rows->get("procedure").text()), "bkClassFactory:getClass");
}

TEST_F(FactoryKitWithoutErrorMgr, UnknownClassSurfacesAsClassNotFound)
{
    try {
        factory->make("noSuchThing");
        FAIL() << "no fault";
    } catch (const bkRuntimeError& e) {
        EXPECT_EQ(e.number(), 1733);
    }
}


namespace {

// An object that refuses its initialisation or faults in it, and counts
// how many of its kind are alive.
class KitHalfMade : public bkCustom {
public:
    static inline int alive = 0;
    static inline int mode = 0; // 0 refuses, 1 faults
    KitHalfMade() { ++alive; }
    ~KitHalfMade() override { --alive; }
    bool init(const QVariantList&) override
    {
        if (mode == 1) throw bkRuntimeError(1705, "File access is denied.");
        return false;
    }
};

} // namespace

// What refused or faulted in its initialisation is not left alive with what
// it took on the way: the caller gets nothing, and the object is gone.
TEST_F(FactoryKitWithoutErrorMgr, AnObjectWhoseInitialisationFailsIsDestroyed)
{
    bkObjectFactory::registerClass<KitHalfMade>(QStringLiteral("kitHalfMade"));
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        KitHalfMade::mode = mode;
        QObject* made = nullptr;
        if (mode == 1) EXPECT_THROW(made = factory->make("kitHalfMade"), bkRuntimeError);
        else made = factory->make("kitHalfMade");
        EXPECT_EQ(made, nullptr);
        EXPECT_EQ(KitHalfMade::alive, 0);
    }
}
