#include "wxB2BWaveBrand.h"

#include "Record.h"
#include "webtext.h"

using namespace bk;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

wxB2BWaveBrand::wxB2BWaveBrand(QObject* parent) : wxB2BWaveBizObj(parent)
{
    m_name = QStringLiteral("wxB2BWaveBrand");
    m_cResource = QStringLiteral("brand");
    m_cEndPoint = QStringLiteral("brands");
    m_alias = QStringLiteral("waveBrand");
    m_cWebPKField = QStringLiteral("oemID");
    m_lSupportsGetByID = false;
}

void wxB2BWaveBrand::setFieldDefaults() { setDefaults({{"active", Value(true)}}); }

// A brand without a new logo goes without image members, so the store keeps
// the logo it has.
void wxB2BWaveBrand::preSaveHook(const RecordPtr& remote)
{
    if (!remote || !remote->get("image_data").isEmpty()) return;
    for (const char* m : {"image_data", "image_content_type", "image_file_name"}) remote->remove(m);
}
