/*
 * Runs two dialogs that edit a record object supplied by the caller, one with free text and one
 * with keys picked from tables. User input goes into that shared object as it happens, before OK,
 * so the caller has to look at lSaved. In the linked form the data runs from the cursor adapters
 * through m_aNames and m_aText into the combo boxes. A change of name there needs the order
 * refreshArrayText(), refreshText(), refreshOK(), since each reads what the one before it set up.
 */
#include "bkwCustomFieldForms.h"

#include "ControlKit.h"
#include "CursorAdapterRows.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "HostEditor.h"
#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwSmallControls.h"

using bk::QObjectAdapter;
using bk::Value;
using bk::ui::namedMember;

namespace {

// Labels in one column, the boxes beside them.
constexpr int kLabelX = 12;
constexpr int kBoxX = 70;
constexpr int kRowY[] = {14, 46};
// The button pair stands this far above the bottom edge.
constexpr int kButtonsAbove = 43;

// The row indexes kRowY, so it has to be 0 or 1. The width comes to 70 - 12 - 4 = 54, which leaves
// a gap of 4 before the box.
bkLabelControl* label(QWidget* owner, const char* name, const QString& text, int row)
{
    auto* l = namedMember<bkLabelControl>(owner, name);
    l->setText(text);
    l->setGeometry(kLabelX, kRowY[row] + 2, kBoxX - kLabelX - 4, 20);
    return l;
}

// The record handed over at creation: a name object, or any object read by name.
std::shared_ptr<bk::Object> recordOf(const QVariant& given)
{
    const Value v = QObjectAdapter::toValue(given);
    return v.isObject() ? v.object() : nullptr;
}

QString rtrimmed(QString s)
{
    while (!s.isEmpty() && s.back().isSpace()) s.chop(1);
    return s;
}

// A missing record, a missing field and a null value all read as empty text. Trailing blanks are
// cut, leading ones stay.
QString textOf(const std::shared_ptr<bk::Object>& record, const char* field)
{
    if (!record || !record->hasProperty(field)) return {};
    const Value v = record->getProperty(field);
    return v.isNull() ? QString() : rtrimmed(QString::fromStdString(v.isText() ? v.text() : v.toString()));
}

QString captionFor(const QVariant& action)
{
    // A missing action converts to an empty string and so gives "Edit Custom Field", while " add "
    // gives "Add Custom Field".
    const bool add = action.toString().trimmed().compare(QLatin1String("ADD"), Qt::CaseInsensitive) == 0;
    return (add ? QStringLiteral("Add ") : QStringLiteral("Edit ")) + QStringLiteral("Custom Field");
}

void placeButtons(bkwModalDialog* dialog)
{
    dialog->ctrOKCancel->setGeometry(dialog->width() - 12 - 172, dialog->height() - kButtonsAbove, 172, 30);
}

} // namespace

// ====================================================================== classic

bkwCustomFieldForm::bkwCustomFieldForm(QWidget* parent)
    : bkwModalDialog(parent), lblName(label(this, "lblName", QStringLiteral("Name"), 0)),
      txtName(namedMember<bkTextBox>(this, "txtName")), lblText(label(this, "lblText", QStringLiteral("Text"), 1)),
      txtText(namedMember<bkTextBox>(this, "txtText"))
{
    setName(QStringLiteral("bkwCustomFieldForm"));
    setWindowTitle(QStringLiteral("Custom Field"));
    resize(520, 124);
    txtName->setGeometry(kBoxX, kRowY[0], 438, 24);
    txtText->setGeometry(kBoxX, kRowY[1], 438, 24);
    // The widths of the stored fields.
    txtName->setMaxLength(200);
    txtText->setMaxLength(240);
    // Each box writes its own field: filling one must not empty the other.
    const std::pair<bkTextBox*, const char*> bound[] = {{txtName, "name"}, {txtText, "text"}};
    // The capture field = field copies the pointer, because a structured binding cannot be
    // captured by its plain name before C++20. The record is written on each text change once
    // init() has set m_record.
    for (const auto& [box, field] : bound)
        connect(box, &QLineEdit::textChanged, this, [this, field = field](const QString& typed) {
            if (m_record) m_record->setProperty(field, Value(typed.toStdString()));
            refreshOK();
        });
    placeButtons(this);
}

