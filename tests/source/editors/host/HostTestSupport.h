#pragma once

// A host editor for the panels: a maintenance form over one catalogue table
// (the product table unless told), editing the record of the key given.

#include "EditorsTestSupport.h"

#include "bkMaintForm.h"
#include "bkPage.h"

#include <memory>

namespace editorstest {

class HostForm : public bkMaintForm {
public:
    explicit HostForm(QString key = QStringLiteral("product"), QStringList more = {})
        : m_keys(QStringList{std::move(key)} + more)
    {
        setHideOnClose(false);
    }

protected:
    void addCursorAdapters() override
    {
        for (const QString& k : m_keys) addCursorAdapter(k);
    }

private:
    QStringList m_keys;
};

class HostTest : public EditorsTest {
protected:
    // A product row written as the catalogue holds it.
    int64_t product(int64_t pk, const std::vector<std::string>& cols = {}, const std::vector<bk::Value>& values = {})
    {
        std::vector<std::string> c{"pk"};
        std::vector<bk::Value> v{bk::Value(pk)};
        if (std::find(cols.begin(), cols.end(), "name") == cols.end()) {
            c.push_back("name");
            v.push_back(bk::Value("Red shoe"));
        }
        c.insert(c.end(), cols.begin(), cols.end());
        v.insert(v.end(), values.begin(), values.end());
        row("product", c, v);
        return pk;
    }
    // The host editing that record.
    std::unique_ptr<HostForm> host(int64_t pk, const QString& key = QStringLiteral("product"), const QStringList& more = {})
    {
        auto h = std::make_unique<HostForm>(key, more);
        EXPECT_TRUE(h->init());
        h->find(qlonglong(pk), QStringLiteral("pk"));
        h->edit();
        return h;
    }
    // A panel of the host's edit page, started as the factory starts it.
    template <typename T>
    T* panel(HostForm& h, bool expectExists = true)
    {
        auto* p = new T(h.bkPage2);
        const bool exists = p->init();
        EXPECT_EQ(exists, expectExists);
        if (!exists) {
            delete p;
            return nullptr;
        }
        p->refresh();
        return p;
    }
    // A field of the host's buffered record.
    static bk::Value field(HostForm& h, const char* alias, const char* name)
    {
        bk::CursorPtr c = h.privateSession()->find(alias);
        return c && !c->eof() ? c->get(name) : bk::Value();
    }
    static QString text(HostForm& h, const char* alias, const char* name)
    {
        return bk::editors::trimmedText(field(h, alias, name));
    }
    // The stored value, as another program reads it.
    bk::Value stored(const char* table, const char* name, int64_t pk)
    {
        const bk::CursorPtr rows = store().select(std::string("select ") + name + " from " + table + " where pk = " + std::to_string(pk));
        return rows && rows->reccount() ? rows->value(1, 0) : bk::Value();
    }
};

} // namespace editorstest
