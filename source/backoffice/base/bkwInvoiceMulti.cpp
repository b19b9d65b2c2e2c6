#include "bkwInvoiceMulti.h"

#include "AppServices.h"

bkwInvoiceMulti::bkwInvoiceMulti(QObject* parent) : bkwInvoice(parent)
{
    m_name = QStringLiteral("bkwInvoiceMulti");
}

bkwInvoiceMulti::~bkwInvoiceMulti() = default;

void bkwInvoiceMulti::addInvoice(const pugi::xml_node&)
{
    if (!m_oInvoices) m_oInvoices = getInvoicesObject();
}

bool bkwInvoiceMulti::sync(const NodeList& invoices)
{
    m_oWebInvoices = invoices;
    for (const pugi::xml_node& invoice : invoices) {
        if (failedWithoutLines(invoice)) continue;
        addInvoice(invoice);
        emit progressUpdate();
    }
    bk::AppServices& app = bk::AppServices::current();
    app.postMessage(QStringLiteral("Connecting to ") + posSystem() + QStringLiteral("..."), true);
    const bool sent = sendInvoices();
    app.clearMessage();
    return sent;
}
