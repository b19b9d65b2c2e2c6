#include "Cursor.h"
#include "Schema.h"
#include "bkwBackOfficeCursorAdapter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A product reader over three rows: a right-aligned numeric key, the same
// digits without the blanks, and a row without a key.
class ProductReader : public bkwBackOfficeCursorAdapter {
public:
    ProductReader() { m_alias = QStringLiteral("posproduct"); }
    int query() override
    {
        auto c = bk::Cursor::create(bk::Schema::parse("posPK C(38), name C(40)"), alias().toStdString());
        c->append({bk::Value("  123"), bk::Value("right-aligned")});
        c->append({bk::Value("123"), bk::Value("plain")});
        c->append({bk::Value(""), bk::Value("no key")});
        c->addTag("posPK", "posPK");
        openCursor(c);
        return int(c->reccount());
    }
};

class ImportingReader : public ProductReader {
public:
    ImportingReader() { m_name = QStringLiteral("qbImportProduct"); }
};

} // namespace

// Leading blanks are part of a key, trailing ones are not; an empty key
// finds nothing, not even the row without one.
TEST(BackOfficeReader, KeysSeekWholeByTheKeyRules)
{
    ProductReader reader;
    ASSERT_TRUE(reader.init());
    ASSERT_EQ(reader.query(), 3);
    const struct {
        const char* key;
        const char* found;  // null: nothing
    } cases[] = {
        {"  123", "right-aligned"}, {"  123      ", "right-aligned"}, {"123", "plain"},
        {"12", nullptr},            {" 123", nullptr},               {"", nullptr},
        {"   ", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const bool found = reader.seek(bk::Value(c.key), QStringLiteral("posPK"));
        EXPECT_EQ(found, c.found != nullptr);
        if (c.found) EXPECT_EQ(reader.getValue(QStringLiteral("name")).text(), std::string(c.found) + std::string(40 - strlen(c.found), ' '));
        else EXPECT_TRUE(reader.eof());
    }
}

TEST(BackOfficeReader, EveryWriteIsRefused)
{
    ProductReader reader;
    ASSERT_TRUE(reader.init());
    reader.query();
    reader.goTop();
    EXPECT_FALSE(reader.replace(QStringLiteral("name"), bk::Value("changed")));
    EXPECT_TRUE(reader.cErrorText().contains(QLatin1String("read-only")));
    EXPECT_FALSE(reader.appendBlank());
    EXPECT_FALSE(reader.new_());
    EXPECT_FALSE(reader.insert(reader.getRecord()));
    EXPECT_FALSE(reader.setRecord(reader.getRecord()));
    EXPECT_FALSE(reader.delete_());
    EXPECT_EQ(reader.reccount(), 3);
    ASSERT_TRUE(reader.seek(bk::Value("  123"), QStringLiteral("posPK")));
    EXPECT_EQ(reader.getValue(QStringLiteral("name")).text().substr(0, 13), "right-aligned");
}

TEST(BackOfficeReader, NoReaderIsNamedImport)
{
    ImportingReader reader;
    EXPECT_FALSE(reader.init());
    EXPECT_FALSE(bkwBackOfficeCursorAdapter::isReaderName(QStringLiteral("wxIMPORTProducts")));
    EXPECT_TRUE(bkwBackOfficeCursorAdapter::isReaderName(QStringLiteral("boqb_Product")));
}
