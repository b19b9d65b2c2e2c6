// The catalogue table base on the native back end.

#include "CatalogBaseCases.h"

#include "NativeCatalog.h"
#include "FreeTable.h"
#include "QObjectAdapter.h"
#include "bkErrorMgr.h"
#include "bkwControlCursorAdapter.h"
#include "wxStatusCursorAdapter.h"

using namespace catalogtest;

// Runs the shared catalogue cases on the native store, then checks behaviour that is only covered
// here. The shared tests pass the fixture to a case function as its CatalogWorld. The others make
// table objects through make, which takes its back end and path from oApp, fill a few rows and
// compare what the objects answer. The last one also needs an error manager published as
// oErrorMgr, since a changed web key is reported through the log.
TEST_F(CatalogBase, SaveSyncRecordsEachKindOfRequest) { saveSyncTable(*this); }
TEST_F(CatalogBase, SaveSyncWritesOnlyTheFieldsATableHas) { saveSyncOnSmallTable<wxStatusCursorAdapter>(*this); }
TEST_F(CatalogBase, UnsyncedOnlyIsAConditionOfItsOwn) { unsyncedOnly(*this); }
TEST_F(CatalogBase, KeyOfTheLastSyncSurvivesTheEndOfThePush) { pushKeepsLastKey(*this); }
TEST_F(CatalogBase, SaveInTheSecondOfTheSyncIsStillDue) { saveInSyncSecond(*this); }
TEST_F(CatalogBase, TextKeysFollowTheWebStoreProfile) { textKeysFromProfile(*this); }
TEST_F(CatalogBase, WebKeyOfARowAndAFailedRead) { webKeyReads(*this); }
TEST_F(CatalogBase, SecondSessionRefusedOnAChangedPriceList) { twoSessionsPriceList(*this); }
TEST_F(CatalogBase, FieldDefaultConflictsOnlyOnTheSameField) { twoSessionsFieldDefault(*this); }

TEST_F(CatalogBase, BackEndAndDatabaseComeFromTheApplication)
{
    // Set in capitals on purpose: the object must answer "native" below, so the type is compared
    // and returned in lower case whatever the setting's spelling.
    oApp->set("cDBType", bk::Value("NATIVE"));
    auto p = make<Products>();
    EXPECT_EQ(p->cDBType(), QStringLiteral("native"));
    EXPECT_EQ(p->property("cDatabase").toString().toStdString(), path);
    EXPECT_EQ(p->property("lAutoQuery").toBool(), true);
    EXPECT_EQ(p->aFieldExportExclude(),
              (QStringList{"FIRSTSAVE", "LASTSAVE", "LASTSYNC", "LASTSYNCXML", "POSPK", "WEBPK"}));
}


// ---------------------------------------------------------------- comparisons and look-ups

