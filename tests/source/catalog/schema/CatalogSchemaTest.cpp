/*
 * Checks the declared catalogue structure without opening a catalogue database. The tests take
 * definitions from CatalogSchema, whole through declaration(), by name through table(), or apart
 * through audit(), and compare them with lists written out here. The lists fix table order, the
 * widths that known values need, field types, seed rows and the exact SQL Server statements. The
 * audit layout is not among the catalogue's tables, so it is fetched separately, and it alone is
 * written to disk, as a free table in a temporary directory. An ASSERT stands where later lines
 * index or dereference what was found.
 */
#include "CatalogSchema.h"

#include "Names.h"
#include "FreeTable.h"
#include "ServerSchema.h"
#include "VersionCompare.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace bk;
using bk::catalog::CatalogSchema;

namespace {

// Finds a field by table and name, ignoring the letter case of the field name. An unknown table
// and an unknown field both give null, so callers assert on the result before reading it. The
// pointer leads into the definition that CatalogSchema::table() hands out, not into a copy made
// here.
const Field* field(const char* table, const char* name)
{
    const TableDef* t = CatalogSchema::table(table);
    if (!t) return nullptr;
    for (const Field& f : t->fields)
        if (iequals(f.name, name)) return &f;
    return nullptr;
}

} // namespace

