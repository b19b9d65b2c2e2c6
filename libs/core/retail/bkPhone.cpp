#include "bkPhone.h"

bkPhone::bkPhone(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkPhone");
}

bool bkPhone::init(const QVariantList& values)
{
    if (!bkSession::init(values)) return false;
    const QString phone = values.value(0).toString();
    if (!phone.isEmpty()) m_cPhone = phone;
    return true;
}

QString bkPhone::digits() const
{
    // Only the punctuation of the usual writings goes: inner blanks and dots
    // stay, so "201 555 0142" is not taken for a number we can regroup.
    QString s = m_cPhone.trimmed();
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('('));
    s.remove(QLatin1Char(')'));
    return s;
}

QString bkPhone::withDashes() const
{
    const QString d = digits();
    if (d.size() == 10) return d.left(3) + QLatin1Char('-') + d.mid(3, 3) + QLatin1Char('-') + d.right(4);
    if (d.size() == 7) return d.left(3) + QLatin1Char('-') + d.right(4);
    return m_cPhone;
}

QString bkPhone::withParens() const
{
    const QString d = digits();
    if (d.size() == 10)
        return QLatin1Char('(') + d.left(3) + QStringLiteral(") ") + d.mid(3, 3) + QLatin1Char('-') + d.right(4);
    if (d.size() == 7) return d.left(3) + QLatin1Char('-') + d.right(4);
    return m_cPhone;
}
