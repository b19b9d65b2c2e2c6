/*
 * Ties the generic store object to the sales rep resource, with index tags for finding a rep and
 * defaults for new rows.
 */
#include "wxB2BWaveSalesRep.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveSalesRep::wxB2BWaveSalesRep(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveSalesRep");
    m_cResource = QStringLiteral("sales_rep");
    m_cEndPoint = QStringLiteral("sales_reps");
    m_alias = QStringLiteral("waveSalesRep");
}

void wxB2BWaveSalesRep::addTags()
{
    wxB2BWaveBizObj::addTags();
    // Name and email are keyed in capitals so that case does not matter once the sought text is
    // capitalised; webPK is keyed as stored.
    addTagsIfFields({{"webPK", "webPK"}, {"name", "UPPER(name)"}, {"email", "UPPER(email)"}});
}

void wxB2BWaveSalesRep::setFieldDefaults()
{
    // A new rep starts active with every permission listed here, so a narrower one must be set
    // explicitly.
    setDefaults({{"is_active", Value(true)}, {"can_edit_order_discount", Value(true)},
                 {"can_edit_order_status", Value(true)}, {"can_edit_customer", Value(true)},
                 {"can_view_customer_payments", Value(true)}, {"can_view_products", Value(true)},
                 {"can_impersonate_customer", Value(true)}, {"receive_email_notifications", Value(true)}});
}
