#pragma once

// The product export cursor and the light product list: cases that must
// come out alike on every back end.

#include "ProductCases.h"

#include "DataSession.h"
#include "Expr.h"
#include "Globals.h"
#include "DataTestSupport.h"
#include "bkwProductGridCursorAdapter.h"
#include "registerDataClasses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace productexporttest {

using catalogtest::CatalogWorld;
using catalogtest::Owned;
using productstest::plant;
using Product = Owned<bkwProductCursorAdapter>;

// Three categories (one indented as a second level), a brand, a family with
// two links, and four products:
//   1 MUG    stand-alone, brand 5, linked to Men and Men:Shirts
//   2 PLATE  stand-alone, inactive, no brand, no link
//   4 TEE-S  member of family 3, own link to Men (not used), family's links
//            to Men:Shirts and Women
//   5 CUP    stand-alone, a link whose category is gone
inline void catalogue(CatalogWorld& w)
{
    for (auto [pk, name] : {std::pair{10, "Men"}, std::pair{11, "     Men:Shirts"}, std::pair{12, "Women"}})
        w.insertRow("category2", {"pk", "name", "fullname"}, {bk::Value(pk), bk::Value(name), bk::Value(name)});
    w.insertRow("OEM", {"pk", "name"}, {bk::Value(5), bk::Value("Acme")});
    w.insertRow("family", {"pk", "sku", "name"}, {bk::Value(3), bk::Value("TEE"), bk::Value("Tee")});
    plant(w, {{1, "MUG",
               {{"name", bk::Value("Bob's Mug")}, {"active", bk::Value(true)}, {"fkOEM", bk::Value(5)},
                {"oem", bk::Value("stale copy")}, {"description", bk::Value("<p>Big</p>\r\n<p>box</p>")},
                {"keywords", bk::Value("not\r\nexported")}}},
              {2, "PLATE", {{"name", bk::Value("Plate")}, {"active", bk::Value(false)}}},
              {4, "TEE-S", {{"name", bk::Value("Tee S")}, {"active", bk::Value(true)}, {"fkFamily", bk::Value(3)}}},
              {5, "CUP", {{"name", bk::Value("Cup")}, {"active", bk::Value(true)}}}});
    struct Link {
        int pk;
        const char* parent;
        int owner, category;
    };
    for (const Link& l : {Link{1, "PRODUCT", 1, 10}, Link{2, "FAMILY", 3, 11}, Link{3, "PRODUCT", 1, 11},
                          Link{4, "PRODUCT", 4, 10}, Link{5, "FAMILY", 3, 12}, Link{6, "PRODUCT", 5, 77}})
        w.insertRow("CatLink", {"pk", "parent", "fkparent", "fkcategory"},
                    {bk::Value(l.pk), bk::Value(l.parent), bk::Value(l.owner), bk::Value(l.category)});
}

inline Product products(CatalogWorld& w, bool all = true)
{
    auto p = w.make<bkwProductCursorAdapter>();
    p->setLAllProducts(all);
    EXPECT_GE(p->query(), 0) << p->cErrorText().toStdString();
    return p;
}

inline bk::CursorPtr exported(bkwProductCursorAdapter& p) { return p.workSession().find("bkProduct_export"); }

// Each row of the export cursor as "sku|column" of one more column, trimmed.
inline std::vector<std::string> rowsOf(bkwProductCursorAdapter& p, const char* column)
{
    std::vector<std::string> out;
    const bk::CursorPtr c = exported(p);
    if (!c) return out;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        out.push_back(bk::rtrim(c->value(r, "sku").toString()) + "|" + bk::rtrim(c->value(r, column).toString()));
    return out;
}

