#pragma once

#include "bkSession.h"

// Writes a 10-digit (area code first) or 7-digit phone number with dashes or
// with the area code in parentheses. Anything else comes back as stored.
class bkPhone : public bkSession {
    Q_OBJECT
    Q_PROPERTY(QString cPhone MEMBER m_cPhone)

public:
    explicit bkPhone(QObject* parent = nullptr);

    // values[0]: the number, stored when not empty.
    bool init(const QVariantList& values = {}) override;

    QString cPhone() const { return m_cPhone; }
    void setCPhone(const QString& v) { m_cPhone = v; }

    Q_INVOKABLE QString withDashes() const;
    Q_INVOKABLE QString withParens() const;

private:
    QString digits() const;
    QString m_cPhone;
};
