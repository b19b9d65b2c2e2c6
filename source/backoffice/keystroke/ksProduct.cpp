#include "ksProduct.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Win1252.h"
#include "textutils.h"

#include <QFile>

#include <algorithm>

using bk::catalog::settingText;
using namespace bk;

namespace {

std::string trimmed(std::string_view s) { return ksBizObj::trimmed(s); }
std::string textOf(const Record& row, std::string_view field) { return ksBizObj::trimmedText(row, field); }

// Keystroke marks a cell it has no value for with the character of code
// 240: the byte of its own code page, or that character once read as UTF-8.
bool ledBy240(const std::string& s)
{
    return (!s.empty() && static_cast<unsigned char>(s[0]) == 0xF0) || s.rfind("\xC3\xB0", 0) == 0;
}

std::vector<std::string> splitList(const std::string& list)
{
    std::vector<std::string> parts;
    if (trimmed(list).empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = list.find(',', start);
        parts.push_back(trimmed(std::string_view(list).substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i) out += (out.empty() ? "" : ", ") + parts[i];
    return out;
}

void setOption(Record& row, int n, const std::string& label, const std::string& text)
{
    row.set("attribute" + std::to_string(n) + "Label", Value(label));
    row.set("attributeText" + std::to_string(n), Value(text));
}

} // namespace

ksProduct::ksProduct(QObject* parent) : ksBizObj(parent)
{
    m_name = QStringLiteral("ksProduct");
    m_alias = QStringLiteral("ksProduct");
    m_cResource = QStringLiteral("Product");
    m_cImportFile = QStringLiteral("Wexmora Matrix Export.txt");
}

ksProduct::~ksProduct() = default;

void ksProduct::addTags()
{
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    // The rows stay in the export's order: the step after the read changes
    // the keys as it walks them.
    setOrder();
}

void ksProduct::moveExport()
{
    const QString source = m_cImportPath + m_cImportFile;
    const QString xml = withSeparator(settingText("oApp", "cXMLPath").trimmed());
    if (xml.isEmpty()) return;
    const QString target = xml + m_cImportFile;
    QFile::remove(target);
    // The export leaves the Keystroke folder only once its copy is safe.
    if (QFile::copy(source, target)) QFile::remove(source);
}

void ksProduct::fixRow(Record& row, const QString& separator, const QString& skuField)
{
    const std::string element = textOf(row, "mtxElementCode");
    if (!element.empty())
        row.set("posPK", Value(textOf(row, "posPK") + separator.toStdString() + element));
    const std::string key = textOf(row, "posPK");
    row.set("posPK", Value(std::string(std::size_t(std::max(0, m_keyWidth - int(key.size()))), ' ') + key));

    for (std::size_t i = 0; i < row.size(); ++i) {
        Value& v = row.valueAt(i);
        if (!v.isText()) continue;
        if (ledBy240(v.text())) {
            v = Value(std::string());
            continue;
        }
        // Keystroke writes its exports in its Windows code page; the
        // catalogue holds UTF-8.
        const std::string& t = v.text();
        if (std::any_of(t.begin(), t.end(), [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }) &&
            !isValidUtf8(t))
            v = Value(win1252ToUtf8(t));
    }

    const std::string upc = textOf(row, "upc");
    const bool keep = isnumeric(Value(upc)) && upc.size() >= 11 && upc.size() <= 13;
    row.set("upc", Value(keep ? upc : std::string()));
    row.set("sku", Value(textOf(row, skuField.toStdString())));
    row.set("taxable", Value(textOf(row, "invTaxCode").rfind('T', 0) == 0));

    if (!element.empty()) {
        const std::vector<std::string> labels = splitList(textOf(row, "attribute1Label"));
        const std::vector<std::string> values = splitList(textOf(row, "attributeText1"));
        for (int n = 1; n <= kOptionFields; ++n) {
            const std::size_t i = std::size_t(n - 1);
            if (i < labels.size()) row.set("attribute" + std::to_string(n) + "Label", Value(labels[i]));
            if (i < values.size()) row.set("attributeText" + std::to_string(n), Value(values[i]));
        }
        if (labels.size() > kOptionFields || values.size() > kOptionFields) {
            QString rest;
            if (labels.size() > kOptionFields) rest += QStringLiteral(" labels ") + QString::fromStdString(joined(labels, kOptionFields));
            if (values.size() > kOptionFields)
                rest += (rest.isEmpty() ? QString() : QStringLiteral(";")) + QStringLiteral(" values ") +
                        QString::fromStdString(joined(values, kOptionFields));
            AppServices::current().trace(QStringLiteral("Keystroke item ") + QString::fromStdString(textOf(row, "posPK")) +
                                             QStringLiteral(" has more than three options; left out:") + rest,
                                         m_name, true, false);
        }
        return;
    }
    if (textOf(row, "backOfficeName").empty()) return;
    int n = 0;
    static const std::pair<const char*, const char*> kPlainOptions[] = {{"size", "Size"}, {"color", "Color"}, {"option3", "Option3"}};
    for (const auto& [field, label] : kPlainOptions) {
        const std::string text = textOf(row, field);
        if (text.empty()) continue;
        if (n == 0) row.set("name", Value(textOf(row, "backOfficeName")));
        setOption(row, ++n, label, text);
    }
}

void ksProduct::postQueryHook()
{
    guard("postQueryHook", [&] {
        moveExport();
        const QString separator = settingText("oBackOfficeApp", "cMatrixCodeSeparator", QStringLiteral("."));
        QString skuField = settingText("oBackOfficeApp", "cSKUField", QStringLiteral("posPK")).trimmed();
        if (skuField.isEmpty() || !isField(skuField)) skuField = QStringLiteral("posPK");
        // The rows are changed on the cursor itself and counted once at the
        // end: the record interface recounts on every write.
        Cursor& c = requireCursor();
        const int keyField = c.fieldIndex("posPK");
        m_keyWidth = keyField >= 0 ? c.schema()[std::size_t(keyField)].width : 0;
        // Nearly every key changes: the tags are built again once afterwards,
        // whatever happens, rather than moved row by row.
        c.deleteTags();
        try {
            fixRows(c, separator, skuField);
        } catch (...) {
            addTags();
            throw;
        }
        addTags();
        recount();
        goTop();
    });
}

void ksProduct::fixRows(Cursor& c, const QString& separator, const QString& skuField)
{
    std::string headerKey;
    Value headerPrice;
    bool haveHeader = false;
    const std::size_t fields = c.schema().size();
    // One record serves every row: its names are the fields'.
    RecordPtr row;
    for (c.goTop(); !c.eof(); c.skip()) {
        if (!row || row->size() != fields) {
            row = c.rowRecord(c.recno());
        } else {
            for (std::size_t i = 0; i < fields; ++i) row->valueAt(i) = c.value(c.recno(), int(i));
        }
        const std::string table = textOf(*row, "mtxTableCode");
        const std::string element = textOf(*row, "mtxElementCode");
        if (!table.empty() && element.empty()) {
            headerKey = textOf(*row, "posPK");
            headerPrice = row->get("basePrice");
            haveHeader = true;
            c.deleteCurrent();
            continue;
        }
        if ((!table.empty() || !element.empty()) && haveHeader && textOf(*row, "posPK") == headerKey &&
            row->get("basePrice").isEmpty())
            row->set("basePrice", headerPrice);
        fixRow(*row, separator, skuField);
        // The record was made from the row, so its first properties are
        // the fields in their order; a name fixRow added is looked up.
        std::vector<Value> cells;
        cells.reserve(fields);
        for (std::size_t i = 0; i < fields; ++i) cells.push_back(std::move(row->valueAt(i)));
        for (std::size_t i = fields; i < row->size(); ++i) {
            const int f = c.fieldIndex(row->nameAt(i));
            if (f >= 0) cells[std::size_t(f)] = std::move(row->valueAt(i));
        }
        c.setRowValues(c.recno(), std::move(cells));
    }
}