TEST_F(CatalogBase, IsChangedComparesAsTheBackOfficePullNeedsIt)
{
    auto p = make<Products>();
    addProduct(*this, *p, "CMP");
    p->replace(QStringLiteral("name"), bk::Value("Widget"));
    ASSERT_TRUE(p->save());
    // Taken back from the saved row, so the lastSave case compares the stamp with itself and must
    // come out unchanged, while 01:02:03 must not.
    const bk::Value saved = p->getValue(QStringLiteral("lastSave"));
    struct Case {
        const char* field;
        bk::Value pulled;
        bool changed;
    };
    // Text counts as changed on a difference of case or leading blanks, but not of trailing
    // blanks, however many. The 300 blanks followed by an x show that the tail is really compared
    // and not cut at the field's width. A field the cursor lacks is no change, so a pull with
    // extra fields does not mark each row as changed.
    for (const Case& k : {Case{"name", bk::Value("Widget"), false}, Case{"name", bk::Value("widget"), true},
                          Case{"name", bk::Value(" Widget"), true}, Case{"name", bk::Value("Widget   "), false},
                          Case{"name", bk::Value("Widget" + std::string(300, ' ')), false},
                          Case{"name", bk::Value("Widget" + std::string(300, ' ') + "x"), true},
                          Case{"name", bk::Value(""), true}, Case{"noSuchField", bk::Value("x"), false},
                          Case{"lastSave", saved, false}, Case{"lastSave", bk::Value(at(1, 2, 3)), true},
                          Case{"active", bk::Value(true), false}, Case{"active", bk::Value(false), true}}) {
        SCOPED_TRACE(k.field);
        auto r = bk::Record::make();
        r->set(k.field, k.pulled);
        EXPECT_EQ(p->isChanged(r), k.changed);
    }
    // Records naming their fields in another order or other fields at the
    // same places, one after the other, and a field the cursor gains.
    const auto record = [](std::initializer_list<std::pair<const char*, bk::Value>> fields) {
        auto r = bk::Record::make();
        for (const auto& [name, v] : fields) r->set(name, v);
        return r;
    };
    struct Step {
        bk::RecordPtr record;
        bool changed;
    };
    // The second record holds the first one's names in swapped places, and the fourth has sku
    // where name stood. A field position remembered from an earlier record would compare the wrong
    // columns: sku holds "CMP", so "Widget" in it is a change although the name is "Widget" too.
    for (const Step& k : {Step{record({{"name", bk::Value("Widget")}, {"active", bk::Value(false)}}), true},
                          Step{record({{"active", bk::Value(true)}, {"name", bk::Value("Widget")}}), false},
                          Step{record({{"active", bk::Value(true)}, {"NAME", bk::Value("Gadget")}}), true},
                          Step{record({{"active", bk::Value(true)}, {"sku", bk::Value("Widget")}}), true},
                          Step{record({{"active", bk::Value(true)}, {"extraNote", bk::Value("x")}}), false}}) {
        SCOPED_TRACE(k.record->nameAt(1));
        EXPECT_EQ(p->isChanged(k.record), k.changed);
    }
    const bk::CursorPtr c = p->cursor();
    ASSERT_TRUE(c);
    // The cursor now has the field that was ignored a moment ago. The same record with "x" must
    // turn from unchanged to changed, so a remembered "no such field" may not outlive a change of
    // the cursor's structure.
    c->appendFields({bk::Field{"EXTRANOTE", bk::FieldType::Character, 10}}, {bk::Value("y")});
    EXPECT_TRUE(p->isChanged(record({{"active", bk::Value(true)}, {"extraNote", bk::Value("x")}})));
    EXPECT_FALSE(p->isChanged(record({{"active", bk::Value(true)}, {"extraNote", bk::Value("y ")}})));
}

TEST_F(CatalogBase, KeyByNameIgnoresCaseAndTrailingBlanks)
{
    auto s = make<wxStatusCursorAdapter>();
    for (const char* n : {"Alpha", "alpha", "Beta", "Gamma"}) {
        s->new_();
        s->replace(QStringLiteral("name"), bk::Value(n));
        ASSERT_TRUE(s->save());
    }
    // Keys are handed out in order of saving and the object stands on Gamma, the last row. With
    // keys 1 to 4, getPK() is 4 and Beta is 3, and Gamma is found again as beta + 1.
    const int64_t beta = s->getPK() - 1;
    // Alpha and alpha are the same name here, so the look-up is ambiguous and answers -1. That is
    // distinct from 0, which means no row has the name.
    EXPECT_EQ(s->getPKByName(QStringLiteral("ALPHA")), -1);
    EXPECT_EQ(s->getPKByName(QStringLiteral("beta  ")), beta);
    EXPECT_EQ(s->getPKByName(QStringLiteral("Delta")), 0);
    // Five letters and 95 blanks fill 100 characters, so "ignored" begins only behind them and
    // does not spoil the match.
    EXPECT_EQ(s->getPKByName(QStringLiteral("Gamma") + QString(95, QLatin1Char(' ')) + QStringLiteral("ignored")),
              beta + 1) << "compared up to the field's width";
    auto c = make<bkwControlCursorAdapter>();
    EXPECT_EQ(c->getPKByName(QStringLiteral("x")), 0) << "no name field";
}

