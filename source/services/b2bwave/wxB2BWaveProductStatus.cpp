/*
 * Ties the generic store object to the product status resource, adds a name index and gives new
 * rows a default.
 */
#include "wxB2BWaveProductStatus.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveProductStatus::wxB2BWaveProductStatus(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveProductStatus");
    m_cResource = QStringLiteral("status_product");
    m_cEndPoint = QStringLiteral("status_products");
    m_alias = QStringLiteral("waveProdStatus");
}

void wxB2BWaveProductStatus::addTags()
{
    wxB2BWaveBizObj::addTags();
    // Lookups must pass the name in capitals, as the key is UPPER(name).
    addTagsIfFields({{"name", "UPPER(name)"}});
}

// A new status lets its products be ordered unless told otherwise.
void wxB2BWaveProductStatus::setFieldDefaults() { setDefaults({{"canOrder", Value(true)}}); }
