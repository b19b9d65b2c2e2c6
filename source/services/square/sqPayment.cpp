/*
 * Flattens Square payments, their line items and transactions into rows by adding plain members to
 * each parsed record. The payment's fill hook reduces the tender to a few fields and hands the
 * itemizations to the line-item object it owns, so init has to create that object before payments
 * arrive. addLines stores the payment id first, and the item hook then stamps it on its rows.
 * Transactions stand alone and need no second table.
 */
#include "sqPayment.h"

#include "WebApiHost.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;
using bk::webapi::WebApiHost;

namespace {

// A value that is missing or no text gives an empty string, so callers need no type test.
QString text(const Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

// Reads the nested money record and turns hundredths into units: an "amount" of 1250 gives 12.5. A
// null record or a missing money member gives 0.
double units(const RecordPtr& record, const char* money)
{
    const RecordPtr m = record ? asRecord(record->get(money)) : nullptr;
    return m ? m->get("amount").toDouble() / 100.0 : 0.0;
}

} // namespace

sqPaymentItem::sqPaymentItem(QObject* parent) : sqBizObj(parent)
{
    m_name = QStringLiteral("sqPaymentItem");
    m_cResource = QStringLiteral("PaymentItems");
    m_alias = QStringLiteral("sqPaymentItem");
}

// Changes the parsed record in place. A node that is no record is refused with false.
bool sqPaymentItem::fillHook(const Value& node)
{
    const RecordPtr item = asRecord(node);
    if (!item) return false;
    // Has to come before the price below, which reads single_quantity_money as a plain number.
    moneyToUnits(item);
    if (const CollectionPtr modifiers = asCollection(item->get("modifiers"))) {
        // Name and price are combined only for exactly one modifier. Without one the item keeps
        // its name; several are reported and otherwise left alone.
        if (modifiers->count() == 1) {
            // Collections count from 1, so this is the first and only modifier.
            const RecordPtr modifier = asRecord(modifiers->item(1));
            const QString name = text(modifier ? modifier->get("name") : Value());
            const double amount = units(modifier, "applied_money");
            item->set("modifier_name", Value(name.toStdString()));
            // "Latte " with the modifier "Large" becomes "Latte (Large)".
            item->set("name", Value((text(item->get("name")).trimmed() + QStringLiteral(" (") + name + QLatin1Char(')')).toStdString()));
            item->set("modifier_amount", Value(amount));
            // A unit price of 3.5 and a modifier of 0.75 give 4.25.
            item->set("price", Value(item->get("single_quantity_money").toDouble() + amount));
        } else if (modifiers->count() > 1) {
            postHosed();
        }
    }
    const RecordPtr detail = asRecord(item->get("item_detail"));
    // Without a detail record the sku is set to empty text, so the member exists either way.
    item->set("sku", detail ? detail->get("sku") : Value(std::string()));
    item->set("payment_id", Value(m_cPayment_id.toStdString()));
    return true;
}

sqPayment::sqPayment(QObject* parent) : sqBizObj(parent)
{
    m_name = QStringLiteral("sqPayment");
    m_cResource = QStringLiteral("Payments");
    m_cEndPoint = QStringLiteral("/v1/{location_id}/payments");
    m_alias = QStringLiteral("sqPayment");
}

bool sqPayment::init(const QVariantList& values)
{
    // A line-item object that fails to start is dropped and does not fail the payment object; the
    // null pointer is tested wherever the lines are used.
    m_oOrderProd = new sqPaymentItem(this);
    if (!m_oOrderProd->init({})) {
        delete m_oOrderProd;
        m_oOrderProd = nullptr;
    }
    return sqBizObj::init(values);
}

void sqPayment::setFieldDefaults()
{
    sqBizObj::setFieldDefaults();
    if (isOpen() && isField(QStringLiteral("channelName"))) setFieldDefault(QStringLiteral("channelName"), Value("Square"));
}

bool sqPayment::fillHook(const Value& node)
{
    const RecordPtr payment = asRecord(node);
    if (!payment) return false;
    moneyToUnits(payment);
    const CollectionPtr tenders = asCollection(payment->get("tender"));
    // With no tender or several the shape is reported and the tender members stay unset, but the
    // row is still completed and its lines are added.
    if (tenders && tenders->count() == 1) {
        const RecordPtr tender = asRecord(tenders->item(1));
        payment->set("tender_amount", Value(units(tender, "total_money")));
        const QString type = tender ? text(tender->get("type")) : QString();
        // A tender that is no record has an empty type and so takes the other branch; the card
        // branch can use the pointer without a test.
        if (type == QLatin1String("CREDIT_CARD")) {
            payment->set("tender_type", Value("Square"));
            for (const char* member : {"card_brand", "pan_suffix", "entry_method"})
                payment->set(std::string("tender_") + member, tender->get(member));
        } else {
            // Only the first letter stays upper case: "CASH" becomes "Cash".
            payment->set("tender_type", Value((type.left(1).toUpper() + type.mid(1).toLower()).toStdString()));
        }
    } else {
        postHosed();
    }
    const QString id = text(payment->get("id"));
    payment->set("receipt_number", Value(id.left(4).toStdString()));
    payment->set("firstName", Value("Square"));
    payment->set("lastName", Value("POS"));
    payment->set("shipToState", Value(WebApiHost::current().webAppSetting("cHomeState").toString().toStdString()));
    payment->set("channelName", Value("Square"));
    if (m_oOrderProd) m_oOrderProd->addLines(id, payment->get("itemizations"));
    return true;
}

void sqPayment::filterDetails()
{
    if (!m_oOrderProd || !m_oOrderProd->isOpen()) return;
    const QString id = QString::fromStdString(getValue(QStringLiteral("id")).toString()).trimmed();
    // The id stands between apostrophes in the filter text, so any apostrophe within it is taken
    // out.
    m_oOrderProd->setFilter(QStringLiteral("webOrderFK = '%1'").arg(QString(id).remove(QLatin1Char('\''))));
    m_oOrderProd->goTop();
}

sqTransaction::sqTransaction(QObject* parent) : sqBizObj(parent)
{
    m_name = QStringLiteral("sqTransaction");
    m_cResource = QStringLiteral("Transactions");
    m_cEndPoint = QStringLiteral("/v2/locations/{location_id}/transactions");
    m_alias = QStringLiteral("sqTransaction");
}

bool sqTransaction::fillHook(const Value& node)
{
    const RecordPtr transaction = asRecord(node);
    if (!transaction) return false;
    const CollectionPtr tenders = asCollection(transaction->get("tenders"));
    // Only the first tender counts. Without one the pointer is null, both amounts become 0 and the
    // type is empty text.
    const RecordPtr tender = tenders && tenders->count() > 0 ? asRecord(tenders->item(1)) : nullptr;
    transaction->set("amount", Value(units(tender, "amount_money")));
    transaction->set("processing_fee", Value(units(tender, "processing_fee_money")));
    // The mere presence of "refunds" decides, ahead of the tender's type.
    transaction->set("type", transaction->hasProperty("refunds") ? Value("REFUNDED")
                                                                : (tender ? tender->get("type") : Value(std::string())));
    return true;
}