TEST(CatalogSchema, DeclaresEveryTableOnceUnderItsOwnName)
{
    const DatabaseDef d = CatalogSchema::declaration();
    EXPECT_EQ(d.version, CatalogSchema::version());
    // The result must be exactly 1, meaning newer than "0.0", so a declaration whose version is
    // still zero fails here.
    EXPECT_EQ(compareVersions(d.version, "0.0"), 1);
    // Both order and spelling count, since the names are compared by position and with their
    // letter case. A new table has to be entered here at the place where it is declared. Position
    // 11 is product, which the start-up test also reaches by that index in its own declaration.
    const std::vector<std::string> names{
        "benchmark", "cacheLink", "PRICELIST", "PRICELISTPRICE", "salesrep", "status", "control", "fieldDefault",
        "systemlog", "CUSTOMER", "coupon", "product", "category2", "CatLink", "CATEGORYCACHEMAP", "collectionType",
        "collProdLink", "productRelated", "category", "SUBCATEGORY", "SubcatLink", "family", "familiesPrompted",
        "CustomField", "FACET", "FACETVALUE", "facetValueLink", "landingPage", "FACETVALID", "cfname", "cftext",
        "CFLINK", "INVOICE", "invoiceDetail", "invoiceDropShip", "photo", "OEM", "textTemplate", "GROUP", "redirect"};
    // Stops the test on a different count, because the loop below indexes d.tables up to
    // names.size().
    ASSERT_EQ(d.tables.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(d.tables[i].name, names[i]);

    for (const TableDef& t : d.tables) {
        SCOPED_TRACE(t.name);
        // Both sets start empty for each table and hold upper-case names, so "Name" and "NAME"
        // count as the same field. The field set is complete before the tags are looked at,
        // because the tag check searches it.
        std::set<std::string> fields, tags;
        for (const Field& f : t.fields) {
            EXPECT_TRUE(fields.insert(upper(f.name)).second) << "field twice: " << f.name;
            // The key column is added when the table is made: the SQL Server statements below
            // begin with [pk] although the declared fields never name it. Declaring it as a field
            // as well would give the table that column twice.
            EXPECT_FALSE(iequals(f.name, "pk")) << "pk is every table's own";
            if (f.type == FieldType::Character) {
                EXPECT_LE(f.width, 254) << f.name;
            }
        }
        for (const TagDef& tag : t.tags) {
            // Tag names need to be unique only within their table, since index names carry the
            // table name too, as in ix_group_pk and ix_invoice_pk.
            EXPECT_TRUE(tags.insert(upper(tag.name)).second) << "tag twice: " << tag.name;
            // A tag's key is one column, quoted, in the file's case-blind
            // order or its plain one; computed keys are the classes'.
            std::string key = tag.expr;
            // Takes the 15 characters of the suffix off, so that "name" COLLATE NOCASE becomes
            // "name" with its quotes kept. The size test comes first and leaves a key that is
            // nothing but the suffix as it is, instead of cutting it to an empty string.
            if (const std::string noCase = " COLLATE NOCASE"; key.size() > noCase.size() && key.ends_with(noCase))
                key.resize(key.size() - noCase.size());
            const auto columns = ServerSchema::indexColumns(key);
            // Exactly one column is needed before columns[0] may be read. A failure here ends the
            // whole test, so the tables after this one are not checked in that run.
            ASSERT_EQ(columns.size(), 1u) << tag.expr;
            // Building the key again from the column name shows that nothing else surrounds it. A
            // key such as upper("name") may also yield one column, but it differs from the rebuilt
            // text and fails.
            EXPECT_EQ(key, "\"" + columns[0] + "\"");
            // pk is accepted by name because it is missing from the declared fields and therefore
            // from the set.
            EXPECT_TRUE(iequals(columns[0], "pk") || fields.count(upper(columns[0]))) << tag.expr;
        }
    }
}

// The values other parts of the program write into the fields whose widths
// the catalogue chose.
struct FitCase {
    const char* table;
    const char* field;
    // The length of this text is the smallest width the field may have.
    const char* value;
};
// A field may appear more than once, with a different value each time, and each row is checked by
// itself. When a new or longer value is going to be written into one of these fields, adding it
// here shows whether the declared width still holds it.
const FitCase kFitCases[] = {
    {"product", "inventoryThresholdType", "Percentage"},
    {"product", "availability", "available"},
    {"product", "availability", "preorder"},
    {"product", "condition", "Refurbished"},
    {"product", "type", "physical"},
    {"product", "containerCode", "envelope"},
    {"product", "googleStock", "out of stock"},
    {"product", "googleGender", "Unisex"},
    {"product", "googleAgeGroup", "Adult"},
    {"product", "unitOfMeasure", "each"},
    {"product", "ASIN", "B00EXAMPLE"},
    {"family", "availability", "disabled"},
    {"family", "condition", "Refurbished"},
    {"family", "googleAttribute1", "Color"},
    {"family", "containerCode", "Self"},
    {"family", "type", "digital"},
    {"INVOICE", "channelName", "Square"},
    {"INVOICE", "paymentMethod", "Cash"},
    {"INVOICE", "status", "Awaiting Fulfillment"},
    {"invoiceDropShip", "status", "Order submit failed"},
    {"invoiceDropShip", "status", "Queued for upload"},
    {"redirect", "type", "category"},
    {"coupon", "type", "percentage_discount"},
    {"CatLink", "parent", "PRODUCT"},
    {"CFLINK", "parent", "FAMILY"},
    {"photo", "parent", "ARCHIVE"},
    {"CUSTOMER", "priceList", "Price Level 12"},
    {"CUSTOMER", "postalCode", "12345-6789"},
    {"audit", "action", "SAVEQTY"},
};

TEST(CatalogSchema, ChosenWidthsHoldTheValuesWrittenIntoThem)
{
    for (const FitCase& c : kFitCases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        // Lives until the end of the loop's turn, because f may point into its fields.
        const TableDef audit = CatalogSchema::audit();
        // The audit table cannot be found through field(), so its rows start with null and are
        // looked up in the audit layout by the loop below. Once f is set, the loop changes nothing
        // more.
        const Field* f = iequals(c.table, "audit") ? nullptr : field(c.table, c.field);
        for (const Field& a : audit.fields)
            if (!f && iequals(a.name, c.field)) f = &a;
        ASSERT_NE(f, nullptr);
        // Width is compared only for Character fields; a field changed to another type stops the
        // test here.
        ASSERT_EQ(f->type, FieldType::Character);
        // For audit.action, "SAVEQTY" needs 7 and the field is C(10), so it fits. The cast keeps
        // the comparison between signed numbers.
        EXPECT_GE(f->width, static_cast<int>(std::string(c.value).size()));
    }
}

// Money is Y, counts I, flags L, wherever the width was ours to choose.
struct TypeCase {
    const char* table;
    const char* field;
    FieldType type;
};
// The type also decides the server column: INVOICE.total is Currency here and money in the
// statement further down, and merchantNotes is Memo here and nvarchar(max) there.
const TypeCase kTypeCases[] = {
    {"product", "price", FieldType::Currency},          {"product", "basePriceMin", FieldType::Currency},
    {"product", "basePriceMax", FieldType::Currency},   {"product", "retailPrice", FieldType::Currency},
    {"product", "shippingCost", FieldType::Currency},   {"product", "sortOrder", FieldType::Integer},
    {"product", "orderQtyMax", FieldType::Integer},     {"product", "featured", FieldType::Logical},
    {"family", "basePriceMin", FieldType::Currency},    {"family", "googleShipping", FieldType::Currency},
    {"family", "course", FieldType::Logical},           {"INVOICE", "total", FieldType::Currency},
    {"INVOICE", "giftCertTendered", FieldType::Currency}, {"INVOICE", "merchantNotes", FieldType::Memo},
    {"category2", "priority", FieldType::Integer},      {"status", "fullName", FieldType::Character},
    {"PRICELISTPRICE", "webFKPriceList", FieldType::Integer},
    {"PRICELISTPRICE", "webFKProduct", FieldType::Integer},
};

TEST(CatalogSchema, FieldsOtherPartsReadHaveTheirTypes)
{
    for (const TypeCase& c : kTypeCases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const Field* f = field(c.table, c.field);
        // A field that was renamed or dropped stops the test here, before its type is read through
        // a null pointer.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, c.type);
    }
}

TEST(CatalogSchema, SeedsTheTwoFixedCollectionTypes)
{
    // A copy that may be changed, since the control rows are taken out of it below.
    DatabaseDef d = CatalogSchema::declaration();
    // The configurable drop-downs' lists are seeded beside them.
    std::vector<std::string> controls;
    // The predicate does two jobs: it notes the first value of each control row and then has that
    // row removed. What is left in d.seeds are the seeds of the other tables.
    std::erase_if(d.seeds, [&](const SeedRow& r) {
        if (r.table == "control") controls.push_back(r.values.at(0).text());
        return r.table == "control";
    });
    EXPECT_EQ(controls, (std::vector<std::string>{"bkwAvailabilityDescriptionComboBox", "bkwCategoryTemplateComboBox",
                                                  "bkwProductTemplateComboBox"}));
    // Counts what remains after the removal, so a seed added for any other table fails here, and
    // the indexes below are certain to exist.
    ASSERT_EQ(d.seeds.size(), 2u);
    EXPECT_EQ(d.seeds[0].table, "collectionType");
    // The keys are part of the declaration, not handed out by the database. The start-up test
    // relies on 1 and 2 being taken when it expects the next collection type to get 3.
    EXPECT_EQ(d.seeds[0].pk, 1);
    EXPECT_EQ(d.seeds[0].values.at(0).text(), "Global");
    EXPECT_EQ(d.seeds[1].pk, 2);
    EXPECT_EQ(d.seeds[1].values.at(0).text(), "Member");
}

TEST(CatalogSchema, AuditLayoutMakesTheNativeFreeTable)
{
    // mkdtemp writes the directory's real name over the six X characters, so this has to be a
    // writable array and not a pointer to a literal.
    char tmpl[] = "/tmp/wexmora-audit-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/audit.wxdb";
    FreeTable::create(path, Schema(CatalogSchema::audit().fields));
    {
        // The table and its rows live in this inner block, so both are gone before the directory
        // is removed.
        auto t = FreeTable::open(path);
        // The values follow the field order of the audit layout: table, fkTable, timestamp,
        // changes, user, action, callStack. The user text is 45 characters long on purpose, 5 more
        // than its field holds.
        t->append({Value("PRODUCT"), Value(7), Value(DateTime::fromParts(2026, 12, 20, 9, 17, 40)), Value(""),
                   Value(std::string(45, 'u')), Value("SAVEQTY"), Value("")});
        auto rows = t->read();
        ASSERT_EQ(rows->reccount(), 1);
        rows->goTop();
        EXPECT_EQ(rows->get("user").toString(), std::string(40, 'u')) << "the user text is cut to 40";
        // Character fields come back padded to their width: 7 letters and 3 spaces for C(10).
        EXPECT_EQ(rows->get("action").toString(), "SAVEQTY   ");
    }
    std::filesystem::remove_all(tmpl);
}

TEST(CatalogSchema, AuditTableIsDeclaredApart)
{
    const TableDef a = CatalogSchema::audit();
    EXPECT_EQ(a.name, "audit");
    // One string fixes names, order, types and widths together. The order matters to code that
    // appends by position, as the test above does.
    EXPECT_EQ(Schema(a.fields).fieldList(), "TABLE C(30),FKTABLE I,TIMESTAMP T,CHANGES M,USER C(40),ACTION C(10),CALLSTACK M");
    ASSERT_EQ(a.tags.size(), 3u);
    EXPECT_EQ(a.tags[0].expr, "\"table\"") << "a column: the catalogue's upper() is the expression language's, which no index may use";
    EXPECT_EQ(CatalogSchema::table("audit"), nullptr) << "made by the audit writer, not by the structure update";
}

// The server statements of three tables as SQL Server gets them: reserved
// words as plain columns, the widths and the tags on columns.
struct DdlCase {
    const char* table;
    // The table's statement comes first, then one for each tag in the order of declaration.
    std::vector<std::string> statements;
};

TEST(CatalogSchema, SqlServerStatementsOfGroupInvoiceAndTextTemplate)
{
    // Table and column names appear in lower case and in brackets, which lets GROUP serve as a
    // table name. An index is named after its tag, not its column: the tag in ix_invoice_invoiceno
    // indexes [invoicenumber].
    const std::vector<DdlCase> cases{
        {"GROUP",
         {
             "CREATE TABLE [group] ([pk] int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
             "[name] nvarchar(100) NULL DEFAULT '')",
             "CREATE INDEX ix_group_pk ON [group] ([pk])",
         }},
        {"INVOICE",
         {
             "CREATE TABLE [invoice] ([pk] int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
             "[invoicenumber] int NULL DEFAULT 0, [webpkc] nvarchar(36) NULL DEFAULT '', "
             "[bonumbersuffix] nvarchar(4) NULL DEFAULT '', [receiptnumber] nvarchar(35) NULL DEFAULT '', "
             "[webfkcustomer] int NULL DEFAULT 0, [synced] bit NULL DEFAULT 0, [syncerror] bit NULL DEFAULT 0, "
             "[firstsave] datetime2(0) NULL DEFAULT NULL, [lastsave] datetime2(0) NULL DEFAULT NULL, "
             "[lastsync] datetime2(0) NULL DEFAULT NULL, [lastsyncxml] nvarchar(max) NULL DEFAULT '', "
             "[xml] nvarchar(max) NULL DEFAULT '', [anonymousbuyer] bit NULL DEFAULT 0, "
             "[authorizationby] nvarchar(30) NULL DEFAULT '', [authorizationdate] datetime2(0) NULL DEFAULT NULL, "
             "[authorized] bit NULL DEFAULT 0, [backupshipratesdisplayed] bit NULL DEFAULT 0, "
             "[billtocity] nvarchar(50) NULL DEFAULT '', [billtocompany] nvarchar(50) NULL DEFAULT '', "
             "[billtocountry] nvarchar(20) NULL DEFAULT '', [billtodistrict] nvarchar(20) NULL DEFAULT '', "
             "[billtophone] nvarchar(30) NULL DEFAULT '', [billtopostalcode] nvarchar(10) NULL DEFAULT '', "
             "[billtostate] nvarchar(20) NULL DEFAULT '', [billtostreet] nvarchar(50) NULL DEFAULT '', "
             "[billtostreet2] nvarchar(50) NULL DEFAULT '', [channelname] nvarchar(50) NULL DEFAULT '', "
             "[company] nvarchar(50) NULL DEFAULT '', [email] nvarchar(50) NULL DEFAULT '', "
             "[enterdate] datetime2(0) NULL DEFAULT NULL, [firstname] nvarchar(50) NULL DEFAULT '', "
             "[credit] money NULL DEFAULT 0, [creditcardholdername] nvarchar(50) NULL DEFAULT '', "
             "[giftcerttendered] money NULL DEFAULT 0, [haspreorder] bit NULL DEFAULT 0, "
             "[lastname] nvarchar(50) NULL DEFAULT '', [merchantnotes] nvarchar(max) NULL DEFAULT '', "
             "[paymentmethod] nvarchar(50) NULL DEFAULT '', [phone] nvarchar(30) NULL DEFAULT '', "
             "[recipient] nvarchar(100) NULL DEFAULT '', [shipmethoddescription] nvarchar(100) NULL DEFAULT '', "
             "[shipping] money NULL DEFAULT 0, [shiptocity] nvarchar(50) NULL DEFAULT '', "
             "[shiptocompany] nvarchar(50) NULL DEFAULT '', [shiptocountry] nvarchar(20) NULL DEFAULT '', "
             "[shiptophone] nvarchar(30) NULL DEFAULT '', [shiptopostalcode] nvarchar(10) NULL DEFAULT '', "
             "[shiptostate] nvarchar(20) NULL DEFAULT '', [shiptostreet] nvarchar(50) NULL DEFAULT '', "
             "[shiptostreet2] nvarchar(50) NULL DEFAULT '', [status] nvarchar(50) NULL DEFAULT '', "
             "[subtotal] money NULL DEFAULT 0, [tax] money NULL DEFAULT 0, [taxzone] nvarchar(100) NULL DEFAULT '', "
             "[total] money NULL DEFAULT 0, [tracking] nvarchar(100) NULL DEFAULT '')",
             "CREATE INDEX ix_invoice_pk ON [invoice] ([pk])",
             "CREATE INDEX ix_invoice_invoiceno ON [invoice] ([invoicenumber])",
             "CREATE INDEX ix_invoice_receiptno ON [invoice] ([receiptnumber])",
             "CREATE INDEX ix_invoice_enterdate ON [invoice] ([enterdate])",
             "CREATE INDEX ix_invoice_synced ON [invoice] ([synced])",
             "CREATE INDEX ix_invoice_syncerror ON [invoice] ([syncerror])",
         }},
        {"textTemplate",
         {
             "CREATE TABLE [texttemplate] ([pk] int IDENTITY(1,1) NOT NULL PRIMARY KEY, [fkoem] int NULL DEFAULT 0, "
             "[firstsave] datetime2(0) NULL DEFAULT NULL, [lastsave] datetime2(0) NULL DEFAULT NULL, "
             "[active] bit NULL DEFAULT 0, [autostart] bit NULL DEFAULT 0, [autostartdate] date NULL DEFAULT NULL, "
             "[autoexpire] bit NULL DEFAULT 0, [autoexpiredate] date NULL DEFAULT NULL, "
             "[name] nvarchar(40) NULL DEFAULT '', [oem] nvarchar(50) NULL DEFAULT '', "
             "[pastecontent] bit NULL DEFAULT 0, [text] nvarchar(max) NULL DEFAULT '')",
             "CREATE INDEX ix_texttemplate_pk ON [texttemplate] ([pk])",
             "CREATE INDEX ix_texttemplate_name ON [texttemplate] ([name])",
         }},
    };
    // Only the dialect is given and no connection, as the statements are just built as text here.
    const ServerSchema ms(SqlDialect(SqlDialect::Kind::SqlServer));
    for (const DdlCase& c : cases) {
        SCOPED_TRACE(c.table);
        const TableDef* t = CatalogSchema::table(c.table);
        ASSERT_NE(t, nullptr);
        // Puts the statements together in the order the expected lists use. INVOICE has six tags
        // and so gives seven statements.
        std::vector<std::string> made{ms.createTable(t->name, t->fields)};
        for (const TagDef& tag : t->tags) made.push_back(ms.createIndex(t->name, tag));
        EXPECT_EQ(made, c.statements);
    }
}
