/*
 * Ties the generic store object to the price list resource and gives its cursor two more index
 * tags for finding a list by name.
 */
#include "wxB2BWavePriceList.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWavePriceList::wxB2BWavePriceList(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWavePriceList");
    m_cResource = QStringLiteral("priceList");
    m_cEndPoint = QStringLiteral("pricelists");
    m_alias = QStringLiteral("wavePriceList");
}

void wxB2BWavePriceList::addTags()
{
    wxB2BWaveBizObj::addTags();
    // The keys are in capitals, so a lookup must capitalise too: "Retail" is found as "RETAIL".
    addTagsIfFields({{"name", "UPPER(name)"}, {"shortName", "UPPER(shortName)"}});
}
