// Text templates: the merge of links into a record's texts, the re-save of
// the records that use a saved template, the duplicate check.

#include "../base/NativeCatalog.h"
#include "../customfields/CustomFieldCases.h"
#include "bkwTextTemplateCursorAdapter.h"
#include "registerClasses.h"

namespace templatestest {
namespace {

using namespace catalogtest;
using customfieldstest::TraceCatcher;
using bk::Value;

class TextTemplates : public CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        bk::core::registerClasses();
    }
    void plant(int64_t pk, const char* name, const char* text, bool active = true)
    {
        insertRow("texttemplate", {"pk", "name", "text", "active", "fkoem"},
                  {Value(pk), Value(name), Value(text), Value(active), Value(int64_t(0))});
    }
    // A product or family row with its texts, and what a save should make
    // of it.
    struct Holder {
        const char* table;
        int64_t pk;
        const char* description;
        const char* warranty;
        bool user;              // re-saved for the saved template's link
        int64_t family = 0;     // a product of that family
        bool mayHoldOld = false; // answered for a rename's old link
    };
    void insert(const Holder& r)
    {
        std::vector<std::string> columns{"pk", "sku", "description", "warranty"};
        std::vector<Value> values{Value(r.pk), Value("S" + std::to_string(r.pk)), Value(r.description), Value(r.warranty)};
        if (r.family) {
            columns.push_back("fkFamily");
            values.push_back(Value(r.family));
        }
        insertRow(r.table, columns, values);
    }
    // The description merged as the web push does it.
    std::string merged(bkwTextTemplateCursorAdapter& t, const std::string& description, const QString& fields = {})
    {
        auto record = bk::Record::make();
        record->set("description", Value(description));
        record->set("warranty", Value("@templateShip@"));
        t.merge(record, fields);
        return record->get("description").toString();
    }
};

TEST_F(TextTemplates, MergeCases)
{
    plant(1, "Ship", "<p>Free shipping</p>");
    plant(2, "Off", "never shown", false);
    plant(3, "Outer", "[@templateShip@]");
    plant(4, "Shipping", "long name");
    plant(5, "Tom & Jerry", "cartoon");
    auto t = make<bkwTextTemplateCursorAdapter>();
    const struct {
        const char* description;
        const char* expected;
    } cases[] = {
        {"Before @templateShip@ after", "Before <p>Free shipping</p> after"},
        {"Before @templateOff@ after", "Before  after"},
        {"@templateShip@ and @templateShip@", "<p>Free shipping</p> and <p>Free shipping</p>"},
        {"x @templateOuter@ y", "x [<p>Free shipping</p>] y"},
        {"a @templateShip b", "a @templateShip b"},
        {"a @template@ b @templateShip@", "a @template@ b @templateShip@"},
        {"a @templateShi@ b", "a  b"},
        {"a @templateship@ b", "a  b"},
        {"a @templateNobody@ b", "a  b"},
        {"a @templateTom &amp; Jerry@ b", "a cartoon b"},
        {"no links", "no links"},
    };
    for (const auto& c : cases) EXPECT_EQ(merged(*t, c.description), c.expected) << c.description;

    auto record = bk::Record::make();
    record->set("description", Value("@templateShip@"));
    record->set("warranty", Value("@templateShip@"));
    t->merge(record, QString());
    EXPECT_EQ(record->get("warranty").toString(), "@templateShip@") << "an empty list merges the description only";
    t->merge(record, QStringLiteral(" description , warranty"));
    EXPECT_EQ(record->get("warranty").toString(), "<p>Free shipping</p>");

    // The template as stored now, not as the cursor read it.
    store().exec("update texttemplate set text = 'v2' where pk = 1");
    EXPECT_EQ(merged(*t, "@templateShip@"), "v2");
    EXPECT_EQ(t->getTemplate(QStringLiteral("Off")).toStdString(), "never shown") << "the active flag plays no part";
    EXPECT_EQ(t->getTemplate(QStringLiteral("Nobody")).toStdString(), "");
    EXPECT_EQ(t->getTemplate(QStringLiteral("Shipp")).toStdString(), "") << "only the whole name";
    EXPECT_EQ(t->getTemplate(QStringLiteral("Shipping")).toStdString(), "long name");
}

TEST_F(TextTemplates, CycleStopsWithOneTraceLine)
{
    plant(1, "A", "a(@templateB@)");
    plant(2, "B", "b(@templateA@)");
    auto t = make<bkwTextTemplateCursorAdapter>();
    TraceCatcher traces;
    datatest::ServicesScope services(&traces);
    const std::string out = merged(*t, "@templateA@");
    EXPECT_NE(out.find("@templateA@"), std::string::npos) << "the remaining link stays";
    const QStringList stops = traces.lines.filter(QStringLiteral("rounds"));
    ASSERT_EQ(stops.size(), 1);
    EXPECT_TRUE(stops.first().contains(QStringLiteral("description")));
    EXPECT_TRUE(traces.lines.contains(QStringLiteral("Merging text templates")));
}

