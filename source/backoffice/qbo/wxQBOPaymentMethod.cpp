#include "wxQBOPaymentMethod.h"

wxQBOPaymentMethod::wxQBOPaymentMethod(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOPaymentMethod");
    m_cResource = QStringLiteral("PaymentMethod");
    m_cEndPoint = QStringLiteral("PaymentMethod");
    m_alias = QStringLiteral("qboPayMeth");
}

int wxQBOPaymentMethod::queryByName(const QString& name)
{
    setCWhere(QString());
    setCWhere(QStringLiteral("Name = ") + quoted(name));
    return query();
}

QString wxQBOPaymentMethod::getIdByName(const QString& name)
{
    if (queryByName(name) != 1) return QStringLiteral("-1");
    return QString::fromStdString(getValue(QStringLiteral("Id")).toString()).trimmed();
}
