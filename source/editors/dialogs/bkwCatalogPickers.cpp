/*
 * Turns the rows of one table into Choice entries for each of three pickers. Each init() opens its
 * table in the dialog's private session, builds and sorts the rows, hands them to setChoices() and
 * then runs the modal dialog's init(). On OK or a double click, choose() copies the selected text
 * into m_cName before the dialog hides.
 */
#include "bkwCatalogPickers.h"

#include "EditorKit.h"
#include "QObjectAdapter.h"
#include "bkListBox.h"

#include <algorithm>

using namespace bk::editors;

namespace {

// The table object of that key in the dialog's own session, queried.
QObject* openTable(bkForm& form, const QString& key)
{
    QObject* table = form.getMemberObject(key);
    if (table) queryTable(table);
    return table;
}

// A null key becomes 0, the value KeyedListPicker treats as nothing chosen. The way through double
// keeps whole numbers exact up to 2^53.
qint64 keyOf(const bk::Value& v) { return v.isNull() ? 0 : qint64(v.toDouble()); }

} // namespace

bkwCategoryPicker::bkwCategoryPicker(QWidget* parent) : KeyedListPicker(Session::Private, parent)
{
    setName(QStringLiteral("bkwCategoryPicker"));
    setWindowTitle(QStringLiteral("Select Category"));
}

bool bkwCategoryPicker::init(const QVariantList& values)
{
    std::vector<Choice> rows;
    for (const TableRow& r : tableRows(openTable(*this, QStringLiteral("category2")), {"fullName", "pk"}))
        rows.push_back({trimmedText(r.values[0]), keyOf(r.values[1])});
    // Upper-casing both sides makes the order ignore case, and the stable sort leaves equal paths
    // in table order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Choice& a, const Choice& b) { return a.text.toUpper() < b.text.toUpper(); });
    setChoices(std::move(rows));
    return bkwModalDialog::init(values);
}

void bkwCategoryPicker::choose()
{
    m_cName = chosenText().trimmed();
    hide();
}

bkwOEMPicker::bkwOEMPicker(QWidget* parent) : KeyedListPicker(Session::Private, parent)
{
    setName(QStringLiteral("bkwOEMPicker"));
    setWindowTitle(QStringLiteral("Select OEM"));
}

bool bkwOEMPicker::init(const QVariantList& values)
{
    std::vector<Choice> rows;
    for (const TableRow& r : tableRows(openTable(*this, QStringLiteral("oem")), {"name", "pk"}))
        rows.push_back({trimmedText(r.values[0]), keyOf(r.values[1])});
    // This comparison respects case, so "Zeta" comes before "alpha".
    std::stable_sort(rows.begin(), rows.end(), [](const Choice& a, const Choice& b) { return a.text < b.text; });
    setChoices(std::move(rows));
    return bkwModalDialog::init(values);
}

void bkwOEMPicker::choose()
{
    m_cName = chosenText();
    hide();
}

void bkwOEMPicker::showEvent(QShowEvent* e)
{
    KeyedListPicker::showEvent(e);
    lstPicker->setFocus();
}

bkwSubCategoryPicker::bkwSubCategoryPicker(QWidget* parent) : KeyedListPicker(Session::Private, parent)
{
    setName(QStringLiteral("bkwSubCategoryPicker"));
    setWindowTitle(QStringLiteral("Select SubCategory"));
}

bool bkwSubCategoryPicker::init(const QVariantList& values)
{
    QObject* table = openTable(*this, QStringLiteral("subcategory"));
    // Anything but a string leaves the name empty, and since each parent begins with the empty
    // string, the filter then lets all parents through.
    const QString category = values.value(0).typeId() == QMetaType::QString ? values.value(0).toString().trimmed() : QString();
    // A missing second value reads as 0, which leaves out rows whose key is null or 0.
    const qint64 leaveOut = values.value(1).toLongLong();
    std::vector<Choice> rows;
    for (const TableRow& r : tableRows(table, {"parent", "name", "pk"})) {
        const QString parent = r.values[0].isText() ? QString::fromStdString(r.values[0].text()) : QString();
        const qint64 key = keyOf(r.values[2]);
        if (!parent.startsWith(category) || key == leaveOut) continue;
        // Parent "Tools" with name "Hammers" is listed as "Tools:Hammers".
        rows.push_back({parent.trimmed() + QLatin1Char(':') + trimmedText(r.values[1]), key});
    }
    if (rows.empty()) {
        postMessage(QStringLiteral("No SubCategories available to select."));
        return false;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Choice& a, const Choice& b) { return a.text < b.text; });
    setChoices(std::move(rows));
    return bkwModalDialog::init(values);
}

void bkwSubCategoryPicker::choose()
{
    m_cName = chosenText().trimmed();
    hide();
}