TEST_F(TextTemplates, SaveResavesExactlyTheUsers)
{
    plant(1, "Ship", "<p>Free shipping</p>");
    const Holder rows[] = {
        {"product", 1, "x @templateShip@ y", "", true},
        {"product", 2, "", "@templateShip@", true},
        {"product", 3, "x @templateSHIP@ y", "", false},
        {"product", 4, "@templateShipping@", "", false},
        // A member's texts travel with its family, which is re-saved when it
        // holds the link: the product table's default rows are searched.
        {"product", 5, "member @templateShip@", "", false, 1},
        {"family", 1, "@templateShip@", "", true},
        {"family", 2, "plain", "", false},
    };
    for (const auto& r : rows) insert(r);
    auto t = make<bkwTextTemplateCursorAdapter>();
    TraceCatcher traces;
    datatest::ServicesScope services(&traces);
    clock = at(18, 0, 0);
    ASSERT_TRUE(t->seek(Value(int64_t(1)), QStringLiteral("PK")));
    t->replace(QStringLiteral("active"), Value(false));
    ASSERT_TRUE(t->save());
    for (const auto& r : rows)
        EXPECT_EQ(storedTime(std::string("select lastSave from ") + r.table + " where pk = " + std::to_string(r.pk)) ==
                      at(18, 0, 0),
                  r.user)
            << r.table << " " << r.pk;
    EXPECT_TRUE(traces.lines.contains(QStringLiteral("Saving product records with template: Ship")));
    EXPECT_TRUE(traces.lines.contains(QStringLiteral("family records saved.")));

    // A text that took the link after the first save is found at the next.
    store().exec("update family set description = 'now @templateShip@' where pk = 2");
    clock = at(19, 0, 0);
    ASSERT_TRUE(t->save());
    EXPECT_EQ(storedTime("select lastSave from family where pk = 2"), at(19, 0, 0));
    EXPECT_EQ(storedTime("select lastSave from product where pk = 3"), bk::DateTime{});
}

// A rename's save also finds, in the same pass, the rows that may hold the
// old link: every row of the table whose texts the store's like matches,
// before the adapter's own conditions; the users it re-saves are the same.
TEST_F(TextTemplates, SaveThatAlsoLooksForAnOldLinkAnswersItsRowsOnce)
{
    plant(1, "Ship", "<p>Free shipping</p>");
    const Holder rows[] = {
        {"product", 1, "x @templateShip@ y", "", true},
        {"product", 2, "@templateOld@", "", false, 0, true},
        {"product", 3, "@templateShip@", "w @templateOld@", true, 0, true},
        {"product", 4, "@templateOLD@ another case", "", false, 0, true},
        {"product", 5, "@templateOlden@", "", false},
        {"product", 6, "member @templateOld@ @templateShip@", "", false, 1, true},
        {"family", 1, "", "@templateOld@", false, 0, true},
        {"family", 2, "@templateShip@", "", true},
    };
    for (const auto& r : rows) insert(r);
    auto t = make<bkwTextTemplateCursorAdapter>();
    clock = at(18, 0, 0);
    ASSERT_TRUE(t->seek(Value(int64_t(1)), QStringLiteral("PK")));
    const QString old = QStringLiteral("@templateOld@");
    t->alsoFindHolders(old);
    t->replace(QStringLiteral("active"), Value(false));
    ASSERT_TRUE(t->save());
    for (const char* table : {"product", "family"}) {
        SCOPED_TRACE(table);
        std::vector<int64_t> expected;
        for (const auto& r : rows)
            if (std::string(r.table) == table && r.mayHoldOld) expected.push_back(r.pk);
        EXPECT_EQ(t->takeHolderKeys(QString::fromLatin1(table), old), expected);
        EXPECT_FALSE(t->takeHolderKeys(QString::fromLatin1(table), old)) << "answered once";
    }
    for (const auto& r : rows)
        EXPECT_EQ(storedTime(std::string("select lastSave from ") + r.table + " where pk = " + std::to_string(r.pk)) ==
                      at(18, 0, 0),
                  r.user)
            << r.table << " " << r.pk;

    // The next save looks for its own link only, and answers nothing.
    clock = at(19, 0, 0);
    ASSERT_TRUE(t->save());
    EXPECT_FALSE(t->takeHolderKeys(QStringLiteral("product"), old));
    EXPECT_EQ(storedTime("select lastSave from product where pk = 3"), at(19, 0, 0));
    EXPECT_NE(storedTime("select lastSave from product where pk = 2"), at(19, 0, 0));
}