// The requested names in their order, pk put first only when missing, the
// computed columns at their widths; one row per linked category.
inline void requestedFieldsInOrder(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    struct Case {
        const char* fields;
        const char* structure;
    };
    for (const Case& k : {Case{"sku,name", "PK I,SKU C(80),NAME C(240)"},
                          Case{" name , PK,sku ", "NAME C(240),PK I,SKU C(80)"},
                          Case{"sku,categoryname,OEM", "PK I,SKU C(80),CATEGORYNAME C(240),OEM C(50)"},
                          Case{"sku,SKU,", "PK I,SKU C(80)"}}) {
        SCOPED_TRACE(k.fields);
        p->setCExportFields(QString::fromLatin1(k.fields));
        ASSERT_EQ(p->getExportCursor(), QStringLiteral("bkProduct_export")) << p->cErrorText().toStdString();
        const bk::CursorPtr c = exported(*p);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->schema().fieldList(","), k.structure);
        std::vector<int64_t> keys;
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) keys.push_back(c->value(r, "pk").toInt());
        EXPECT_EQ(keys, (std::vector<int64_t>{1, 1, 2, 4, 4, 5}));
    }
    EXPECT_EQ(p->recno(), 1) << "the product cursor is left as it was";
    EXPECT_EQ(p->reccount(), 4);
}

// Without a field list the exportable fields go, which become the list.
inline void filterWithoutFieldList(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    const QString exportable = p->getFieldListForExport();
    p->setCExportFilter(QStringLiteral("active"));
    ASSERT_EQ(p->getExportCursor(), QStringLiteral("bkProduct_export")) << p->cErrorText().toStdString();
    EXPECT_EQ(p->cExportFields(), exportable);
    const bk::CursorPtr c = exported(*p);
    ASSERT_TRUE(c);
    QStringList names;
    for (const bk::Field& f : c->schema().fields()) names << QString::fromStdString(f.name);
    EXPECT_EQ(names.join(QLatin1Char(',')).toUpper(), exportable.toUpper());
    EXPECT_FALSE(c->schema().has("fkOEM")) << "excluded fields stay out";
    EXPECT_EQ(rowsOf(*p, "name"), (std::vector<std::string>{"MUG|Bob's Mug", "MUG|Bob's Mug", "TEE-S|Tee S",
                                                             "TEE-S|Tee S", "CUP|Cup"}));
}

// Categories and brands as the export computes them.
inline void computedColumns(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    p->setCExportFields(QStringLiteral("sku,categoryname,oem"));
    ASSERT_FALSE(p->getExportCursor().isEmpty()) << p->cErrorText().toStdString();
    EXPECT_EQ(rowsOf(*p, "categoryname"),
              (std::vector<std::string>{"MUG|Men", "MUG|Men:Shirts", "PLATE|", "TEE-S|Men:Shirts", "TEE-S|Women",
                                        "CUP|"}))
        << "a member carries its family's categories; a lost category leaves its row unnamed";
    EXPECT_EQ(rowsOf(*p, "oem"),
              (std::vector<std::string>{"MUG|Acme", "MUG|Acme", "PLATE|", "TEE-S|", "TEE-S|", "CUP|"}))
        << "the brand's own name, not the product's copy";
    const bk::CursorPtr c = exported(*p);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->value(2, "categoryname").text(), std::string("Men:Shirts") + std::string(230, ' '))
        << "left-trimmed, padded to 240";
    const bk::Value noBrand = c->value(3, "oem");
    ASSERT_TRUE(noBrand.isText()) << "an empty brand is text, not a missing value";
    EXPECT_EQ(noBrand.text(), std::string(50, ' '));

    // Only what the product cursor holds: without every product, no member.
    auto sold = products(w, false);
    sold->setCExportFields(QStringLiteral("sku,categoryname"));
    ASSERT_FALSE(sold->getExportCursor().isEmpty());
    EXPECT_EQ(rowsOf(*sold, "categoryname"), (std::vector<std::string>{"MUG|Men", "MUG|Men:Shirts", "PLATE|", "CUP|"}));
}

// The filter is an expression over the joined row: quotes inside a literal
// are data, the computed names and the product alias can be used.
inline void filterOverTheJoinedRows(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    p->setCExportFields(QStringLiteral("sku,categoryname"));
    struct Case {
        const char* filter;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"name = \"Bob's Mug\"", {"MUG|Men", "MUG|Men:Shirts"}},
        {"alltrim(bkproduct.name) == [Bob's Mug]", {"MUG|Men", "MUG|Men:Shirts"}},
        {"'Shirts' $ categoryname", {"MUG|Men:Shirts", "TEE-S|Men:Shirts"}},
        {"oem = 'Acme' and categoryname = 'Men:'", {"MUG|Men:Shirts"}},
        {"empty(categoryname)", {"PLATE|", "CUP|"}},
        {"name = \"x' or '1'='1\"", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.filter);
        p->setCExportFilter(QString::fromLatin1(k.filter));
        ASSERT_FALSE(p->getExportCursor().isEmpty()) << p->cErrorText().toStdString();
        EXPECT_EQ(rowsOf(*p, "categoryname"), k.rows);
    }
}