bool bkwCustomFieldForm::init(const QVariantList& values)
{
    const std::shared_ptr<bk::Object> record = recordOf(values.value(0));
    txtName->setValue(textOf(record, "name"));
    txtText->setValue(textOf(record, "text"));
    // Bound from here on: showing the stored values changes nothing.
    m_record = record;
    setWindowTitle(captionFor(values.value(1)));
    // Called explicitly because textChanged does not fire when the new text equals the old, as
    // with an empty field in a fresh box.
    refreshOK();
    refresh();
    return bkwModalDialog::init(values);
}

QVariant bkwCustomFieldForm::oRecord() const
{
    return m_record ? QObjectAdapter::toVariant(Value(m_record)) : QVariant();
}

void bkwCustomFieldForm::refreshOK()
{
    // A name or text of blanks alone is stored empty: it counts as none.
    ctrOKCancel->cmdOK->setEnabled(!txtName->text().trimmed().isEmpty() && !txtText->text().trimmed().isEmpty());
}

void bkwCustomFieldForm::refresh() { placeButtons(this); }

void bkwCustomFieldForm::ok()
{
    // ok() is public and can be called without the button, so the button's state is checked here
    // too. m_lSaved is set before the base class ends the dialog.
    if (!ctrOKCancel->cmdOK->isEnabled()) return;
    m_lSaved = true;
    bkwModalDialog::ok();
}

// ====================================================================== linked

bkwNewCustomFieldForm::bkwNewCustomFieldForm(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), lblName(label(this, "lblName", QStringLiteral("Name"), 0)),
      cboName(namedMember<bkCombobox>(this, "cboName")), lblPlusName(namedMember<bkwLblPlusSign>(this, "lblPlusName")),
      lblText(label(this, "lblText", QStringLiteral("Text"), 1)), cboText(namedMember<bkCombobox>(this, "cboText")),
      lblPlusText(namedMember<bkwLblPlusSign>(this, "lblPlusText"))
{
    setName(QStringLiteral("bkwNewCustomFieldForm"));
    setWindowTitle(QStringLiteral("Custom Field"));
    resize(440, 124);
    cboName->setGeometry(kBoxX, kRowY[0], 330, 24);
    cboText->setGeometry(kBoxX, kRowY[1], 330, 24);
    lblPlusName->setGeometry(kBoxX + 338, kRowY[0] - 2, 20, 26);
    lblPlusText->setGeometry(kBoxX + 338, kRowY[1] - 2, 20, 26);
    placeButtons(this);

    // Qt emits activated for user choices and not for setCurrentIndex(), so refills do not come
    // back here. After a change of name the record still holds the old value key; if the new name
    // does not list it, cboText shows nothing and OK stays off until a value is picked.
    connect(cboName, &QComboBox::activated, this, [this](int row) {
        guard("cboName.valid", [&] {
            m_nFKCFName = cboName->itemData(row).toLongLong();
            refreshArrayText();
            refreshText();
            refreshOK();
        });
    });
    connect(cboText, &QComboBox::activated, this, [this](int row) {
        guard("cboText.valid", [&] {
            setFKCFText(cboText->itemData(row).toLongLong());
            refreshOK();
        });
    });
    lblPlusName->onAction = [this] { guard("lblPlusName.action", [this] { addName(); }); };
    lblPlusText->onAction = [this] { guard("lblPlusText.action", [this] { addValue(); }); };
}

// The order matters: adapters are added, then queried, the names are listed, and the record is
// read last, because finding its name needs the table of values to be loaded.
bool bkwNewCustomFieldForm::init(const QVariantList& values)
{
    // The lists are open before anything reads them.
    addCursorAdapters();
    for (const AdapterRow& r : m_rows)
        if (r.adapter && !r.noQuery) r.adapter->query();
    refreshArrayName();
    m_record = recordOf(values.value(0));
    if (const qint64 value = fkCFText(); value != 0) {
        // The value's own name is the one to show.
        bkCursorAdapter* every = qobject_cast<bkCursorAdapter*>(getCursorAdapter(2));
        // Row 2 is the table given lAllText in addCursorAdapters(), so a value can be found before
        // its name is known. If value 40 belongs to name 7, m_nFKCFName becomes 7 and both lists
        // open on that pair.
        if (every && every->seek(Value(int64_t(value)), QStringLiteral("pk")))
            m_nFKCFName = every->getValue(QStringLiteral("fkCFName")).toInt();
        fill(cboName, m_aNames, m_nFKCFName);
        refreshArrayText();
    }
    setWindowTitle(captionFor(values.value(1)));
    refresh();
    return bkwModalDialog::init(values);
}

