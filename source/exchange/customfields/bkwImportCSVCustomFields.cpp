/*
 * Works out cursor columns from the header of a CSV, then merges the lines that belong to one
 * record. getFields has to run first: it names and types each column and stores the names in
 * m_columns, which valueColumns and flatten read later. readImportFile lets the base class do its
 * reading and then, if m_lFlattenPerMatch is set, calls flatten to join differing values with a
 * bar and drop the merged lines.
 */
#include "bkwImportCSVCustomFields.h"

#include "Cursor.h"
#include "Names.h"
#include "TextCompare.h"
#include "bkChilkatCSV.h"
#include "procutils.h"

#include <map>
#include <tuple>

using namespace bk;

namespace {

// Both the width getFields declares and the length at which flatten cuts a merged value, so the
// two stay equal.
constexpr int kValueWidth = 200;

bool isKeyColumn(const QString& name)
{
    static const QStringList keys = {QStringLiteral("PARENT"), QStringLiteral("PK"), QStringLiteral("SKU"), QStringLiteral("UPC")};
    return keys.contains(name, Qt::CaseInsensitive);
}

// A custom-field name the cursor can hold as a field name.
bool isFieldName(const QString& name)
{
    // A header cell of just custom or facet leaves nothing after its prefix, so it becomes an
    // ignored column.
    if (name.isEmpty()) return false;
    for (const QChar ch : name)
        if (!(ch == QLatin1Char('_') || (ch.unicode() < 128 && ch.isLetterOrNumber()))) return false;
    return true;
}

std::string rtrimmed(const Value& v) { return v.isText() ? rtrim(v.text()) : std::string(); }

// Makes keys comparable: ab1 with blanks around it and AB1 give the same text.
std::string trimmedUpper(const Value& v) { return QString::fromStdString(rtrimmed(v)).trimmed().toUpper().toStdString(); }

} // namespace

bkwImportCSVCustomFields::bkwImportCSVCustomFields(QObject* parent) : bkImportCSV(parent)
{
    m_name = QStringLiteral("bkwImportCSVCustomFields");
}

QString bkwImportCSVCustomFields::getFields(const QString& delimiter)
{
    m_lHasParent = m_lHasPKUPCSKU = m_lHasFacet = m_lHasCustom = false;
    m_columns.clear();
    bkChilkatCSV csv;
    csv.lHasColumnNames = true;
    // A file that cannot be read has no header cells and is refused below.
    csv.loadFile(m_cImportFile.toStdString());

    QStringList defs;
    QStringList taken;
    for (int i = 0; i < csv.numColumns(); ++i) {
        // Trimmed before blanks become underscores, so blanks at the ends of a cell add nothing to
        // the name.
        QString cell = QString::fromStdString(csv.getColumnName(i)).trimmed();
        cell.replace(QLatin1Char(' '), QLatin1Char('_'));
        QString name, type;
        // The flag to raise once the column is accepted. With customColor before facetColor both
        // give Color, the second is ignored, and m_lHasFacet stays false.
        bool* flag = nullptr;
        const auto starts = [&](const char* word) { return cell.startsWith(QLatin1String(word), Qt::CaseInsensitive); };
        // In this order: SKU2 is a SKU column, customFacetColor a custom column.
        if (starts("parent")) {
            name = QStringLiteral("PARENT"), type = QStringLiteral("C(7)"), flag = &m_lHasParent;
        } else if (starts("sku")) {
            name = QStringLiteral("SKU"), type = QStringLiteral("C(80)"), flag = &m_lHasPKUPCSKU;
        } else if (starts("pk")) {
            name = QStringLiteral("PK"), type = QStringLiteral("I"), flag = &m_lHasPKUPCSKU;
        } else if (starts("upc")) {
            name = QStringLiteral("UPC"), type = QStringLiteral("C(20)"), flag = &m_lHasPKUPCSKU;
        } else if (starts("custom")) {
            name = cell.mid(6), type = QStringLiteral("C(%1)").arg(kValueWidth), flag = &m_lHasCustom;
        } else if (starts("facet")) {
            name = cell.mid(5), type = QStringLiteral("C(%1)").arg(kValueWidth), flag = &m_lHasFacet;
        }
        // A later column of a name already taken, and a name no field can
        // carry, keep their place as ignored columns.
        if (!flag || !isFieldName(name) || taken.contains(name, Qt::CaseInsensitive)) {
            // The unique name keeps ignored columns from clashing, and its leading underscore
            // keeps them out of valueColumns.
            name = QStringLiteral("_") + uniqueToken();
            type = QStringLiteral("C(1)");
        } else {
            *flag = true;
            taken << name;
        }
        m_columns << name;
        defs << name + QLatin1Char(' ') + type;
    }
    if (!m_lHasParent || !m_lHasPKUPCSKU || !(m_lHasFacet || m_lHasCustom)) {
        m_columns.clear();
        return {};
    }
    // The delimiter parts the definitions, not the cells of the file: Parent, SKU and customColor
    // give PARENT C(7),SKU C(80),Color C(200).
    return defs.join(delimiter.isEmpty() ? QStringLiteral(",") : delimiter);
}