// A name with characters the like reads as wildcards is looked for by the
// like itself: its rows are those the like matches, as for any other name.
TEST_F(TextTemplates, OldLinkWithAWildcardAnswersTheRowsTheLikeMatches)
{
    plant(1, "Ship", "<p>Free shipping</p>");
    const Holder rows[] = {
        {"product", 1, "@templateOld_1@", "", false, 0, true},
        {"product", 2, "@templateOldX1@", "", false, 0, true},
        {"product", 3, "", "@templateold_1@", false, 0, true},
        {"product", 4, "@templateOld1@", "", false},
        {"product", 5, "@templateShip@", "", true},
    };
    for (const auto& r : rows) insert(r);
    auto t = make<bkwTextTemplateCursorAdapter>();
    ASSERT_TRUE(t->seek(Value(int64_t(1)), QStringLiteral("PK")));
    const QString old = QStringLiteral("@templateOld_1@");
    t->alsoFindHolders(old);
    ASSERT_TRUE(t->save());
    EXPECT_EQ(t->takeHolderKeys(QStringLiteral("product"), old), (std::vector<int64_t>{1, 2, 3}));
}

// A link is found and rewritten in a stored text exactly as in the QString
// the text reads as: the same answer and the same bytes written, for texts
// of every kind of UTF-8, malformed ones too, and links of any characters.
TEST(TemplateLink, FindsAndRewritesAsTheTextReadIntoAQStringWould)
{
    using Link = bkwTextTemplateCursorAdapter::Link;
    const auto bytes = [](const char* s, std::size_t n) { return Value(std::string(s, n)); };
    const std::vector<Value> texts = {
        Value("x @templateGun@ y"),
        Value("@templateGun@@templateGun@ and @templateGun@"),
        Value("@templateGun Care@ @templategun@ @templateGunsmith@"),
        Value("no link"),
        Value(""),
        Value(),
        Value(int64_t(7)),
        Value("caf\xC3\xA9 @templateCaf\xC3\xA9@ \xF0\x9F\x94\xA7 @templateGun@"),
        Value("@templatex@templatex@templatex@"),
        // A byte-order mark in front is dropped by the reading; elsewhere kept.
        Value("\xEF\xBB\xBF@templateGun@"),
        Value("a\xEF\xBB\xBF@templateGun@"),
        // Malformed: a stray continuation, an overlong form, a surrogate, a
        // cut sequence, a lead byte that no UTF-8 has, a sequence cut by
        // ASCII, and the same at the end.
        Value("\x80@templateGun@"),
        Value("\xC0\x80@templateGun@"),
        Value("\xED\xA0\x80@templateGun@"),
        Value("@templateGun@\xE2\x82"),
        Value("\xF5\x80\x80\x80 @templateGun@"),
        Value("\xE2@templateGun@"),
        Value("@templateCaf\xC3@ @templateCaf\xEF\xBF\xBD@"),
        bytes("a\0@templateGun@", 15),
        // What a lone surrogate of a link would come to as bytes.
        Value("@template\xEF\xBF\xBD@ @template?@"),
    };
    const QString lone = QStringLiteral("@template") + QChar(0xD800) + QStringLiteral("@");
    const std::vector<QString> links = {QStringLiteral("@templateGun@"), QStringLiteral("@templateCaf\u00E9@"),
                                        QStringLiteral("@templatex@templatex@"), QStringLiteral("@templateCaf\uFFFD@"),
                                        lone};
    const QString newLink = QStringLiteral("@templateN\u00FC@");
    const Link to(newLink);
    const auto readAs = [](const Value& v) { return v.isNull() ? QString() : QString::fromStdString(v.toString()); };
    for (const QString& link : links)
        for (const Value& text : texts) {
            SCOPED_TRACE(link.toStdString() + " in " + (text.isText() ? text.text() : text.toString()));
            const QString read = readAs(text);
            const Link from(link);
            EXPECT_EQ(from.heldBy(text), read.contains(link));
            const std::optional<std::string> expected =
                read.contains(link) ? std::optional(QString(read).replace(link, newLink).toStdString()) : std::nullopt;
            EXPECT_EQ(from.rewritten(text, to), expected);
        }
}

TEST_F(TextTemplates, IsDupe)
{
    plant(1, "Ship", "");
    plant(2, "Care", "");
    auto t = make<bkwTextTemplateCursorAdapter>();
    EXPECT_TRUE(t->isDupe(QStringLiteral("SHIP"), 2));
    EXPECT_FALSE(t->isDupe(QStringLiteral("ship"), 1)) << "only the row being edited";
    EXPECT_FALSE(t->isDupe(QStringLiteral("Returns"), 0));
}

} // namespace
} // namespace templatestest