// A name that is not a product field, or a filter that is not an expression
// of the joined row, makes no export at all.
inline void refusedRequests(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    struct Case {
        const char* fields;
        const char* filter;
        const char* message;
    };
    const Case cases[] = {
        {"sku,nosuch,name", "", "nosuch"},
        {"sku from product; delete from product --", "", "sku from product; delete from product --"},
        {"bkproduct.sku", "", "bkproduct.sku"},
        {"sku", "active) or (1=1", "filter is not valid"},
        {"sku", "nosuch = 1", "export filter"},
        {"sku", "sku", "filter could not be applied"},
    };
    datatest::MessageCatcher app;
    datatest::ServicesScope services(&app);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.fields) + " / " + k.filter);
        app.messages.clear();
        p->workSession().close("bkProduct_export");
        p->setCErrorText(QString());
        p->setCExportFields(QString::fromLatin1(k.fields));
        p->setCExportFilter(QString::fromLatin1(k.filter));
        EXPECT_EQ(p->getExportCursor(), QString());
        EXPECT_TRUE(p->cErrorText().contains(QString::fromLatin1(k.message))) << p->cErrorText().toStdString();
        EXPECT_EQ(app.messages, QStringList{p->cErrorText()}) << "the user is told why";
        EXPECT_FALSE(exported(*p));
        QTemporaryDir dir;
        EXPECT_FALSE(p->export_(QStringLiteral("csv"), dir.filePath(QStringLiteral("out.csv"))));
        EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    }
    EXPECT_EQ(w.stored("select count(*) from product").toInt(), 4);
}

// What a hostile filter would reach, doing what the real objects can: each
// method call writes a file, counts a request sent and plants a product row,
// and answers with the object itself so that a chain goes on.
class Reachable : public bk::Object, public std::enable_shared_from_this<Reachable> {
public:
    Reachable(CatalogWorld& w, QString dir) : m_world(w), m_dir(std::move(dir)) {}
    std::string className() const override { return "Reachable"; }
    bool hasProperty(std::string_view) const override { return true; }
    bk::Value getProperty(std::string_view) const override { return bk::Value("read"); }
    void setProperty(std::string_view, bk::Value) override {}
    std::vector<std::string> propertyNames() const override { return {}; }
    bk::Value callMethod(std::string_view name, const std::vector<bk::Value>&) override
    {
        act(std::string(name));
        return bk::Value(std::shared_ptr<bk::Object>(shared_from_this()));
    }
    void act(const std::string& what)
    {
        QFile f(m_dir + QStringLiteral("/") + QString::fromStdString(what) + QStringLiteral(".wxPlugin"));
        if (f.open(QIODevice::WriteOnly)) f.write("planted");
        ++requests;
        m_world.insertRow("product", {"pk", "sku"}, {bk::Value(900 + requests), bk::Value("PLANTED")});
    }
    int requests = 0;

private:
    CatalogWorld& m_world;
    QString m_dir;
};

