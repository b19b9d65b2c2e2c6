// The product table's export cursor: the product rows as last queried,
// joined to their family, brand and category links, one row per link.

#include "bkwProductCursorAdapter.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Cursor.h"
#include "DataSession.h"
#include "Expr.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkRuntimeError.h"
#include "StoredRows.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace bk;

namespace {

constexpr const char* kExportAlias = "bkProduct_export";
constexpr int kCategoryNameWidth = 240;
constexpr int kBrandWidth = 50;

// Names the export computes instead of reading the product column.
const Field kCategoryName{"CATEGORYNAME", FieldType::Character, kCategoryNameWidth};
const Field kBrand{"OEM", FieldType::Character, kBrandWidth};

std::string upperTrim(const Value& v) { return upper(rtrim(v.isText() ? v.text() : v.toString())); }

// The stored rows the export joins to, read once per export.
struct Joined {
    // Category full names by owner kind ("PRODUCT", "FAMILY") and owner key,
    // in the order of the links.
    std::map<std::pair<std::string, int64_t>, std::vector<std::string>> categories;
    std::map<int64_t, std::string> brands;
    std::set<int64_t> families;
};

Joined readJoined(bkCursorAdapter& table)
{
    Joined j;
    std::map<int64_t, std::string> fullNames;
    const CursorPtr cats = catalog::readStored(table, "select pk, fullName from category2");
    for (RecNo r = 1; r <= cats->reccount(); ++r) {
        const Value name = cats->value(r, 1);
        fullNames[cats->value(r, 0).toInt()] = name.isText() ? catalog::alltrim(name.text()) : std::string();
    }
    const CursorPtr links = catalog::readStored(table, "select parent, fkParent, fkCategory from CatLink order by pk");
    for (RecNo r = 1; r <= links->reccount(); ++r) {
        const auto it = fullNames.find(links->value(r, 2).toInt());
        // A link whose category is gone still gives its row, unnamed.
        j.categories[{upperTrim(links->value(r, 0)), links->value(r, 1).toInt()}].push_back(
            it == fullNames.end() ? std::string() : it->second);
    }
    const CursorPtr brands = catalog::readStored(table, "select pk, name from OEM");
    for (RecNo r = 1; r <= brands->reccount(); ++r) {
        const Value name = brands->value(r, 1);
        j.brands[brands->value(r, 0).toInt()] = name.isText() ? name.text() : std::string();
    }
    const CursorPtr families = catalog::readStored(table, "select pk from family");
    for (RecNo r = 1; r <= families->reccount(); ++r) j.families.insert(families->value(r, 0).toInt());
    return j;
}

// One column of the export: a column of the joined row.
struct Column {
    Field field;
    int joined = -1;
};

// The columns a field list names, pk first when it names none; each name
// must be a column of the joined row (bare, as the list never becomes query
// text), else it goes to unknown.
std::vector<Column> exportColumns(const Schema& joined, const QString& list, QStringList& unknown)
{
    std::vector<Column> columns;
    const auto listed = [&](int at) {
        return std::any_of(columns.begin(), columns.end(), [&](const Column& c) { return c.joined == at; });
    };
    for (const QString& part : list.split(QLatin1Char(','))) {
        const std::string name = part.trimmed().toStdString();
        if (name.empty()) continue;
        const int at = name.find('.') == std::string::npos ? joined.indexOf(name) : -1;
        if (at < 0) unknown << part.trimmed();
        else if (!listed(at)) columns.push_back(Column{joined[std::size_t(at)], at});
    }
    const int pk = joined.indexOf("pk");
    if (pk >= 0 && !listed(pk)) columns.insert(columns.begin(), Column{joined[std::size_t(pk)], pk});
    return columns;
}

// A request the export cannot carry out: said to the user and kept in
// cErrorText; no export cursor is made.
QString refuse(QString& errorText, const QString& why)
{
    errorText = why;
    AppServices::current().postMessage(why);
    return QString();
}

} // namespace

