/*
 * Looks up back-office keys for orders going to QuickBooks, picks the customer record an order
 * belongs to, and readies the batch text for sending. Key lookups run through two catalogue
 * adapters that are made on first use, shared by later lookups and let go in destroySteps. The
 * customer choice is static: it works on the cursor and field names handed in and leaves the
 * object's state alone.
 */
#include "bkwQBWriterBase.h"

#include "bkObjectFactory.h"
#include "bkXMLBuilder.h"
#include "bkwCursorAdapter.h"
#include "bkwCustomerCursorAdapter.h"
#include "bkwQBCursorAdapter.h"

using bk::Value;
using namespace bk::backoffice::qbreaders;

namespace {

QString rtrimmed(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) --n;
    return text.left(n);
}

// A key that is not text gives an empty string, which callers read as "not found". Trailing blanks
// of a padded key go, leading ones stay.
QString keyText(const Value& key) { return key.isText() ? rtrimmed(QString::fromStdString(key.text())) : QString(); }

QString cellText(const bk::Cursor& c, bk::RecNo r, const char* field)
{
    const Value v = c.value(r, field);
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
}

} // namespace

bkwQBWriterBase::bkwQBWriterBase(QObject* parent) : bkwInvoiceMulti(parent)
{
    m_name = QStringLiteral("bkwQBWriterBase");
}

bkwQBWriterBase::~bkwQBWriterBase() = default;

void bkwQBWriterBase::destroySteps()
{
    bkwInvoiceMulti::destroySteps();
    if (m_oProducts) m_oProducts->release();
    m_oProducts.clear();
    if (m_oCustomers) m_oCustomers->release();
    m_oCustomers.clear();
}

QString bkwQBWriterBase::salesOrderNumber(const pugi::xml_node& invoice)
{
    return appText("cSalesOrderPrefix", QStringLiteral("W")) + getNodeValue(invoice, QStringLiteral("InvoiceNumber")).trimmed();
}

void bkwQBWriterBase::setProcessed(const pugi::xml_node& invoice, const QVariant& key)
{
    bkwInvoiceMulti::setProcessed(invoice);
    // The base call has to come first: it provides the order's row, whose success column is then
    // overwritten with the key. cnInvoiceSuccess counts from 1, the row from 0.
    lastRow()[cnInvoiceSuccess - 1] = key;
}

bool bkwQBWriterBase::inState(const QString& state) const
{
    // A home state of "NY" accepts "ny  " as well as "NYC", since the setting decides how many
    // characters are compared.
    return rtrimmed(state).startsWith(appText("cHomeState"), Qt::CaseInsensitive);
}

bkwCursorAdapter* bkwQBWriterBase::products()
{
    if (!m_oProducts) {
        m_oProducts = qobject_cast<bkwCursorAdapter*>(
            bkObjectFactory::instance().makeInSession(DataSessionID(), QStringLiteral("product")));
        if (m_oProducts) m_oProducts->setProperty("lAllProducts", true);
    }
    // The flag is set after a query that returned 0 or more, so a failed query is tried again on
    // the next call. The adapter is returned in both cases.
    if (m_oProducts && !m_productsQueried) m_productsQueried = m_oProducts->query() >= 0;
    return m_oProducts;
}

bkwCustomerCursorAdapter* bkwQBWriterBase::customers()
{
    if (!m_oCustomers)
        m_oCustomers = qobject_cast<bkwCustomerCursorAdapter*>(
            bkObjectFactory::instance().makeInSession(DataSessionID(), QStringLiteral("customer")));
    if (m_oCustomers && !m_customersQueried) m_customersQueried = m_oCustomers->query() >= 0;
    return m_oCustomers;
}

QString bkwQBWriterBase::productKey(const Value& search, const QString& tag)
{
    bkwCursorAdapter* p = products();
    if (!p || search.isNull() || (search.isText() && QString::fromStdString(search.text()).trimmed().isEmpty())) return {};
    return keyText(p->getPOSPK(search, tag));
}

bool bkwQBWriterBase::emptyBatch(const QString& customerError)
{
    if (customerError.isEmpty()) return true;
    m_cErrorText = customerError;
    return false;
}

QString bkwQBWriterBase::escapedBatch(const QString& batch)
{
    const std::string text = batch.toStdString();
    bkXMLBuilder* builder = oXMLBuilder();
    return QString::fromStdString(builder ? builder->escape(text, true) : text);
}

QString bkwQBWriterBase::customerKey(const QString& number)
{
    bkwCustomerCursorAdapter* c = customers();
    return c ? keyText(c->getPOSPK(number)) : QString();
}

// An e-mail match is tried first, then the name, then a new numbered name. Row 0 can mean "none"
// because cursor rows count from 1.
bkwQBWriterBase::CustomerChoice bkwQBWriterBase::chooseCustomer(const bk::Cursor& c, const QString& nameIn,
                                                                const QString& emailIn, const char* emailField,
                                                                const char* ownNameField, const char* nameField)
{
    const QString name = nameIn.trimmed();
    const QString email = emailIn.trimmed().toLower();
    const auto byName = [&](const QString& wanted) -> bk::RecNo {
        for (bk::RecNo r = 1; r <= c.reccount(); ++r)
            if (!c.isDeleted(r) && cellText(c, r, nameField).compare(wanted, Qt::CaseInsensitive) == 0) return r;
        return 0;
    };
    // For the name "Ann Lee" this accepts "Ann Lee" and "Ann Lee 2", but not "Ann Lee 02" (the
    // tail must equal its own number text), "Ann Lee 101" or "Ann Leeds".
    const auto isOurName = [&](const QString& stored) {
        if (stored.compare(name, Qt::CaseInsensitive) == 0) return true;
        if (!stored.startsWith(name + QLatin1Char(' '), Qt::CaseInsensitive)) return false;
        const QString tail = stored.mid(name.size() + 1);
        bool ok = false;
        const int n = tail.toInt(&ok);
        return ok && n >= 2 && n <= 100 && tail == QString::number(n);
    };
    bk::RecNo byEmail = 0;
    if (!email.isEmpty())
        for (bk::RecNo r = 1; r <= c.reccount() && !byEmail; ++r)
            if (!c.isDeleted(r) && cellText(c, r, emailField).toLower() == email) byEmail = r;

    // The stored name is returned, not the order's, so a customer already numbered "Ann Lee 2"
    // keeps that name when modified.
    if (byEmail && isOurName(cellText(c, byEmail, ownNameField))) return {byEmail, cellText(c, byEmail, ownNameField)};
    const bk::RecNo found = byName(name);
    if (!found) return {0, name};
    // An order without an e-mail matches a row without one, as both are empty. Otherwise, with
    // "Ann Lee" and "Ann Lee 2" taken, the new customer becomes "Ann Lee 3".
    if (cellText(c, found, emailField).toLower() != email) {
        int n = 2;
        while (n < 100 && byName(name + QLatin1Char(' ') + QString::number(n))) ++n;
        return {0, name + QLatin1Char(' ') + QString::number(n)};
    }
    return {found, name};
}
