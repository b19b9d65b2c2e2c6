#pragma once

// Which rows the quantity push selects, and the quantity each sends, on
// either back end: the same catalogue rows, and the answers of each back
// end side by side. The store's objects are stand-ins that record what they
// would send, so the selection is seen apart from any store.

#include "CatalogBackend.h"
#include "DataSession.h"
#include "Record.h"
#include "bcProduct.h"
#include "bcProductVariant.h"
#include "bkObjectFactory.h"
#include "StoreKeys.h"
#include "bkwSyncWeb.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace quantityselection {

// What the stand-ins were asked to send: web key to quantity.
inline std::map<int64_t, int64_t>& sent()
{
    static std::map<int64_t, int64_t> s;
    return s;
}

template <typename Base>
class Recording : public Base {
public:
    bk::RecordPtr insert(const bk::RecordPtr& record) override
    {
        const char* key = std::is_same_v<Base, bcProductVariant> ? "attributeID" : "productNumber";
        m_key = record->get(key).toInt();
        m_quantity = record->get("quantity").toInt();
        return Base::insert(record);
    }
    bool save(const bk::RecordPtr& = nullptr) override
    {
        sent()[m_key] = m_quantity;
        this->m_lRequestFailed = false;
        return true;
    }

private:
    int64_t m_key = 0;
    int64_t m_quantity = 0;
};

inline void bindRecordingStore()
{
    sent().clear();
    storekeys::bind<Recording<bcProduct>>("webAppProduct");
    storekeys::bind<Recording<bcProductVariant>>("webAppProductAttr");
}

inline bk::DateTime at(int month, int day, int hour)
{
    return bk::DateTime::fromParts(2026, month, day, hour, 0, 0);
}
// The clock of every case: 26 December, 15:04:05.
inline bk::DateTime now() { return bk::DateTime::fromParts(2026, 12, 26, 15, 4, 5); }

struct Row {
    int64_t pk;
    const char* what;
    int64_t family; // fkFamily; 0 for a stand-alone product
    int64_t webKey; // productNumber, or attributeID of a member
    bool shown;     // doNotHideZeroQty
    bool preorder;
    bk::DateTime lastQtySync;
    bk::DateTime lastQtySave;
    // -1: not sent; else the quantity sent, on each back end.
    int64_t nativeSends;
    int64_t serverSends;
};

// Members of family 7 (web key 300, active); stock 4 on every row.
inline const std::vector<Row>& rows()
{
    static const std::vector<Row> r{
        {1, "changed stock", 0, 501, false, false, at(12, 26, 9), at(12, 26, 10), 4, 4},
        {2, "stock unchanged", 0, 502, false, false, at(12, 26, 11), at(12, 26, 10), -1, -1},
        {3, "never sent", 0, 503, false, false, bk::DateTime(), at(12, 26, 10), 4, 4},
        {4, "no web key", 0, 0, false, false, bk::DateTime(), at(12, 26, 10), -1, -1},
        {5, "never shown out of stock", 0, 505, true, false, at(12, 26, 9), at(12, 26, 10), 9999, -1},
        {6, "a preorder never shown out of stock", 0, 506, true, true, at(12, 26, 9), at(12, 26, 10), 0, -1},
        // Members: the 30-day rule, by elapsed time natively and by
        // calendar days on the server.
        {11, "member, changed stock", 7, 611, false, false, at(12, 26, 9), at(12, 26, 10), 4, 4},
        {12, "shown member, 31 days", 7, 612, true, false, at(11, 25, 9), at(11, 25, 8), 9999, 9999},
        {13, "shown member, 30 days 5 hours", 7, 613, true, false, at(11, 26, 10), at(11, 26, 9), 9999, -1},
        {14, "shown member, 29 days", 7, 614, true, false, at(11, 27, 9), at(11, 27, 8), -1, -1},
    };
    return r;
}

inline bk::Value stamp(const bk::DateTime& t, bool server) { return t.isEmpty() && server ? bk::Value() : bk::Value(t); }

inline void plant(bk::CatalogBackend& db, bool server)
{
    db.exec("insert into family (pk, sku, name, active, productnumber) values (7, 'FAM', 'Family', ?1, 300)",
            {bk::Value(true)});
    for (const Row& r : rows()) {
        const bool member = r.family > 0;
        db.exec("insert into product (pk, sku, name, active, fkfamily, productnumber, attributeid, donothidezeroqty, "
                "availability, quantity, lastqtysync, lastqtysave, categorycount) "
                "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 4, ?10, ?11, 1)",
                {bk::Value(r.pk), bk::Value("S" + std::to_string(r.pk)), bk::Value(r.what), bk::Value(true),
                 bk::Value(r.family), bk::Value(member ? int64_t(0) : r.webKey), bk::Value(member ? r.webKey : int64_t(0)),
                 bk::Value(r.shown), bk::Value(r.preorder ? "preorder" : "available"), stamp(r.lastQtySync, server),
                 stamp(r.lastQtySave, server)});
    }
}

// Both passes of a started engine, then what went against what each row
// expects on this back end.
inline void pushAndCompare(bkwSyncWeb& engine, bool server)
{
    engine.syncQuantities(false);
    engine.syncQuantities(true);
    for (const Row& r : rows()) {
        SCOPED_TRACE(r.what);
        const int64_t expected = server ? r.serverSends : r.nativeSends;
        const auto it = sent().find(r.webKey);
        if (expected < 0) {
            EXPECT_TRUE(it == sent().end()) << "sent " << (it == sent().end() ? 0 : it->second);
        } else {
            ASSERT_NE(it, sent().end());
            EXPECT_EQ(it->second, expected);
        }
    }
}

} // namespace quantityselection