QString bkwProductCursorAdapter::getExportCursor()
{
    if (m_cExportFields.trimmed().isEmpty() && m_cExportFilter.trimmed().isEmpty())
        return bkwCursorAdapter::getExportCursor();
    return guard("getExportCursor", [&]() -> QString {
        Cursor& products = requireCursor();
        if (m_cExportFields.trimmed().isEmpty()) m_cExportFields = getFieldListForExport();

        // The joined row: the product's columns, its brand's name in place of
        // its own oem column, and the category name of one link.
        std::vector<Field> joinedFields = products.schema().fields();
        const int productBrand = products.fieldIndex("oem");
        if (productBrand >= 0) joinedFields[std::size_t(productBrand)] = kBrand;
        else joinedFields.push_back(kBrand);
        joinedFields.push_back(kCategoryName);
        const Schema joinedSchema(joinedFields);
        const int brandAt = joinedSchema.indexOf("oem");
        const int categoryAt = joinedSchema.indexOf("categoryname");

        QStringList unknown;
        const std::vector<Column> columns = exportColumns(joinedSchema, m_cExportFields, unknown);
        if (!unknown.isEmpty())
            return refuse(m_cErrorText, QStringLiteral("The export was not made: not a product field: ") +
                                            unknown.join(QStringLiteral(", ")) + QLatin1Char('.'));

        // The filter is an expression over the joined row, evaluated here on
        // either back end; the product alias may qualify its names.
        auto row = std::make_shared<Cursor>(joinedSchema, m_alias.toStdString());
        row->setSession(&workSession());
        row->append();
        std::shared_ptr<const Expr> meets;
        const std::string filter = m_cExportFilter.trimmed().toStdString();
        if (!filter.empty()) {
            try {
                // Typed by the user: the row and the pure functions, nothing else.
                meets = Expr::compileRowCondition(filter, row->schema(), row->alias());
            } catch (const bkRuntimeError& e) {
                return refuse(m_cErrorText,
                              QStringLiteral("The export filter is not valid: ") + QString::fromStdString(e.message()));
            }
        }

        const Joined joined = readJoined(*this);
        std::vector<RecNo> order;
        for (RecNo r = 1; r <= products.reccount(); ++r)
            if (!products.isDeleted(r)) order.push_back(r);
        const int productPK = products.fieldIndex("pk");
        const int family = products.fieldIndex("fkFamily");
        const int brandKey = products.fieldIndex("fkOEM");
        std::stable_sort(order.begin(), order.end(), [&](RecNo a, RecNo b) {
            return products.value(a, productPK).toInt() < products.value(b, productPK).toInt();
        });

        std::vector<Field> outFields;
        for (const Column& c : columns) outFields.push_back(c.field);
        CursorPtr out = Cursor::create(Schema(std::move(outFields)));
        static const std::vector<std::string> kNoLink{std::string()};
        for (RecNo r : order) {
            for (int i = 0; i < int(products.schema().size()); ++i)
                if (i != productBrand) row->setValue(1, i, products.value(r, i));
            const int64_t brand = brandKey < 0 ? 0 : products.value(r, brandKey).toInt();
            const auto b = joined.brands.find(brand);
            row->setValue(1, brandAt, Value(b == joined.brands.end() ? std::string() : b->second));

            const int64_t familyKey = family < 0 ? 0 : products.value(r, family).toInt();
            const bool member = familyKey > 0;
            const std::vector<std::string>* names = &kNoLink;
            if (!member || joined.families.count(familyKey)) {
                const auto it = joined.categories.find(
                    member ? std::pair{std::string("FAMILY"), familyKey}
                           : std::pair{std::string("PRODUCT"), products.value(r, productPK).toInt()});
                if (it != joined.categories.end()) names = &it->second;
            }
            for (const std::string& category : *names) {
                row->setValue(1, categoryAt, Value(category));
                try {
                    if (meets && !row->evalCondition(*meets, 1)) continue;
                } catch (const bkRuntimeError& e) {
                    return refuse(m_cErrorText, QStringLiteral("The export filter could not be applied: ") +
                                                    QString::fromStdString(e.message()));
                }
                std::vector<Value> values;
                values.reserve(columns.size());
                for (const Column& c : columns) values.push_back(row->value(1, c.joined));
                out->append(values);
            }
        }
        out->goTop();
        out->setAlias(kExportAlias);
        out->setSession(&workSession());
        workSession().openReplacing(out);
        workSession().select(kExportAlias);
        return QString::fromLatin1(kExportAlias);
    });
}
