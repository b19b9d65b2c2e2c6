#pragma once

#include "wxQBOBizObj.h"

// The company's payment methods, looked up by name for each receipt.
class wxQBOPaymentMethod : public wxQBOBizObj {
    Q_OBJECT
public:
    explicit wxQBOPaymentMethod(QObject* parent = nullptr);

    Q_INVOKABLE int queryByName(const QString& name);
    // The Id when exactly one payment method has the name, else "-1".
    Q_INVOKABLE QString getIdByName(const QString& name);
};