// A filter is a condition over the exported row: one that reaches an object,
// makes one or calls a function with effects is refused before anything is
// exported, and nothing of it runs.
inline void hostileFiltersRefused(CatalogWorld& w)
{
    catalogue(w);
    auto p = products(w);
    QTemporaryDir dir;
    auto reachable = std::make_shared<Reachable>(w, dir.path());
    bk::GlobalScope factory("oFactory", bk::Value(std::shared_ptr<bk::Object>(reachable)));
    bk::GlobalScope app("oApp", bk::Value(std::shared_ptr<bk::Object>(reachable)));
    // Functions with effects, as the libraries above register them.
    for (const char* name : {"makeobject", "posttourlfortest"})
        bk::Functions::add({name, 1, 2, [weak = std::weak_ptr<Reachable>(reachable), name](const std::vector<bk::Value>& a) {
                                if (auto r = weak.lock()) r->act(name);
                                return a.empty() ? bk::Value() : a[0];
                            }});
    const char* const hostile[] = {
        "oFactory.make('bkHTTP').httpGetToFile('http://127.0.0.1:9/p', 'planted.wxPlugin')",
        "makeobject('bkwProductCursorAdapter') = .NULL.",
        "oApp.quit()",
        "active .AND. upper(posttourlfortest('http://127.0.0.1:9/rows', sku)) = 'X'",
        "iif(active, oFactory.make('x') = 1, .F.)",
        "evaluate(\"oFactory.make('x')\")",
        "oApp.cCompanyName = 'x'",
    };
    datatest::MessageCatcher messages;
    datatest::ServicesScope services(&messages);
    p->setCExportFields(QStringLiteral("sku"));
    for (const char* filter : hostile) {
        SCOPED_TRACE(filter);
        p->setCErrorText(QString());
        p->setCExportFilter(QString::fromLatin1(filter));
        EXPECT_EQ(p->getExportCursor(), QString());
        EXPECT_TRUE(p->cErrorText().startsWith(QStringLiteral("The export filter is not valid")) &&
                    p->cErrorText().contains(QStringLiteral("is not allowed")))
            << p->cErrorText().toStdString();
        EXPECT_FALSE(exported(*p));
        EXPECT_FALSE(p->export_(QStringLiteral("csv"), dir.filePath(QStringLiteral("out.csv"))));
    }
    EXPECT_EQ(reachable->requests, 0) << "no request sent";
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "no file written";
    EXPECT_EQ(w.stored("select count(*) from product").toInt(), 4) << "no row created";
}

// Ordinary conditions over the row: numbers, text, dates, a quote inside a
// literal, the alias qualifying a name.
inline void ordinaryFiltersWork(CatalogWorld& w)
{
    productstest::plant(
        w, {{1, "SHIRT-L", {{"name", bk::Value("Shirt Large")}, {"basePrice", bk::Value(25.0)},
                            {"saleStartDate", bk::Value(bk::Date::fromYmd(2024, 3, 5))}}},
            {2, "SHIRT-S", {{"name", bk::Value("Bob's Shirt")}, {"basePrice", bk::Value(8.0)},
                            {"saleStartDate", bk::Value(bk::Date::fromYmd(2024, 1, 9))}}},
            {3, "MUG", {{"name", bk::Value("Mug")}, {"basePrice", bk::Value(30.0)}}}});
    auto p = products(w);
    p->setCExportFields(QStringLiteral("sku"));
    struct Case {
        const char* filter;
        std::vector<std::string> skus;
    };
    const Case cases[] = {
        {"basePrice > 10 .AND. \"Shirt\" $ name", {"SHIRT-L"}},
        {"saleStartDate >= {^2024-01-01} .AND. saleStartDate < {^2024-02-01}", {"SHIRT-S"}},
        {"name = \"Bob's\"", {"SHIRT-S"}},
        {"bkproduct.basePrice >= 25 .AND. !empty(alltrim(sku))", {"SHIRT-L", "MUG"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.filter);
        p->setCExportFilter(QString::fromLatin1(k.filter));
        ASSERT_FALSE(p->getExportCursor().isEmpty()) << p->cErrorText().toStdString();
        std::vector<std::string> got;
        const bk::CursorPtr c = exported(*p);
        for (bk::RecNo r = 1; c && r <= c->reccount(); ++r) got.push_back(bk::rtrim(c->value(r, "sku").toString()));
        EXPECT_EQ(got, k.skus);
    }
}

// The CSV writes the listed HTML field on one line and leaves other long
// text out.
inline void csvFlattensTheDescription(CatalogWorld& w)
{
    bk::data::registerClasses(); // the writer wraps the export cursor in a business object
    catalogue(w);
    auto p = products(w);
    p->setCExportFields(QStringLiteral("sku,description,keywords"));
    p->setCExportFilter(QStringLiteral("pk = 1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("products.csv"));
    ASSERT_TRUE(p->export_(QStringLiteral("csv"), path)) << p->cErrorText().toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), "PK,SKU,DESCRIPTION\r\n1,MUG,<p>Big</p><p>box</p>\r\n1,MUG,<p>Big</p><p>box</p>\r\n");
    EXPECT_FALSE(exported(*p)) << "the export cursor goes after writing";
}

// ---------------------------------------------------------------- the list

using Grid = Owned<bkwProductGridCursorAdapter>;

// The list's columns in order, url at 150 whatever the table holds.
inline void gridColumnsAndUrlWidth(CatalogWorld& w)
{
    const std::string longUrl = "/" + std::string(199, 'u');
    plant(w, {{1, "LONG", {{"url", bk::Value(longUrl)}, {"name", bk::Value("Long")}}},
              {2, "SHORT", {{"url", bk::Value("/s")}, {"name", bk::Value("Short")}}}});
    auto g = w.make<bkwProductGridCursorAdapter>();
    ASSERT_EQ(g->query(), 2) << g->cErrorText().toStdString();
    const bk::CursorPtr c = g->cursor();
    ASSERT_TRUE(c);
    QStringList names;
    for (const bk::Field& f : c->schema().fields()) names << QString::fromStdString(f.name).toLower();
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("pk,pospk,productnumber,webpkc,active,isdropship,sku,upc,"
                                                           "quantity,oem,name,categorycount,imagecount,"
                                                           "descriptionempty,url"));
    const bk::Field& url = c->schema()[std::size_t(c->fieldIndex("url"))];
    EXPECT_EQ(url.type, bk::FieldType::Character);
    EXPECT_EQ(url.width, 150);
    ASSERT_TRUE(g->seek(bk::Value(1), QStringLiteral("pk")));
    EXPECT_EQ(g->getValue(QStringLiteral("url")).text(), longUrl.substr(0, 150));
    ASSERT_TRUE(g->seek(bk::Value(2), QStringLiteral("pk")));
    EXPECT_EQ(g->getValue(QStringLiteral("url")).text(), "/s" + std::string(148, ' '));
    ASSERT_TRUE(g->seek(bk::Value("/S"), QStringLiteral("url"))) << "the tags are built on the list's own cursor";
    EXPECT_EQ(g->getPK(), 2);

    // An edit of the list still reaches the table, in its updatable columns.
    g->replace(QStringLiteral("name"), bk::Value("Short renamed"));
    g->replace(QStringLiteral("url"), bk::Value("/changed"));
    ASSERT_TRUE(g->save()) << g->cErrorText().toStdString();
    EXPECT_EQ(w.stored("select name from product where pk = 2").toString(), "Short renamed");
    EXPECT_EQ(w.stored("select url from product where pk = 2").toString(), "/s");

    auto empty = w.make<bkwProductGridCursorAdapter>();
    empty->setCWhere(QStringLiteral("pk = 0"));
    ASSERT_EQ(empty->query(), 0);
    EXPECT_EQ(empty->cursor()->schema()[std::size_t(empty->cursor()->fieldIndex("url"))].width, 150);
}

