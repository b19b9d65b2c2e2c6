/*
 * Each change of the SKU box runs a prefix search over the stored products, and OK is enabled only
 * when that search gives exactly one row. The key and the name are taken from the same row, so the
 * two boxes and nPK agree. init keeps the caller's cursor, which lookup uses for nothing but the
 * data session to search in. The search itself runs on a table object made for that one lookup and
 * released at its end.
 */
#include "bkwProductLookupForm.h"

#include "ControlKit.h"
#include "EditorKit.h"
#include "Expr.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"
#include "bkCursorAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwModalDialog.h"

using namespace bk::editors;
using bk::ui::namedMember;

namespace {

// The typed text as a literal of a LIKE pattern: its wildcards match only
// themselves.
std::string likePrefix(const QString& typed)
{
    std::string out;
    for (char c : typed.toStdString()) {
        // The backslash is escaped as well, since lookup names it as the escape character. For
        // example, A_1 becomes A\_1%, which finds A_12 but not AB12.
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + '%';
}

} // namespace

bkwProductLookupForm::bkwProductLookupForm(QWidget* parent)
    : bkModalDialog(parent), txtSKU(namedMember<bkTextBox>(this, "txtSKU")),
      txtName(namedMember<bkTextBox>(this, "txtName"))
{
    setName(QStringLiteral("bkwProductLookupForm"));
    setWindowTitle(QStringLiteral("Select Product"));
    resize(420, 124);
    for (auto [name, text, y] : {std::tuple{"lblSKU", "SKU", 16}, std::tuple{"lblName", "Name", 48}}) {
        auto* l = namedMember<bkLabelControl>(this, name);
        l->setText(QString::fromLatin1(text));
        l->setGeometry(12, y, 50, 20);
    }
    txtSKU->setGeometry(66, 14, 342, 24);
    txtName->setGeometry(66, 46, 342, 24);
    txtName->setReadOnly(true);
    ctrOKCancel->setGeometry(236, 84, 172, 30);
    ctrOKCancel->cmdOK->setEnabled(false);
    connect(txtSKU, &QLineEdit::textChanged, this, [this](const QString& t) { guard("lookup", [&] { lookup(t); }); });
}

bool bkwProductLookupForm::init(const QVariantList& values)
{
    m_oCursor = values.value(0).value<QObject*>();
    return bkModalDialog::init(values);
}

void bkwProductLookupForm::lookup(const QString& typed)
{
    const QString prefix = typed.trimmed().toUpper();
    // Cleared before the search, so that an empty box, a missing table and no match or several
    // matches all end with key 0.
    m_nPK = 0;
    QString name;
    auto* records = qobject_cast<bkRecordInterface*>(m_oCursor);
    // A table object of its own over the stored table: the caller's cursor
    // keeps its rows and its record pointer.
    QObject* search = nullptr;
    if (!prefix.isEmpty())
        search = makeInSession(this, records ? records->workSession() : bk::DataSession::current(),
                               QStringLiteral("product"));
    if (auto* table = qobject_cast<bkCursorAdapter*>(search)) {
        table->setProperty("lAllProducts", true);
        bk::Params p;
        p.set("typed", bk::Value(likePrefix(prefix)));
        // The text travels as a parameter, so a quote in it stays part of the SKU.
        table->setCWhere(QStringLiteral("upper(sku) like :typed escape '\\'"), p);
        table->query();
        const std::vector<TableRow> rows = tableRows(table, {"pk", "name"});
        // With SKUs AB1 and AB12 stored, typing AB1 finds two rows and selects nothing, while AB12
        // selects the second.
        if (rows.size() == 1) {
            m_nPK = qint64(rows[0].values[0].toDouble());
            name = trimmedText(rows[0].values[1]);
        }
    }
    bk::MemberKit::release(search);
    txtName->setValue(name);
    ctrOKCancel->cmdOK->setEnabled(m_nPK != 0);
}

void bkwProductLookupForm::cancel()
{
    m_nPK = 0;
    setProperty("lCancelled", true);
    hide();
}

void bkwProductLookupForm::releaseObject()
{
    // OK and Cancel only hide the form, so that the caller can still read nPK; this call is the
    // one that ends it.
    setHideOnClose(false);
    release();
}