bkCursorAdapter* bkwNewCustomFieldForm::addCursorAdapter(const QString& className, const QString& classLib,
                                                         const QString& order, bool descending, bool noSave,
                                                         bool noQuery, bool gridTable)
{
    return guardOr("addCursorAdapter", static_cast<bkCursorAdapter*>(nullptr), [&]() -> bkCursorAdapter* {
        bkCursorAdapter* adapter = bk::ui::makeCursorAdapter(className, classLib, *privateSession());
        if (!adapter) {
            m_lDataOpenFailed = true;
            // The place stays, so the others keep their rows.
            m_rows.push_back(AdapterRow{});
            return nullptr;
        }
        // As a child of the dialog, the adapter is deleted together with it.
        adapter->setParent(this);
        // A grid table is marked as not to be saved even when noSave is false.
        m_rows.push_back(AdapterRow{adapter, order, descending, noSave || gridTable, noQuery});
        if (m_lUseGridCursor && gridTable) {
            // Read after the push, so the index counts from 1: the third adapter gets 3.
            m_nGridCursorIndex = int(m_rows.size());
            m_oGridCursor = adapter;
            // Moving the grid table's record pointer loads the row with that key into the first
            // adapter, looked up anew at each move.
            connect(adapter, &bkRecordInterface::onRecordPointerChange, this, [this](const QVariant& pk) {
                if (auto* first = qobject_cast<bkCursorAdapter*>(getCursorAdapter(1))) first->queryByPK(pk.toLongLong());
            });
        }
        return adapter;
    });
}

void bkwNewCustomFieldForm::addCursorAdapters()
{
    // The order is relied on elsewhere: oCursor reads row 1 and init() reads row 2. lAllText is
    // set here, before init() runs the queries.
    addCursorAdapter(QStringLiteral("bkwCFLinkCursorAdapter"));
    if (bkCursorAdapter* every = addCursorAdapter(QStringLiteral("bkwCFTextCursorAdapter")))
        every->setProperty("lAllText", true);
    addCursorAdapter(QStringLiteral("bkwCFNameCursorAdapter"));
}

QObject* bkwNewCustomFieldForm::getCursorAdapter(const QVariant& search) const { return bk::ui::findCursorAdapter(m_rows, search); }

QVariantList bkwNewCustomFieldForm::aCursorAdapters() const { return bk::ui::cursorAdapterRows(m_rows); }

QObject* bkwNewCustomFieldForm::oCursorObject() const { return getCursorAdapter(1); }

QObject* bkwNewCustomFieldForm::oGridCursorObject() const { return m_oGridCursor.data(); }

QVariant bkwNewCustomFieldForm::oRecord() const
{
    return m_record ? QObjectAdapter::toVariant(Value(m_record)) : QVariant();
}

bkCursorAdapter* bkwNewCustomFieldForm::table(const char* key)
{
    // Gives null when nothing is found under the key or the object is of another class; both
    // refreshArray methods then leave their lists as they were.
    return qobject_cast<bkCursorAdapter*>(getObjectRef(QString::fromLatin1(key)));
}

qint64 bkwNewCustomFieldForm::fkCFText() const
{
    // 0 stands for no value chosen, and a missing record, a missing field or a non-numeric value
    // gives it too.
    if (!m_record || !m_record->hasProperty("fkCFText")) return 0;
    const Value v = m_record->getProperty("fkCFText");
    return v.isNumeric() ? qint64(v.toDouble()) : 0;
}

void bkwNewCustomFieldForm::setFKCFText(qint64 key)
{
    if (m_record) m_record->setProperty("fkCFText", Value(int64_t(key)));
}

