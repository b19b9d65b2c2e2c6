/*
 * Runs five small dialogs that each let the user settle one value, which the caller reads from a
 * property afterwards. The drop-downs over tables are filled in init, once the table has been
 * opened and queried; the family picker builds its list as soon as it holds both records. A user's
 * change reaches the member through a signal handler, and a change made by code has to reach the
 * control the other way. While code changes a drop-down, m_filling is raised so that the handler
 * does not take this for a choice.
 */
#include "bkwValuePickers.h"

#include "ControlKit.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwTextTemplateComboBox.h"

#include <QMetaObject>

#include <set>

using namespace bk::editors;
using bk::ui::namedMember;

namespace {

bkLabelControl* label(QWidget* owner, const char* name, const QString& text, const QRect& at)
{
    auto* l = namedMember<bkLabelControl>(owner, name);
    l->setText(text);
    l->setGeometry(at);
    return l;
}

} // namespace

// ---- text template ----

bkwTextTemplatePicker::bkwTextTemplatePicker(QWidget* parent)
    : bkwModalDialog(Session::Private, parent),
      lblTextTemplate(label(this, "lblTextTemplate", QStringLiteral("Text Template"), QRect(12, 16, 90, 20)))
{
    setName(QStringLiteral("bkwTextTemplatePicker"));
    setWindowTitle(QStringLiteral("Select Text Template"));
    resize(380, 100);
    ctrOKCancel->setGeometry(196, 58, 172, 30);
}

bool bkwTextTemplatePicker::init(const QVariantList& values)
{
    // The table is open under its alias before the list reads it.
    if (QObject* templates = makeInSession(this, *privateSession(), QStringLiteral("textTemplate")))
        queryTable(templates);
    // Made here rather than in the constructor, because its own init reads the table opened above.
    // The pointer is null until then, which ok() allows for.
    cboTextTemplate = namedMember<bkwTextTemplateComboBox>(this, "cboTextTemplate");
    cboTextTemplate->setGeometry(106, 14, 262, 24);
    if (!cboTextTemplate->init()) return false;
    return bkwModalDialog::init(values);
}

void bkwTextTemplatePicker::ok()
{
    // The text shown in the box is the answer; it is taken when OK is pressed, not while the user
    // is still choosing.
    m_cTextTemplate = cboTextTemplate ? cboTextTemplate->currentText().trimmed() : QString();
    bkwModalDialog::ok();
}

void bkwTextTemplatePicker::cancel()
{
    // Emptied before the base ends the dialog, so the caller finds no leftover from an earlier OK.
    m_cTextTemplate.clear();
    bkwModalDialog::cancel();
}

// ---- facet ----

bkwFacetPicker::bkwFacetPicker(QWidget* parent)
    : bkwModalDialog(parent), cboFacetName(namedMember<bkCombobox>(this, "cboFacetName")),
      cboFacetValue(namedMember<bkCombobox>(this, "cboFacetValue"))
{
    setName(QStringLiteral("bkwFacetPicker"));
    setWindowTitle(QStringLiteral("Select facet"));
    resize(400, 130);
    label(this, "lblFacetName", QStringLiteral("Facet name:"), QRect(12, 16, 90, 20));
    label(this, "lblFacetValue", QStringLiteral("Facet value:"), QRect(12, 48, 90, 20));
    cboFacetName->setGeometry(106, 14, 282, 24);
    cboFacetValue->setGeometry(106, 46, 282, 24);
    ctrOKCancel->setGeometry(216, 88, 172, 30);
    connect(cboFacetName, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // The setter refills the value box, which sends signals of its own; m_filling keeps those
        // from coming back as choices.
        if (!m_filling) guard("setCFacetName", [&] { setCFacetName(t); });
    });
    connect(cboFacetValue, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!m_filling) m_cFacetValue = t;
    });
}

bool bkwFacetPicker::init(const QVariantList& values)
{
    // Kept in a member, because setCFacetName reads the rows again for each chosen name.
    m_oCustomFields = makeInSession(this, bk::DataSession::current(), QStringLiteral("customField"));
    if (m_oCustomFields) {
        m_oCustomFields->setProperty("lAllFields", true);
        queryTable(m_oCustomFields);
    }
    // The set both sorts the names and drops duplicates: "Size", "Color" and "Color " give two
    // entries, Color and Size.
    std::set<QString> names;
    for (const TableRow& r : tableRows(m_oCustomFields, {"name"}))
        if (const QString n = trimmedText(r.values[0]); !n.isEmpty()) names.insert(n);
    // A drop-down makes the first item added to it current and reports that as a change. The flag
    // hides this, and index -1 then leaves nothing chosen.
    m_filling = true;
    cboFacetName->clear();
    for (const QString& n : names) cboFacetName->addItem(n);
    cboFacetName->setCurrentIndex(-1);
    m_filling = false;
    // Going through the setter also empties and disables the value box.
    setCFacetName(QString());
    return bkwModalDialog::init(values);
}

