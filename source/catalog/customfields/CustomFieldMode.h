#pragma once

#include <QString>

namespace bk::catalog {

// The factory key of the custom-field table in the mode the application is
// set to now: "cfLink" with lUseLinkedCustomFields, else "customField". Both
// classes present the same row (parent, fkParent, name, text, webPK,
// webFKParent and the sync stamps), so the web push, the cascades and the
// daily upkeep choose the key at each call and treat either alike.
QString customFieldTableKey();

} // namespace bk::catalog
