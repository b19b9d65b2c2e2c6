#include "ksSalesOrder.h"

#include "CatalogSettings.h"
#include "Value.h"

using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using namespace bk;

namespace {

// The record's value on one line, without the cursor's padding.
QString shown(const RecordPtr& record, const char* field)
{
    const Value v = record->get(field);
    QString text = QString::fromStdString(v.isText() ? v.text() : v.isNull() ? std::string() : v.toString()).trimmed();
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

double amountOf(const RecordPtr& record, const char* field)
{
    const Value v = record->get(field);
    return v.isNumeric() ? v.toDouble() : 0.0;
}

} // namespace

ksSalesOrder::ksSalesOrder(QObject* parent) : ksBizObj(parent)
{
    m_name = QStringLiteral("ksSalesOrder");
    m_alias = QStringLiteral("ksSalesOrder");
    m_cResource = QStringLiteral("SalesOrder");
    m_cSaveFile = QStringLiteral("wxWebOrder.txt");
    // Empty values of the web order leave the defaults standing.
    m_lStripBlankFieldsOnSetRecord = true;
}

ksSalesOrder::~ksSalesOrder() = default;

void ksSalesOrder::setFieldDefaults()
{
    setFieldDefault(QStringLiteral("clerkNumber"), setting("oBackOfficeApp", "nClerkNumber", Value(0.0)));
}

RecordPtr ksSalesOrder::appendBlank()
{
    m_aDetails.clear();
    return ksBizObj::appendBlank();
}

QString ksSalesOrder::beforeRemapToKS(const RecordPtr& record, const QString& text)
{
    QString out = text;
    out += QStringLiteral("**START TRANSACTION\r\n");
    out += QStringLiteral("TypeName=") + settingText("oBackOfficeApp", "cKSTranType", QStringLiteral("WebOrder")) +
           QStringLiteral("\r\n");
    out += QStringLiteral("Customer Phone=") + shown(record, "billToPhone") + QStringLiteral("\r\n");
    out += QStringLiteral("Tax Table=") + settingText("oBackOfficeApp", "cKSTaxTable", QStringLiteral("O")) +
           QStringLiteral("\r\n");
    record->remove("billToPhone");
    return out;
}

QString ksSalesOrder::beforeRemapToKSField(const RecordPtr& record, const QString& line)
{
    QString out = line;
    if (out.startsWith(QLatin1String("Payment Loop - Name"))) {
        const Value date = record->get("enterDate");
        QString day;
        if (date.isDate() && !date.date().isEmpty()) day = QString::fromStdString(formatDate(date.date(), true));
        else if (date.isDateTime() && !date.dateTime().isEmpty())
            day = QString::fromStdString(formatDate(date.dateTime().date(), true));
        const double amount = amountOf(record, "subTotal") + amountOf(record, "shipping") + amountOf(record, "tax");
        out += QStringLiteral("Payment Loop - Date=") + day + QStringLiteral("\r\n");
        out += QStringLiteral("Payment Loop - Amount=") + QString::fromStdString(formatNumber(amount, 2, true)) +
               QStringLiteral("\r\n");
    } else if (out.startsWith(QLatin1String("Order Number"))) {
        out.replace(0, out.indexOf(QLatin1Char('=')) + 1,
                    QStringLiteral("Order Number=") + settingText("oApp", "cSalesOrderPrefix", QStringLiteral("W")));
    } else if (out.startsWith(QLatin1String("Contact Lookup Name"))) {
        out += QStringLiteral("Contact Name=") + shown(record, "recipient") + QStringLiteral("\r\n");
        out += QStringLiteral("Contact Tax Table=") + settingText("oBackOfficeApp", "cKSTaxTable", QStringLiteral("O")) +
               QStringLiteral("\r\n");
    }
    return out;
}

QString ksSalesOrder::afterRemapToKS(const RecordPtr&, const QString& text)
{
    QString out = text;
    for (const QString& block : m_aDetails)
        if (!block.isEmpty()) out += block;
    return out + QStringLiteral("**END TRANSACTION\r\n");
}

bool ksSalesOrder::allowSerialize(const QString& field)
{
    if (field.startsWith(QLatin1String("shipping"), Qt::CaseInsensitive) &&
        !settingFlag("oBackOfficeApp", "lUseHeaderShipping"))
        return false;
    if (field.startsWith(QLatin1String("tax"), Qt::CaseInsensitive) && settingFlag("oWebApp", "lUseAutoTax"))
        return false;
    return true;
}