void bkwFacetPicker::setCFacetName(const QString& name)
{
    m_cFacetName = name;
    // A value belongs to its name, so a new name always starts without one.
    m_cFacetValue.clear();
    std::set<QString> texts;
    if (!name.isEmpty())
        for (const TableRow& r : tableRows(m_oCustomFields, {"name", "text"}))
            if (trimmedText(r.values[0]) == name.trimmed()) texts.insert(trimmedText(r.values[1]));
    m_filling = true;
    cboFacetValue->clear();
    for (const QString& t : texts) cboFacetValue->addItem(t);
    cboFacetValue->setCurrentIndex(-1);
    // With no name, or a name without rows, there is nothing to choose and the box is disabled.
    cboFacetValue->setEnabled(cboFacetValue->count() > 0);
    // They differ when code, not the user, set the name. A name that is not in the list leaves the
    // box without a choice, while the property keeps it.
    if (cboFacetName->currentText() != name) cboFacetName->setCurrentIndex(cboFacetName->findText(name));
    m_filling = false;
}

void bkwFacetPicker::cancel()
{
    m_cFacetName.clear();
    m_cFacetValue.clear();
    bkwModalDialog::cancel();
}

// ---- family option ----

namespace {

// A field of a record handed as a name object or as a QObject.
QString recordText(const bk::Value& v, const std::string& field)
{
    // A value that is no object and a field that does not exist both read as empty text, so
    // callers need no test of their own.
    if (!v.isObject() || !v.object() || !v.object()->hasProperty(field)) return {};
    return trimmedText(v.object()->getProperty(field));
}

bool present(const bk::Value& v)
{
    return v.isObject() && v.object();
}

} // namespace

bkwFamilyOptionPicker::bkwFamilyOptionPicker(QWidget* parent)
    : bkwModalDialog(parent), cboOption(namedMember<bkCombobox>(this, "cboOption")),
      txtOptionValue(namedMember<bkTextBox>(this, "txtOptionValue"))
{
    setName(QStringLiteral("bkwFamilyOptionPicker"));
    setWindowTitle(QStringLiteral("Update images that match option:"));
    resize(400, 130);
    label(this, "lblOption", QStringLiteral("Option"), QRect(12, 16, 90, 20));
    label(this, "lblOptionValue", QStringLiteral("Option value"), QRect(12, 48, 90, 20));
    cboOption->setGeometry(106, 14, 282, 24);
    txtOptionValue->setGeometry(106, 46, 282, 24);
    txtOptionValue->setReadOnly(true);
    ctrOKCancel->setGeometry(216, 88, 172, 30);
    connect(cboOption, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The item's data is the option number; no current item (-1) becomes option 0, which
        // stands for none.
        if (!m_filling) guard("setNOption", [&] { setNOption(i >= 0 ? cboOption->itemData(i).toInt() : 0); });
    });
}

void bkwFamilyOptionPicker::setOFamilyRecord(const QVariant& record)
{
    // The record is kept twice: as handed over, for the property's getter, and converted, for
    // reading its fields.
    m_family = record;
    setFamilyRecord(bk::QObjectAdapter::toValue(record));
}

void bkwFamilyOptionPicker::setOMemberRecord(const QVariant& record)
{
    m_member = record;
    setMemberRecord(bk::QObjectAdapter::toValue(record));
}

void bkwFamilyOptionPicker::setFamilyRecord(const bk::Value& record)
{
    m_familyRecord = record;
    // The two records may arrive in either order; rebuild does nothing until both are present.
    rebuild();
}

void bkwFamilyOptionPicker::setMemberRecord(const bk::Value& record)
{
    m_memberRecord = record;
    rebuild();
}

