/*
 * Names the resource and end point that the shared base uses for categories, and turns a numeric
 * parent of 0 into null in the outgoing record.
 */
#include "wxB2BWaveCategory.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveCategory::wxB2BWaveCategory(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveCategory");
    m_cResource = QStringLiteral("category");
    m_cEndPoint = QStringLiteral("categories");
    m_alias = QStringLiteral("waveCategory");
}

// Parent 0 is a top-level category, which the store knows by a null parent.
void wxB2BWaveCategory::preSaveHook(const RecordPtr& remote)
{
    // An absent or non-numeric parent_id passes through unchanged.
    if (remote && remote->hasProperty("parent_id") && remote->get("parent_id").isNumeric() &&
        remote->get("parent_id").toInt() == 0)
        remote->set("parent_id", Value());
}