QStringList bkwImportCSVCustomFields::valueColumns() const
{
    QStringList out;
    for (const QString& c : m_columns)
        if (!isKeyColumn(c) && !c.startsWith(QLatin1Char('_'))) out << c;
    return out;
}

void bkwImportCSVCustomFields::readImportFile()
{
    bkImportCSV::readImportFile();
    guard("flatten", [&] {
        if (m_lFlattenPerMatch) flatten();
    });
}

void bkwImportCSVCustomFields::flatten()
{
    SessionScope scope(workSession());
    Cursor& c = requireCursor();
    // PK is preferred over SKU: with both columns present, a line whose PK is 0 stays unmerged
    // even if its SKU repeats.
    const int fPK = c.fieldIndex("PK");
    const int fSKU = c.fieldIndex("SKU");
    const int fParent = c.fieldIndex("PARENT");
    // A file keyed by UPC alone is not folded.
    const int fKey = fPK >= 0 ? fPK : fSKU;
    if (fKey < 0) return;
    std::vector<int> values;
    for (const QString& name : valueColumns()) values.push_back(c.fieldIndex(name.toStdString()));

    // Maps parent and key to the first line carrying them; the same key under another parent is a
    // separate record.
    std::map<std::tuple<std::string, std::string>, RecNo> kept;
    for (RecNo r = 1; r <= c.reccount(); ++r) {
        const Value key = c.value(r, fKey);
        std::string keyText;
        if (fKey == fPK) {
            if (key.toInt() == 0) continue;
            keyText = std::to_string(key.toInt());
        } else {
            keyText = trimmedUpper(key);
            if (keyText.empty()) continue;
        }
        const std::string parent = fParent >= 0 ? trimmedUpper(c.value(r, fParent)) : std::string();
        auto [at, fresh] = kept.try_emplace({parent, keyText}, r);
        if (fresh) continue;
        const RecNo into = at->second;
        for (const int f : values) {
            const std::string later = rtrimmed(c.value(r, f));
            // A blank in a later line does not wipe the value already kept.
            if (later.empty()) continue;
            const std::string have = rtrimmed(c.value(into, f));
            // Whole values only: Red beside Redwood is a value of its own.
            bool present = false;
            for (const QString& piece : QString::fromStdString(have).split(QLatin1Char('|')))
                if (rtrim(piece.toStdString()) == later) present = true;
            if (present) continue;
            std::string merged = have.empty() ? later : have + "|" + later;
            // A kept value of 195, a bar and 10 more make 206, so the last 6 are cut off.
            if (merged.size() > std::size_t(kValueWidth)) merged.resize(std::size_t(kValueWidth));
            c.setValue(into, f, Value(merged));
        }
        c.deleteRow(r);
    }
    // Packing waits until the loop is done, because kept holds record numbers that it could shift.
    c.pack();
    setNFilterCount(int(c.reccount()));
    c.goTop();
    checkRecordPointer();
}