// Fills the option list from the family's labels and drops the earlier choice, which was made for
// other records.
void bkwFamilyOptionPicker::rebuild()
{
    if (!present(m_familyRecord) || !present(m_memberRecord)) return;
    m_filling = true;
    cboOption->clear();
    for (int n = 1; n <= 3; ++n) {
        const QString caption = recordText(m_familyRecord, "attribute" + std::to_string(n) + "Label");
        // The first empty label ends the list. With "Color", an empty second label and "Size",
        // only Color is offered, as option 1.
        if (caption.isEmpty()) break;
        cboOption->addItem(caption, n);
    }
    cboOption->setCurrentIndex(-1);
    m_filling = false;
    m_nOption = 0;
    m_cOptionValue.clear();
    txtOptionValue->setValue(QString());
}

void bkwFamilyOptionPicker::setNOption(int option)
{
    m_nOption = option;
    // Option 2 reads attributeText2 of the member. Any number outside 1 to 3 gives an empty value
    // instead of a field that is not there.
    m_cOptionValue = option >= 1 && option <= 3 ? recordText(m_memberRecord, "attributeText" + std::to_string(option)) : QString();
    txtOptionValue->setValue(m_cOptionValue);
    // Without the flag, an option missing from the list would set the index to -1, and the handler
    // would then reset m_nOption to 0.
    m_filling = true;
    cboOption->setCurrentIndex(cboOption->findData(option));
    m_filling = false;
}

// ---- order status ----

bkwOrderStatusPicker::bkwOrderStatusPicker(QWidget* parent)
    : bkwModalDialog(parent), cboStatus(namedMember<bkCombobox>(this, "cboStatus"))
{
    setName(QStringLiteral("bkwOrderStatusPicker"));
    setWindowTitle(QStringLiteral("Select Order Status"));
    resize(360, 100);
    cboStatus->setGeometry(12, 14, 336, 24);
    ctrOKCancel->setGeometry(176, 58, 172, 30);
    connect(cboStatus, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 is skipped, so a list without a current row does not wipe the id.
        if (!m_filling && i >= 0) m_cStatusID = cboStatus->itemData(i).toString();
    });
}

bool bkwOrderStatusPicker::init(const QVariantList& values)
{
    QVariantList statuses;
    if (QObject* source = makeInSession(this, bk::DataSession::current(), QStringLiteral("bcOrderStatus"))) {
        queryTable(source);
        QMetaObject::invokeMethod(source, "getStatusList", Q_RETURN_ARG(QVariantList, statuses));
        // Released at once, since the rows are already in the local list. If the object could not
        // be made, the drop-down stays empty.
        bk::MemberKit::release(source);
    }
    m_filling = true;
    cboStatus->clear();
    for (const QVariant& row : statuses) {
        const QVariantList cells = row.toList();
        // A row with fewer than two cells is skipped; the first cell is shown and the second is
        // kept as the item's data.
        if (cells.size() >= 2) cboStatus->addItem(cells[0].toString().trimmed(), cells[1].toString().trimmed());
    }
    m_filling = false;
    // Filling has made the first row current, so the held id is selected again. It is "2" unless
    // the caller set another.
    setCStatusID(m_cStatusID);
    return bkwModalDialog::init(values);
}

void bkwOrderStatusPicker::setCStatusID(const QString& id)
{
    // The id is kept even if no row has it, so it may be set before init fills the list.
    m_cStatusID = id;
    m_filling = true;
    cboStatus->setCurrentIndex(cboStatus->findData(id));
    m_filling = false;
}

// ---- session id ----

bkwSessionIDPicker::bkwSessionIDPicker(QWidget* parent)
    : bkwModalDialog(parent), txtSessionID(namedMember<bkTextBox>(this, "txtSessionID"))
{
    setName(QStringLiteral("bkwSessionIDPicker"));
    setWindowTitle(QStringLiteral("Select Session ID"));
    setHideOnClose(true);
    resize(360, 92);
    txtSessionID->setGeometry(12, 14, 336, 24);
    ctrOKCancel->setGeometry(176, 52, 172, 30);
    // textEdited is sent for the user's edits only, so writing the text back here does not call
    // the handler again. Replacing the text moves the cursor to the end, hence its restored
    // position: after typing x between AB and C it stays at 3, not 4.
    connect(txtSessionID, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = txtSessionID->cursorPosition();
        txtSessionID->setValue(t.toUpper());
        txtSessionID->setCursorPosition(at);
    });
}

bool bkwSessionIDPicker::init(const QVariantList& values)
{
    const QVariant given = values.value(0);
    // Another type, or no value at all, leaves the box as it is.
    if (given.typeId() == QMetaType::QString) txtSessionID->setValue(given.toString());
    return bkwModalDialog::init(values);
}

QString bkwSessionIDPicker::cSessionID() const { return txtSessionID->text(); }
