/*
 * Puts the shared table base through web sync, the unsynced-only filter, web key reads, field
 * defaults and saves from two sessions, as functions that a back end's tests call with their own
 * prepared CatalogWorld. The test functions make table objects with w.make, set w.clock by hand
 * and read results back with w.stored or w.storedTime. Those reads bypass the table object, so a
 * buffered change must first be written by a save, a pointer move or closing the cursor. Several
 * reads have no where clause and stored() returns only the first row, so those functions need a
 * catalogue that starts empty. Clock order matters, because whether a row is due for sync depends
 * on its save and sync stamps.
 */
#pragma once

// What the catalogue table base must do alike on every back end.

#include "CatalogSettings.h"
#include "DataTestSupport.h"
#include "bkRuntimeError.h"
#include "CatalogWorld.h"
#include "wxPriceListCursorAdapter.h"
#include "bkwFieldDefaultCursorAdapter.h"

namespace catalogtest {

const QString kCRLF = QStringLiteral("\r\n");

// Builds the first line of a sync memo plus the blank line after it, for example "12/26/2026
// 03:04:05 PM @ HOST[user]:". Computer and user come from the same catalogue functions at run
// time, so the expected text fits whatever machine runs the tests.
inline QString memoHead(const char* when)
{
    return QString::fromLatin1(when) + QStringLiteral(" @ ") + bk::catalog::computerName() + QStringLiteral("[") +
           bk::catalog::userName() + QStringLiteral("]:") + kCRLF + kCRLF;
}

// A product saved at 10:00:00, with a web key when one is given.
inline int64_t addProduct(CatalogWorld& w, Products& p, const char* sku, int64_t webKey = 0)
{
    // The clock stays at 10:00:00 after the call, so a caller that needs a later sync or save time
    // must set it again afterwards.
    w.clock = at(10, 0, 0);
    p.new_();
    p.replace(QStringLiteral("sku"), bk::Value(sku));
    p.replace(QStringLiteral("active"), bk::Value(true));
    // A key of 0 means "none": the field is then not touched and keeps whatever new_() gave it.
    if (webKey) p.replace(QStringLiteral("productNumber"), bk::Value(webKey));
    EXPECT_TRUE(p.save());
    return p.getPK();
}

// One row of the saveSync table: the members down to changeLog are the input, those from keyAfter
// on are the expected result. The rows in syncCases() are filled by position, so a member added or
// moved here means changing every row there.
struct SyncCase {
    const char* name;
    // Passed on as the second argument of saveSync; it also decides which stamp and memo fields
    // are checked.
    bool qtyOnly;
    int64_t keyBefore;
    // Becomes the dynamic properties of the web object. A name left out is a property the object
    // does not have, as with the URL and verb in the XML case.
    std::vector<std::pair<const char*, QVariant>> web;
    bool changeLog;
    int64_t keyAfter;
    bool stamped;      // lastSync (or lastQtySync) now
    bool failed;       // lastSyncError
    bool firstSyncNow; // firstSync stamped
    const char* memo;  // "=" unchanged
};

// The memo before the request.
const char* const kOldMemo = "earlier";

// The rows differ in what must stay put. A failed request with nWebPK 0 must not wipe key 5, and a
// quantity sync reporting 99 must not replace it either. The serialisations "OTHER" and "CSV"
// leave the memo as it was, while "JSON" and "XML" write a new one.
inline const std::vector<SyncCase>& syncCases()
{
    static const std::vector<SyncCase> cases{
        {"new key, JSON", false, 0,
         {{"nWebPK", 77}, {"lRequestFailed", false}, {"cSerializedAs", "JSON"},
          {"cRequestURL", "https://admin:pw@store.example/v3/catalog?access_token=abc&page=1"}, {"cVerb", "POST"},
          {"cRequest", "{\"name\":\"A\"}"}, {"cResponse", "{\"id\":77}"}},
         false, 77, true, false, true, "json"},
        {"failure keeps key and stamp", false, 5,
         {{"nWebPK", 0}, {"lRequestFailed", true}, {"cSerializedAs", "JSON"}, {"cRequestURL", "https://s/x"},
          {"cVerb", "PUT"}, {"cRequest", "not json"}, {"cResponse", "500"}},
         false, 5, false, true, false, "failed"},
        {"quantity only", true, 5,
         {{"nWebPK", 99}, {"lRequestFailed", false}, {"cSerializedAs", "OTHER"}}, false, 5, true, false, false, "="},
        {"changed key, change log on", false, 5,
         {{"nWebPK", 6}, {"lRequestFailed", false}, {"cSerializedAs", "XML"},
          {"cXMLSaveRequest", "<a>1</a>"}, {"cXMLSaveResponse", "<r><id>6</id></r>"}},
         true, 6, true, false, true, "xml"},
        {"changed key, change log off, other memo", false, 5,
         {{"nWebPK", 6}, {"lRequestFailed", false}, {"cSerializedAs", "CSV"}}, false, 6, true, false, true, "="},
    };
    return cases;
}

// Turns the memo tag of a case into the full text the table must hold; a tag other than the three
// known ones, such as "=", gives the old memo.
inline QString expectedMemo(const std::string& kind)
{
    // This is 15:04:05 from saveSyncTable's clock in twelve-hour form, on the date that at()
    // fixes. Changing the clock there means changing this text too.
    const QString head = memoHead("12/26/2026 03:04:05 PM");
    // The login "admin:pw" and the token "abc" must be masked in the URL while "page=1" stays
    // readable. The request is laid out over several lines with CRLF, but the response is kept as
    // received.
    if (kind == "json")
        return head + QStringLiteral("Request:") + kCRLF + kCRLF +
               QStringLiteral("URL: https://********@store.example/v3/catalog?access_token=********&page=1") + kCRLF +
               QStringLiteral("Verb: POST") + kCRLF + kCRLF + QStringLiteral("{\r\n  \"name\": \"A\"\r\n}") + kCRLF +
               kCRLF + kCRLF + QStringLiteral("Response:") + kCRLF + kCRLF + QStringLiteral("{\"id\":77}");
    // A request body that does not parse as JSON goes into the memo unchanged, and a failed
    // request still gets a memo.
    if (kind == "failed")
        return head + QStringLiteral("Request:") + kCRLF + kCRLF + QStringLiteral("URL: https://s/x") + kCRLF +
               QStringLiteral("Verb: PUT") + kCRLF + kCRLF + QStringLiteral("not json") + kCRLF + kCRLF + kCRLF +
               QStringLiteral("Response:") + kCRLF + kCRLF + QStringLiteral("500");
    // No URL or verb lines here, since the web object has neither property. The request stays as
    // sent; the response gains an XML declaration and indentation.
    if (kind == "xml")
        return head + QStringLiteral("Request:") + kCRLF + kCRLF + QStringLiteral("<a>1</a>") + kCRLF + kCRLF + kCRLF +
               QStringLiteral("Response:") + kCRLF + kCRLF +
               QStringLiteral("<?xml version=\"1.0\"?>\r\n<r>\r\n  <id>6</id>\r\n</r>\r\n");
    return QString::fromLatin1(kOldMemo);
}

// Runs every row of syncCases() on a product of its own and compares the stored fields. The three
// times in play are all different, 9:00 for the old sync, 10:00 for the save and 15:04:05 for the
// new sync, so a wrong stamp shows where it came from.
inline void saveSyncTable(CatalogWorld& w)
{
    for (const SyncCase& k : syncCases()) {
        SCOPED_TRACE(k.name);
        auto p = w.make<Products>();
        const int64_t pk = addProduct(w, *p, k.name, k.keyBefore);
        const std::string where = " from product where pk = " + std::to_string(pk);
        p->replace(QStringLiteral("lastSyncXML"), bk::Value(kOldMemo));
        p->replace(QStringLiteral("lastSync"), bk::Value(at(9, 0, 0)));
        p->replace(QStringLiteral("lastQtySyncXML"), bk::Value(kOldMemo));
        // The old memo and stamp have to be in the table before the sync. The row is then looked
        // up again by pk, because products of earlier cases are in the table as well.
        p->cursorClose();
        p->query();
        p->seek(bk::Value(pk), QStringLiteral("pk"));
        w.oApp->set("lWebKeyChangeLogEnabled", bk::Value(k.changeLog));
        w.clock = at(15, 4, 5);
        auto web = webObject(k.web);
        p->saveSync(web.get(), k.qtyOnly);
        // Closing the cursor before the pointer moved writes the row.
        p->cursorClose();
        EXPECT_EQ(w.stored("select productNumber" + where).toInt(), k.keyAfter);
        const bk::DateTime stamp = w.storedTime(std::string("select ") + (k.qtyOnly ? "lastQtySync" : "lastSync") + where);
        EXPECT_EQ(stamp == at(15, 4, 5), k.stamped);
        // The quantity case is left out because only lastSync was preset to 9:00.
        if (!k.qtyOnly && !k.stamped) { EXPECT_EQ(stamp, at(9, 0, 0)) << "a failure keeps the old stamp"; }
        EXPECT_EQ(w.stored("select lastSyncError" + where).toBool(), k.failed);
        // Expected only for the successful full syncs; a failure or a quantity sync must leave
        // firstSync alone.
        EXPECT_EQ(w.storedTime("select firstSync" + where) == at(15, 4, 5), k.firstSyncNow);
        EXPECT_EQ(w.storedTime("select lastSave" + where), at(10, 0, 0)) << "saveSync stamps no save";
        const std::string memoField = k.qtyOnly ? "lastQtySyncXML" : "lastSyncXML";
        EXPECT_EQ(QString::fromStdString(w.stored("select " + memoField + where).toString()),
                  expectedMemo(k.memo == std::string("=") ? "=" : k.memo));
        if (k.qtyOnly) {
            EXPECT_EQ(w.stored("select lastSyncXML" + where).toString(), kOldMemo) << "the full-sync memo stays";
        }
    }
    // The setting lives in the world's application object, so it is put back for whatever uses the
    // same world next.
    w.oApp->set("lWebKeyChangeLogEnabled", bk::Value(false));
}

// The image table as its class names it: no memo, no error flag.
class Photos : public bkwCursorAdapter {
public:
    Photos() { useTable(QStringLiteral("photo")); }
};

// A table without lastSyncError, lastQtySync and the quantity memo gets
// what it has; one without lastSyncXML too.
template <typename Status>
void saveSyncOnSmallTable(CatalogWorld& w)
{
    // Status is a template parameter, so this header does not need to include the class of the
    // status table.
    auto s = w.make<Status>();
    s->new_();
    s->replace(QStringLiteral("name"), bk::Value("Backorder"));
    ASSERT_TRUE(s->save());
    auto web = webObject({{"nWebPK", 12}, {"lRequestFailed", false}, {"cSerializedAs", "JSON"}, {"cRequest", "{}"}});
    s->saveSync(web.get());
    // The second call asks for a quantity sync on a table with no quantity fields; it must pass
    // without disturbing what the full sync stored.
    s->saveSync(web.get(), true);
    s->cursorClose();
    EXPECT_EQ(w.stored("select webPK from status").toInt(), 12);
    // The clock is not moved in this function, so the expected stamp is simply its current value.
    EXPECT_EQ(w.storedTime("select lastSync from status"), w.clock);
    EXPECT_NE(w.stored("select lastSyncXML from status").toString().find("Request:"), std::string::npos);

    auto p = w.make<Photos>();
    p->new_();
    p->replace(QStringLiteral("imageName"), bk::Value("a.jpg"));
    ASSERT_TRUE(p->save());
    auto failed = webObject({{"nWebPK", 0}, {"lRequestFailed", true}, {"cSerializedAs", "JSON"}});
    // The failure comes first and has no error field to go to. The success after it must still
    // store key 31 and the stamp.
    p->saveSync(failed.get());
    auto ok = webObject({{"nWebPK", 31}, {"lRequestFailed", false}, {"cSerializedAs", "XML"}});
    p->saveSync(ok.get());
    p->cursorClose();
    EXPECT_EQ(w.stored("select webPK from photo").toInt(), 31);
    EXPECT_EQ(w.storedTime("select lastSync from photo"), w.clock);
}

// Reads the SKUs from the rows now in the cursor, trimmed of padding and sorted, so comparisons do
// not depend on row order. It runs the pointer to the end of the file.
inline std::vector<std::string> skus(Products& p)
{
    std::vector<std::string> out;
    for (p.goTop(); !p.eof(); p.skip()) out.push_back(bk::rtrim(p.getValue(QStringLiteral("sku")).toString()));
    std::sort(out.begin(), out.end());
    return out;
}

// Rows: NEW never synced, INSYNC synced after its save, CHANGED saved after
// its sync, OFF inactive and never synced.
inline void unsyncedRows(CatalogWorld& w, Products& p)
{
    for (const char* sku : {"NEW", "INSYNC", "CHANGED", "OFF"}) addProduct(w, p, sku);
    auto web = webObject({{"nWebPK", 1}, {"lRequestFailed", false}});
    for (p.goTop(); !p.eof(); p.skip()) {
        const std::string sku = bk::rtrim(p.getValue(QStringLiteral("sku")).toString());
        if (sku == "OFF") p.replace(QStringLiteral("active"), bk::Value(false));
        if (sku == "INSYNC" || sku == "CHANGED") {
            // Set again for both rows, since handling CHANGED leaves the clock at 12:00. INSYNC
            // ends with save 10:00 and sync 11:00, so it is not due; CHANGED ends with sync 11:00
            // and save 12:00, so it is.
            w.clock = at(11, 0, 0);
            p.saveSync(web.get());
        }
        if (sku == "CHANGED") {
            w.clock = at(12, 0, 0);
            p.replace(QStringLiteral("name"), bk::Value("renamed"));
            p.save();
        }
        if (sku == "OFF") p.save();
    }
    // Writes what is still buffered, so that later queries see the finished rows.
    p.cursorClose();
}

// Checks that the filter is added to the caller's condition without showing up in cWhere(). With
// "active", OFF drops out in both states and INSYNC only while the filter is on.
inline void unsyncedOnly(CatalogWorld& w)
{
    auto p = w.make<Products>();
    unsyncedRows(w, *p);
    using V = std::vector<std::string>;
    struct Case {
        const char* where;
        V on;
        V off;
    };
    for (const Case& k : {Case{"active", V{"CHANGED", "NEW"}, V{"CHANGED", "INSYNC", "NEW"}},
                          Case{"", V{"CHANGED", "NEW", "OFF"}, V{"CHANGED", "INSYNC", "NEW", "OFF"}}}) {
        SCOPED_TRACE(k.where);
        p->setCWhere(QString::fromLatin1(k.where));
        p->setLUnsyncedOnly(true);
        EXPECT_EQ(p->cWhere(), QString::fromLatin1(k.where)) << "the caller's condition is left alone";
        // No query() comes between the switch and this read, so setLUnsyncedOnly has to reload the
        // rows itself, both when turned on and when turned off.
        EXPECT_EQ(skus(*p), k.on);
        p->setLUnsyncedOnly(false);
        EXPECT_EQ(p->cWhere(), QString::fromLatin1(k.where));
        EXPECT_EQ(skus(*p), k.off);
    }
    // A condition set while unsynced-only is on does not lose the filter.
    p->setCWhere(QString());
    p->setLUnsyncedOnly(true);
    p->setCWhere(QStringLiteral("active"));
    p->query();
    EXPECT_EQ(skus(*p), (V{"CHANGED", "NEW"}));
}

// The key stored by the last saveSync of a push survives the push turning
// unsynced-only off, so the next push does not create the object again.
inline void pushKeepsLastKey(CatalogWorld& w)
{
    auto p = w.make<Products>();
    addProduct(w, *p, "ONE");
    addProduct(w, *p, "TWO");
    p->setLUnsyncedOnly(true);
    p->query();
    int64_t key = 500;
    for (p->goTop(); !p->eof(); p->skip()) {
        w.clock = at(13, 0, 0);
        // Gives keys 501 and 502. The cast picks a type QVariant has a constructor for, as int64_t
        // is a plain long on some platforms.
        auto web = webObject({{"nWebPK", qlonglong(++key)}, {"lRequestFailed", false}});
        p->saveSync(web.get());
        if (p->recno() == p->reccount()) break; // the last row: the pointer does not leave it
    }
    // The pointer is still on the last row, whose key may only be in the buffer. The reload made
    // by this switch must write it and not drop it.
    p->setLUnsyncedOnly(false);
    EXPECT_EQ(w.stored("select count(*) from product where productNumber = 0 or productNumber is null").toInt(), 0);
    p->setLUnsyncedOnly(true);
    EXPECT_EQ(p->reccount(), 0) << "both rows left the unsynced set";
    // Had saveSync moved lastSave, the rows could count as changed again after their own sync.
    EXPECT_EQ(w.storedTime("select max(lastSave) from product"), at(10, 0, 0));
}

// A save in the second of the sync, or with the clock gone back, is still due.
inline void saveInSyncSecond(CatalogWorld& w)
{
    auto p = w.make<Products>();
    addProduct(w, *p, "SAME");
    w.clock = at(14, 0, 0);
    auto web = webObject({{"nWebPK", 3}, {"lRequestFailed", false}});
    p->saveSync(web.get());
    p->replace(QStringLiteral("name"), bk::Value("edited in the same second"));
    ASSERT_TRUE(p->save());
    EXPECT_EQ(w.storedTime("select lastSave from product"), at(14, 0, 1));
    w.clock = at(13, 0, 0); // summer time ended
    p->replace(QStringLiteral("name"), bk::Value("after the clock went back"));
    ASSERT_TRUE(p->save());
    EXPECT_EQ(w.storedTime("select lastSave from product"), at(14, 0, 1));
    p->setLUnsyncedOnly(true);
    EXPECT_EQ(p->reccount(), 1);
    p->replace(QStringLiteral("lastQtySync"), bk::Value(at(16, 0, 0)));
    w.clock = at(16, 0, 0);
    // The same rule for the quantity stamp: with lastQtySync and the clock both at 16:00:00, the
    // result is one second later.
    EXPECT_EQ(p->qtySaveStamp().dateTime(), at(16, 0, 1));
}

// A setting changed on the web-store profile reaches the next call.
inline void textKeysFromProfile(CatalogWorld& w)
{
    auto p = w.make<Products>();
    addProduct(w, *p, "TEXTKEY");
    EXPECT_EQ(p->cWebKeyProperty(), QStringLiteral("nWebPK"));
    // The table object already exists, so the new type must be read from the profile at the time
    // of the call and not remembered from init.
    w.oWebApp->set("cWebPKType", bk::Value("C"));
    EXPECT_EQ(p->cWebKeyField(), QStringLiteral("webPKC"));
    EXPECT_EQ(p->cWebKeyProperty(), QStringLiteral("cWebPK"));
    auto web = webObject({{"cWebPK", "gid://Product/9"}, {"nWebPK", 9}, {"lRequestFailed", false}});
    p->saveSync(web.get());
    // Closed before the profile goes back to "I", so the row is written while text keys are still
    // in force.
    p->cursorClose();
    w.oWebApp->set("cWebPKType", bk::Value("I"));
    EXPECT_EQ(w.stored("select webPKC from product"), bk::Value("gid://Product/9"));
    // The object also carried nWebPK 9; with text keys it must not reach the numeric field.
    EXPECT_EQ(w.stored("select productNumber from product").toInt(), 0);
}

inline void webKeyReads(CatalogWorld& w)
{
    auto p = w.make<Products>();
    const int64_t pk = addProduct(w, *p, "KEYED", 41);
    EXPECT_EQ(p->getWebPK().toInt(), 41);
    EXPECT_EQ(p->getWebPK(pk, true).toInt(), 41);
    // A pk with no row gives 0, unlike the unreadable field below, which throws.
    EXPECT_EQ(p->getWebPK(pk + 100, true).toInt(), 0);
    // A stored table that cannot be read is an error (raised again where no
    // error manager takes it), not a key of 0.
    p->setCWebKeyField(QStringLiteral("noSuchKey"));
    EXPECT_THROW(p->getWebPK(pk, true), bkRuntimeError);
}

// Two data sessions change one row.
inline void twoSessionsPriceList(CatalogWorld& w)
{
    bk::DataSession s1, s2;
    auto a = w.make<wxPriceListCursorAdapter>(s1.id());
    a->new_();
    a->replace(QStringLiteral("name"), bk::Value("Price1"));
    a->replace(QStringLiteral("shortName"), bk::Value("Price1"));
    ASSERT_TRUE(a->save());
    auto b = w.make<wxPriceListCursorAdapter>(s2.id());
    // Shows that the second session has read the row before the first one changes it; without that
    // there would be no stale copy to refuse.
    ASSERT_EQ(b->reccount(), 1);
    w.clock = at(11, 0, 0);
    a->replace(QStringLiteral("name"), bk::Value("Retail"));
    EXPECT_TRUE(a->save());
    b->replace(QStringLiteral("shortName"), bk::Value("R"));
    EXPECT_FALSE(b->save()) << "the row changed since the second session read it";
    EXPECT_EQ(w.stored("select name from PRICELIST"), bk::Value("Retail"));
    EXPECT_EQ(w.stored("select shortName from PRICELIST"), bk::Value("Price1"));
    // Drops the refused change before the table objects are released, which happens here while
    // both sessions still exist.
    b->cancel();
    b.reset();
    a.reset();
}

// Here the conflict is per field. The second session still holds 'one' when the first stores
// 'two': its change to table goes through, its change to value does not, and the row ends with
// STATUS and 'two'.
inline void twoSessionsFieldDefault(CatalogWorld& w)
{
    bk::DataSession s1, s2;
    auto a = w.make<bkwFieldDefaultCursorAdapter>(s1.id());
    a->new_();
    a->replace(QStringLiteral("table"), bk::Value("status"));
    a->replace(QStringLiteral("field"), bk::Value("name"));
    a->replace(QStringLiteral("value"), bk::Value("'one'"));
    ASSERT_TRUE(a->save());
    auto b = w.make<bkwFieldDefaultCursorAdapter>(s2.id());
    ASSERT_EQ(b->reccount(), 1);
    a->replace(QStringLiteral("value"), bk::Value("'two'"));
    EXPECT_TRUE(a->save());
    b->replace(QStringLiteral("table"), bk::Value("STATUS"));
    EXPECT_TRUE(b->save()) << "another field changed: no conflict";
    b->replace(QStringLiteral("value"), bk::Value("'three'"));
    EXPECT_FALSE(b->save()) << "the same field changed meanwhile";
    EXPECT_EQ(w.stored("select value from fieldDefault"), bk::Value("'two'"));
    // The column name is quoted because table is a reserved word in SQL.
    EXPECT_EQ(w.stored("select \"table\" from fieldDefault"), bk::Value("STATUS"));
    b->cancel();
}

template <typename Status>
void invalidFieldDefault(CatalogWorld& w)
{
    // Declared before the scope that points to it, so it is destroyed after it.
    datatest::MessageCatcher messages;
    datatest::ServicesScope services(&messages);
    // The values are expressions, so text needs its own quotes: 'Fresh' gives Fresh and
    // upper('path') gives PATH. "1 +" is incomplete and "nosuch" is no field; both must be
    // reported and skipped.
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"name", "'Fresh'"}, {"webPK", "1 +"}, {"nosuch", "1"}, {"fullName", "upper('path')"}}) {
        // Written straight into the table, past the table object for field defaults. The leading
        // blank and capitals in " STATUS" must not stop the match with status.
        w.insertRow("fieldDefault", {"table", "field", "value"}, {bk::Value(" STATUS"), bk::Value(field), bk::Value(value)});
    }
    // A default for another table; the new status row must still get Fresh and no further message.
    w.insertRow("fieldDefault", {"table", "field", "value"}, {bk::Value("product"), bk::Value("name"), bk::Value("'no'")});
    auto s = w.make<Status>();
    s->new_();
    EXPECT_EQ(bk::rtrim(s->getValue(QStringLiteral("name")).toString()), "Fresh");
    EXPECT_EQ(bk::rtrim(s->getValue(QStringLiteral("fullName")).toString()), "PATH");
    EXPECT_EQ(s->getValue(QStringLiteral("webPK")).toInt(), 0);
    EXPECT_FALSE(s->getValue(QStringLiteral("firstSave")).isEmpty()) << "the coded default stays";
    EXPECT_EQ(messages.messages, (QStringList{QStringLiteral("Invalid default value specified for field: webPK"),
                                              QStringLiteral("Invalid default value specified for field: nosuch")}));
    EXPECT_TRUE(s->save()) << "the row is still created";
}

} // namespace catalogtest
