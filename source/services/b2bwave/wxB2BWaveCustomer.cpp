/*
 * Adapts the shared base to customers: cursor tags, defaults, the clean-up of an outgoing record
 * and a search by e-mail. The clean-up exchanges a price list name for its id through a second
 * object, which is queried on first use and then kept. isInStore hands text that looks like an
 * e-mail address to isEmailInStore and leaves everything else to the base. The e-mail search
 * leaves its outcome in m_nWebPK and m_lastResponse and passes it to isInStoreHook.
 */
#include "wxB2BWaveCustomer.h"

#include "WebApiHost.h"
#include "bkRest.h"
#include "jsontext.h"
#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveCustomer::wxB2BWaveCustomer(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveCustomer");
    m_cResource = QStringLiteral("customer");
    m_cEndPoint = QStringLiteral("customers");
    m_alias = QStringLiteral("waveCustomer");
}

void wxB2BWaveCustomer::addTags()
{
    wxB2BWaveBizObj::addTags();
    // The text keys are upper-cased, so a value has to be upper-cased too before it is looked up
    // through them.
    addTagsIfFields({{"webPK", "webPK"}, {"email", "UPPER(email)"}, {"fullname", "UPPER(fullname)"},
                     {"company", "UPPER(company)"}, {"customerNo", "UPPER(customerNumber)"}});
}

void wxB2BWaveCustomer::setFieldDefaults() { setDefaults({{"approved", Value(true)}, {"invoice_same", Value(true)}}); }

wxB2BWaveBizObj* wxB2BWaveCustomer::getPriceList()
{
    // Only a found object is remembered: after a null result the next call asks for it again.
    if (m_priceList) return m_priceList;
    m_priceList = qobject_cast<wxB2BWaveBizObj*>(getObjectRef(QStringLiteral("b2bwavePriceList"), QStringLiteral("oWebPriceList")));
    // The rows must be loaded here, because getWebPKByName searches the cursor.
    if (m_priceList) m_priceList->query();
    return m_priceList;
}

void wxB2BWaveCustomer::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    bool found = false;
    const Value name = remote->get("pricelist");
    if (name.isText() && !QString::fromStdString(name.text()).trimmed().isEmpty()) {
        if (wxB2BWaveBizObj* lists = getPriceList()) {
            const qlonglong id = lists->getWebPKByName(QString::fromStdString(name.text()).trimmed());
            // An unknown name gives -1, so only a positive id counts as found.
            if (id > 0) {
                remote->set("pricelist_id", Value(static_cast<int64_t>(id)));
                found = true;
            }
        }
    }
    // A price list the store does not know is no error: the customer goes without one.
    if (!found) remote->remove("pricelist_id");
    remote->remove("pricelist");
    const Value company = remote->get("company_name");
    if (company.isNull() || (company.isText() && QString::fromStdString(company.text()).trimmed().isEmpty()))
        remote->set("company_name", Value("<none>"));
    const Value email = remote->get("email");
    if (remote->hasProperty("email") && (email.isNull() || email.isEmpty())) remote->remove("email");
    // An id of 0 is left out: with sales_rep_id 0 and customer_id 12, only customer_id stays.
    for (const char* m : {"sales_rep_id", "customer_id"})
        if (remote->hasProperty(m) && remote->get(m).isNumeric() && remote->get(m).toInt() == 0) remote->remove(m);
}

bool wxB2BWaveCustomer::isInStore(const Value& search)
{
    if (search.isText()) {
        const QString text = QString::fromStdString(search.text()).trimmed();
        if (text.contains(QLatin1Char('@')) && text.contains(QLatin1Char('.'))) return isEmailInStore(text);
    }
    return wxB2BWaveBizObj::isInStore(search);
}

bool wxB2BWaveCustomer::isEmailInStore(const QString& email)
{
    return guard("isEmailInStore", [&] {
        if (email.trimmed().isEmpty()) {
            m_cErrorText = QStringLiteral("No email specified.");
            return false;
        }
        m_cErrorText.clear();
        // Reset before the request, so a search without a match leaves 0 and not the id of an
        // earlier customer.
        m_nWebPK = 0;
        if (!subdomainIsValid()) return false;
        bkRest* rest = getRest();
        if (!rest) return false;
        const QString path = apiPathPart() + cEndPoint();
        saveJSON(path, QStringLiteral("B2BWavecustomerEmailInStoreRequestURL.txt"));
        auto search = Record::make();
        search->set("email_eq", Value(email.trimmed().toStdString()));
        // The REST object is kept between requests, so parameters of an earlier one must not
        // travel with this search.
        rest->clearAllQueryParams();
        m_lastResponse = rest->fullRequestString("GET", path.toStdString(), serialize(Value(std::shared_ptr<Object>(search))));
        saveJSON(QString::fromStdString(formatjson(m_lastResponse)), QStringLiteral("B2BWavecustomerEmailInStoreResponse.json"));
        RecordPtr found;
        // A status such as 200 or 201 passes; an empty list, or a first entry without a customer
        // member, still counts as not found.
        if (QString::number(rest->nResponseStatusCode).startsWith(QLatin1String("20"))) {
            if (auto list = asCollection(deserialize(m_lastResponse)); list && list->count() > 0) {
                // Items count from 1, and only the first match is used.
                if (auto first = asRecord(list->item(1))) found = asRecord(first->get("customer"));
            }
        }
        if (!found) {
            isInStoreHook(Value());
            return false;
        }
        m_nWebPK = found->get("id").toInt();
        isInStoreHook(Value(std::shared_ptr<Object>(found)));
        return true;
    });
}