namespace {

// The newest row: the highest key.
qint64 newestKey(bkCursorAdapter* table)
{
    // Keys 12, 40 and 31 give 40, and an empty table gives 0, which fill() shows as no choice.
    // Taking this as the newest row relies on later rows getting higher keys.
    qint64 newest = 0;
    for (const bk::editors::TableRow& r : bk::editors::tableRows(table, {"pk"}))
        newest = std::max<qint64>(newest, r.values[0].isNumeric() ? qint64(r.values[0].toDouble()) : 0);
    return newest;
}

// The table's (trimmed text, key) rows; the class lookup may have put
// another class in its place, so the list is asked for by name.
QVariantList keyedRows(QObject* table)
{
    QVariantList rows;
    QMetaObject::invokeMethod(table, "getArray", Q_RETURN_ARG(QVariantList, rows), Q_ARG(QVariantList, QVariantList()));
    return rows;
}

} // namespace

void bkwNewCustomFieldForm::refreshArrayName(bool showLast)
{
    guard("refreshArrayName", [&] {
        bkCursorAdapter* names = table("cfName");
        if (!names) return;
        names->query();
        if (showLast) m_nFKCFName = newestKey(names);
        m_aNames = keyedRows(names);
        fill(cboName, m_aNames, m_nFKCFName);
    });
}

void bkwNewCustomFieldForm::refreshArrayText(bool showLast)
{
    guard("refreshArrayText", [&] {
        bkCursorAdapter* values = table("cfText");
        if (!values) return;
        // The property has to be in place before query() for the rows to match the chosen name.
        values->setProperty("nFKCFName", m_nFKCFName);
        values->query();
        if (showLast) setFKCFText(newestKey(values));
        m_aText = keyedRows(values);
        fill(cboText, m_aText, fkCFText());
    });
}

void bkwNewCustomFieldForm::fill(bkCombobox* combo, const QVariantList& rows, qint64 chosen)
{
    // The blocker keeps the refill from being announced as a change of choice.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const QVariant& r : rows) {
        const QVariantList row = r.toList();
        combo->addItem(row.value(0).toString(), row.value(1).toLongLong());
    }
    // Qt selects the first item added to an empty combo box by itself, so the index is set
    // explicitly. With rows keyed 3, 7 and 9, chosen 7 gives index 1, while 0 or an unlisted key
    // gives -1.
    combo->setCurrentIndex(chosen != 0 ? combo->findData(chosen) : -1);
}

void bkwNewCustomFieldForm::refreshText()
{
    // Works from the cached m_aText, so after a change of name refreshArrayText() has to run
    // first.
    fill(cboText, m_aText, fkCFText());
    cboText->setEnabled(cboName->currentIndex() >= 0 && !m_aText.isEmpty());
}

void bkwNewCustomFieldForm::refreshOK()
{
    ctrOKCancel->cmdOK->setEnabled(cboName->currentIndex() >= 0 && cboText->currentIndex() >= 0);
}

void bkwNewCustomFieldForm::refresh()
{
    refreshText();
    refreshOK();
    placeButtons(this);
}

void bkwNewCustomFieldForm::save()
{
    if (!ctrOKCancel->cmdOK->isEnabled()) return;
    // Set before hide(), so a caller that waits for the dialog to close finds it already true.
    m_lSaved = true;
    hide();
}

void bkwNewCustomFieldForm::addName()
{
    // A false result leaves lists and choice as they were. Otherwise the newest name is chosen,
    // and while it has no values the value box and OK stay off.
    if (!bk::editors::addInForm(*privateSession(), QStringLiteral("bkwCFNameForm"))) return;
    refreshArrayName(true);
    refreshArrayText();
    refreshText();
    refreshOK();
}

void bkwNewCustomFieldForm::addValue()
{
    // A value belongs to a name: without one chosen there is nothing to add to.
    if (cboName->currentIndex() < 0 || m_nFKCFName == 0) return;
    const qint64 name = m_nFKCFName;
    // The form is created from a class name, so its adapter is reached through calls by name
    // rather than through a C++ type. The key is captured by value, which gives the callback its
    // own copy.
    const bool added = bk::editors::addInForm(*privateSession(), QStringLiteral("bkwCFTextForm"), [name](QObject* form) {
        // The form's value table takes the name its new rows belong to.
        QObject* values = QObjectAdapter::unwrap(QObjectAdapter::invoke(form, "getCursorAdapter", {}));
        if (values) QObjectAdapter::writeProperty(values, "nFKCFName", name);
    });
    if (!added) return;
    refreshArrayText(true);
    refreshText();
    refreshOK();
}
