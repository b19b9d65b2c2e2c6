/*
 * Sets up the settings, global objects and supplier feeds that the order classes read, and writes
 * rows for orders, lines, drop-ship orders, products, brands and customers into the tables. A test
 * builds an OrderWorld on its catalogue, plants rows, then takes an opened invoice table from it
 * and has the parts of an order turned into XML. The planting helpers work on plain defaults that
 * the caller's fields replace, so a case states just the values it is about.
 */
#pragma once

// A catalogue of web orders for the order tables' tests: the settings the
// order classes read, the supplier feeds (given by the test), and helpers that
// write orders, lines, drop-ship orders, products and brands straight into
// the tables.

#include "../base/CatalogWorld.h"
#include "OrderStatus.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"
#include "registerClasses.h"

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace ordertest {

using catalogtest::CatalogWorld;
using catalogtest::Owned;

inline bk::Value money(double v) { return bk::Value(bk::Currency::fromDouble(v)); }
inline bk::Value text(const std::string& s) { return bk::Value(s); }
inline bk::Value num(int64_t n) { return bk::Value(n); }
inline bk::Value flag(bool b) { return bk::Value(b); }

using Row = std::vector<std::pair<std::string, bk::Value>>;

// The supplier feeds the order classes read.
class SupplierFeeds {
public:
    // Needed because OrderWorld owns the feeds through a pointer to this base and deletes them
    // through it.
    virtual ~SupplierFeeds() = default;
    virtual void add(int64_t pk, const std::string& name, const std::string& shortName) = 0;
    // While on, every read of the feeds fails.
    virtual void failReads(bool on) = 0;
};

class OrderWorld {
public:
    // The feeds must not be null, as two suppliers are added at once: 7 with the short name "Acu"
    // and 8 with "SS". The tests refer to them by these keys.
    OrderWorld(CatalogWorld& w, std::unique_ptr<SupplierFeeds> supplierFeeds) : w(w), feeds(std::move(supplierFeeds))
    {
        bk::core::registerClasses();
        feeds->add(7, "AcuSport", "Acu");
        feeds->add(8, "Sports South", "SS");
        w.oApp->set("lEnableFFLFeatures", bk::Value(true));
        w.oApp->set("cCompanyName", bk::Value("Wexmora Outfitters"));
        w.oApp->set("cHomeState", bk::Value("TX"));
        remote->set("lDropShipEnabled", bk::Value(true));
        // The order classes find both objects by their global names. A test may change a value in
        // `remote` later, since the scope shares the same object.
        m_remote.emplace("oRemoteConfig", bk::Value(std::shared_ptr<bk::Object>(remote)));
        m_backOffice.emplace("oBackOfficeApp", bk::Value(std::shared_ptr<bk::Object>(backOffice)));
    }

    int64_t order(int64_t pk, const Row& fields)
    {
        Row all{{"pk", num(pk)}, {"enterDate", bk::Value(bk::DateTime::fromParts(2026, 12, 20, 14, 5, 9))},
                {"channelName", text("BigCommerce")}, {"status", text("Awaiting Fulfillment")},
                {"synced", flag(false)}, {"syncError", flag(false)}};
        // A given field replaces a default only if its name is spelled in the same case. A
        // different spelling would be added as a second column, and the two would become equal
        // once insert lowers the names.
        for (const auto& f : fields) set(all, f);
        insert("INVOICE", all);
        return pk;
    }
    int64_t line(int64_t pk, int64_t invoice, const Row& fields)
    {
        Row all{{"pk", num(pk)}, {"fkInvoice", num(invoice)}, {"quantity", num(1)}, {"fkInvoiceDropShip", num(0)},
                {"isFFLShipOnly", flag(false)}, {"webPK", num(900 + pk)}, {"webProductPK", num(500 + pk)}};
        for (const auto& f : fields) set(all, f);
        insert("invoiceDetail", all);
        return pk;
    }
    int64_t dropShip(int64_t pk, int64_t invoice, int64_t feed)
    {
        // No supplier name is planted, just the key.
        insert("invoiceDropShip", {{"pk", num(pk)}, {"fkInvoice", num(invoice)}, {"fkFeed", num(feed)},
                                   {"active", flag(true)}});
        return pk;
    }
    void product(int64_t pk, int64_t brand, int64_t family = 0)
    {
        insert("product", {{"pk", num(pk)}, {"sku", text("P" + std::to_string(pk))}, {"fkOEM", num(brand)},
                           {"fkFamily", num(family)}});
    }
    void brand(int64_t pk, const std::string& name, int64_t feed)
    {
        insert("OEM", {{"pk", num(pk)}, {"name", text(name)}, {"fkCacheFeed", num(feed)}});
    }

    // The store's customer 4242 with its sales rep.
    void customer(int64_t pk)
    {
        // The keys and codes are padded with blanks on purpose of comparison with trimmed output.
        // The sales rep's key is fixed at 5, so a second call would plant the same rep again.
        insert("salesrep", {{"pk", num(5)}, {"posPK", text(" REP-5 ")}, {"repCode", text("JD ")}, {"name", text("Jo Doe")}});
        insert("CUSTOMER", {{"pk", num(pk)}, {"webPK", num(4242)}, {"posPK", text("  80000001-1234  ")},
                            {"customerNumber", text("C-4242")}, {"mailNumber", text("M17")}, {"fkSalesRep", num(5)}});
    }

    Owned<bkwInvoiceCursorAdapter> invoices()
    {
        auto t = w.make<bkwInvoiceCursorAdapter>();
        // A non-fatal check, because GoogleTest's fatal ones need a function that returns nothing.
        // A failed query is reported and the table is still returned.
        EXPECT_GE(t->query(), 0) << t->cErrorText().toStdString();
        return t;
    }

    // The Invoices document as the back-office step builds it: a cancelled
    // or refunded order is left out, every other adds the parts its order
    // class answers, in that order.
    std::string document(bkwInvoiceCursorAdapter& t)
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Invoices");
        // Walks the whole table and leaves it past the last order, so a caller must position it
        // again before asking about a current one.
        for (t.goTop(); !t.eof(); t.skip()) {
            if (bk::catalog::isCancelledOrRefunded(t.getValue(QStringLiteral("status")).toString())) continue;
            for (const OrderPart& part : t.parts()) root.append_copy(t.getPartXMLNode(part));
        }
        std::ostringstream out;
        // pugixml writes an XML declaration first and indents each level by the two blanks given
        // here.
        doc.save(out, "  ");
        return out.str();
    }

    // Each part's element of the current order, built in order.
    std::vector<pugi::xml_node> partNodes(bkwInvoiceCursorAdapter& t, pugi::xml_document& into)
    {
        std::vector<pugi::xml_node> out;
        // The nodes are handles into the caller's document and are valid while it lives. A second
        // call with the same document adds to it.
        for (const OrderPart& part : t.parts()) out.push_back(into.append_copy(t.getPartXMLNode(part)));
        return out;
    }

    CatalogWorld& w;
    std::unique_ptr<SupplierFeeds> feeds;
    bk::RecordPtr remote = bk::Record::make();
    bk::RecordPtr backOffice = bk::Record::make();

private:
    static void set(Row& row, const std::pair<std::string, bk::Value>& f)
    {
        // Replacing in place keeps a column from being listed twice.
        for (auto& r : row)
            if (r.first == f.first) {
                r.second = f.second;
                return;
            }
        row.push_back(f);
    }
    void insert(const std::string& table, const Row& row)
    {
        std::vector<std::string> cols;
        std::vector<bk::Value> values;
        for (const auto& [c, v] : row) {
            std::string lower = c;
            // The cast matters: tolower is undefined for a negative char.
            for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            cols.push_back(lower);
            values.push_back(v);
        }
        w.insertRow(table, cols, values);
    }

    // Declared after the records they publish, so they are destroyed first and the global names go
    // before the objects do.
    std::optional<bk::GlobalScope> m_remote;
    std::optional<bk::GlobalScope> m_backOffice;
};

inline std::string childText(pugi::xml_node n, const char* path)
{
    // A missing element and an empty one both read as an empty text, since pugixml answers that
    // for a null node.
    return n.first_element_by_path(path).text().get();
}

} // namespace ordertest
