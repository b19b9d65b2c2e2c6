#pragma once

// The supplier categories of the map's cases in the shared supplier
// catalogue's own Category table, read by the real supplier category class.

#include "CategoryCacheMapCases.h"
#include "ServerBackend.h"

namespace cachemaptest {

class ServerCategories : public CacheCategories {
public:
    explicit ServerCategories(bk::ServerBackend& db) : m_db(db) {}
    void setRows(const std::vector<Row>& rows) override
    {
        m_db.exec("DELETE FROM Category");
        for (const Row& r : rows) {
            const std::size_t colon = r.fullName.rfind(':');
            const std::string name = r.fullName.substr(colon == std::string::npos ? 0 : colon + 1);
            m_db.exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES (?1, 0, ?2, ?3, ?4)",
                      {bk::Value(r.pk), bk::Value(r.feed), bk::Value(name), bk::Value(r.fullName)});
        }
    }
    // The table gone is a read that fails.
    void setUnreachable(bool on) override
    {
        m_db.exec(on ? "ALTER TABLE Category RENAME TO category_away" : "ALTER TABLE category_away RENAME TO Category");
    }

private:
    bk::ServerBackend& m_db;
};

} // namespace cachemaptest