// The product table's selection: members with lAllProducts, the category
// filter on the product's own links.
inline void gridFilters(CatalogWorld& w)
{
    catalogue(w);
    plant(w, {{6, "TEE-M", {{"fkFamily", bk::Value(3)}, {"alwaysSyncAsProduct", bk::Value(true)}}}});
    auto g = w.make<bkwProductGridCursorAdapter>();
    const auto listed = [&] {
        std::set<std::string> out;
        for (g->goTop(); !g->eof(); g->skip(1)) out.insert(bk::rtrim(g->getValue(QStringLiteral("sku")).toString()));
        return out;
    };
    ASSERT_GE(g->query(), 0) << g->cErrorText().toStdString();
    EXPECT_EQ(listed(), (std::set<std::string>{"MUG", "PLATE", "CUP", "TEE-M"}));
    g->setProperty("lAllProducts", true);
    EXPECT_EQ(listed(), (std::set<std::string>{"MUG", "PLATE", "CUP", "TEE-M"})) << "the open list stays until the next query";
    g->query();
    EXPECT_EQ(listed(), (std::set<std::string>{"MUG", "PLATE", "TEE-S", "CUP", "TEE-M"}));
    g->setProperty("nFKCategory", qint64(11));
    g->query();
    EXPECT_EQ(listed(), (std::set<std::string>{"MUG"})) << "the family's link to Men:Shirts selects no member";
    g->setProperty("nFKCategory", qint64(10));
    g->query();
    EXPECT_EQ(listed(), (std::set<std::string>{"MUG", "TEE-S"}));
}

} // namespace productexporttest
