/*
 * Turns a typed web order number into one message naming the store and receipt it was recorded
 * under. The W is taken off the typed text and put back for the search, and the reader's row count
 * then picks the answer. That answer starts as not found and gives way only to a single usable row
 * or to several rows, so a reader that cannot be made ends in the same message as an unknown
 * order.
 */
#include "wxCelerantOrderLookup.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "Cursor.h"
#include "MemberKit.h"
#include "bkCursorAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkTextBox.h"

using bk::ui::namedMember;

namespace {

// A number goes through a double, so the numeric kinds are all printed by one rule; text is only
// trimmed.
QString numberText(const bk::Value& v)
{
    return v.isNumeric() || v.kind() == bk::Value::Kind::Integer ? QString::fromStdString(bk::Value(v.toDouble()).toString())
                                                                 : QString::fromStdString(v.toString()).trimmed();
}

} // namespace

wxCelerantOrderLookup::wxCelerantOrderLookup(QWidget* parent)
    : bkwModalDialog(parent), lblLookup(namedMember<bkLabelControl>(this, "lblLookup")),
      txtLookup(namedMember<bkTextBox>(this, "txtLookup"))
{
    setName(QStringLiteral("wxCelerantOrderLookup"));
    setWindowTitle(QStringLiteral("Celerant Order Query"));
    resize(360, 96);
    lblLookup->setText(QStringLiteral("Big Commerce Order #  W"));
    lblLookup->setGeometry(12, 16, 160, 20);
    txtLookup->setGeometry(176, 14, 172, 24);
    ctrOKCancel->setGeometry(176, 54, 172, 30);
}

// "w 1234 " gives "1234". A lone "W" gives an empty string, which queryCelerant turns down.
QString wxCelerantOrderLookup::lookupValue(const QString& typed)
{
    if (typed.startsWith(QLatin1Char('W')) || typed.startsWith(QLatin1Char('w'))) return typed.mid(1).trimmed();
    return typed.trimmed();
}

void wxCelerantOrderLookup::queryCelerant()
{
    bk::AppServices& app = bk::AppServices::current();
    const QString value = lookupValue(txtLookup->text());
    // Cleared before the checks so the box is empty after every outcome; the text therefore has to
    // be read first.
    txtLookup->clear();
    if (value.isEmpty()) {
        app.postMessage(QStringLiteral("You must enter a value to lookup"));
        return;
    }
    QString answer = QStringLiteral("Celerant order could not be found");
    // A database that cannot be reached makes no reader: the order is not found.
    QObject* made = nullptr;
    try {
        made = bkObjectFactory::instance().make(QStringLiteral("wxReceiptCursorAdapter"));
    } catch (const std::exception&) {
        made = nullptr;
    }
    if (auto* receipts = qobject_cast<bkCursorAdapter*>(made)) {
        // Typing 1234 or W1234 searches for the same "W1234". The property must be set before
        // query() runs.
        receipts->setProperty("cOurNum", QStringLiteral("W") + value);
        const int rows = receipts->query();
        const bk::CursorPtr c = receipts->cursor();
        if (rows > 1) {
            answer = QStringLiteral("Multiple results returned");
        } else if (rows == 1 && c && c->value(1, c->fieldIndex("no_store_receipt")).toDouble() == 0) {
            // Reached only for a single row whose no_store_receipt is 0; with another value there
            // the not-found text stands.
            answer = QStringLiteral("Store # ") + numberText(c->value(1, c->fieldIndex("store_id"))) +
                     QLatin1Char('\r') + QStringLiteral("Celerant Receipt # ") +
                     numberText(c->value(1, c->fieldIndex("store_receipt_num")));
        }
    }
    // Released through made rather than receipts, so an object of another class is released too.
    bk::MemberKit::release(made);
    app.postMessage(answer);
}