TEST_F(CatalogBase, BackOfficeKeyOfARowLeavesThePointer)
{
    auto p = make<Products>();
    for (const char* sku : {"A-1", "B-2", "C-3"}) {
        // The count is read before the row is added, which gives the products the numbers 10, 11
        // and 12. The look-up by number 12 below relies on this to reach C-3.
        addProduct(*this, *p, sku, p->reccount() + 10);
        p->replace(QStringLiteral("posPK"), bk::Value(std::string("POS-") + sku));
        ASSERT_TRUE(p->save());
    }
    // Puts the pointer on B-2, the middle row. The look-ups that follow seek other rows, hits and
    // misses alike, and the sku read at the end shows that the pointer came back each time.
    p->goTop();
    p->skip();
    EXPECT_EQ(p->getPOSPK(), bk::Value("POS-B-2"));
    EXPECT_EQ(p->getPOSPK(bk::Value(int64_t(12))), bk::Value("POS-C-3")) << "a number seeks the tag productNo";
    EXPECT_EQ(p->getPOSPK(bk::Value(" a-1 ")), bk::Value("POS-A-1")) << "a text seeks the match tag upper-cased";
    EXPECT_EQ(p->getPOSPK(bk::Value("none")), bk::Value(""));
    EXPECT_EQ(p->getPOSPK(bk::Value("A")), bk::Value("")) << "the whole key: A must not find A-1";
    EXPECT_EQ(p->getPOSPK(bk::Value("b"), QStringLiteral("sku")), bk::Value("")) << "also through a named tag";
    EXPECT_EQ(bk::rtrim(p->getValue(QStringLiteral("sku")).toString()), "B-2");
    auto s = make<wxStatusCursorAdapter>();
    EXPECT_TRUE(s->getPOSPK().isNull()) << "no posPK field";
}

// ---------------------------------------------------------------- field defaults

TEST_F(CatalogBase, InvalidFieldDefaultIsReportedAndTheOthersApply) { invalidFieldDefault<wxStatusCursorAdapter>(*this); }

// ---------------------------------------------------------------- web key change log

TEST_F(CatalogBase, ChangedWebKeyIsLoggedOnlyWhenThereWasOne)
{
    bk::AppServices services;
    services.setDatabase(QString::fromStdString(path));
    datatest::ServicesScope scope(&services);
    auto* em = new bkErrorMgr;
    ASSERT_TRUE(em->init());
    // Published by name because the table object reports through the global oErrorMgr. It must be
    // in place before the first saveSync.
    bk::GlobalScope global("oErrorMgr", bk::QObjectAdapter::wrap(em));
    oApp->set("lWebKeyChangeLogEnabled", bk::Value(true));
    auto p = make<Products>();
    addProduct(*this, *p, "FIRST");
    auto first = webObject({{"nWebPK", 5}, {"lRequestFailed", false}});
    p->saveSync(first.get());
    // Record number 0 stands for nothing logged yet. It is checked between the two calls so that
    // the entry found later can only come from the second key.
    EXPECT_EQ(em->lastLogRecno(), 0) << "a first key is no change";
    auto second = webObject({{"nWebPK", 6}, {"lRequestFailed", false}});
    p->saveSync(second.get());
    ASSERT_GT(em->lastLogRecno(), 0);
    // The log is read back from its file, and each field of each row is searched, so the check
    // does not depend on which column holds the message.
    bk::CursorPtr log = bk::FreeTable::open(em->logPath().toStdString())->read();
    bool found = false;
    for (bk::RecNo r = 1; r <= log->reccount(); ++r)
        for (std::size_t f = 0; f < log->schema().size(); ++f)
            if (log->value(r, int(f)).toString().find("DEBUG ERROR: Web PK changed from 5 to 6 in products") !=
                std::string::npos)
                found = true;
    EXPECT_TRUE(found);
    // For products the web key lives in productNumber: saveSync moved nWebPK there, 5 at first and
    // now 6.
    EXPECT_EQ(p->getValue(QStringLiteral("productNumber")).toInt(), 6) << "the new key is stored all the same";
    em->release();
}
