/*
 * Finds a payment method's Id by its name: the query's count goes to onlyValue, which answers "-1"
 * unless exactly one entity matched.
 */
#include "wxQBOPaymentMethod.h"

wxQBOPaymentMethod::wxQBOPaymentMethod(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOPaymentMethod");
    m_cResource = QStringLiteral("PaymentMethod");
    m_cEndPoint = QStringLiteral("PaymentMethod");
    m_alias = QStringLiteral("qboPayMeth");
}

int wxQBOPaymentMethod::queryByName(const QString& name) { return queryByEqual(QStringLiteral("Name"), name); }

QString wxQBOPaymentMethod::getIdByName(const QString& name) { return onlyValue(queryByName(name), QStringLiteral("Id")); }
