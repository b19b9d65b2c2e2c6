#pragma once

#include <QString>

namespace bk::catalog {

// The factory key of the custom-field table in the mode the application is
// set to now: "cfLink" with lUseLinkedCustomFields, else "customField". Both
// classes present the same row (parent, fkParent, name, text, webPK,
// webFKParent and the sync stamps), so the web push, the cascades and the
// daily upkeep choose the key at each call and treat either alike.
QString customFieldTableKey();

// The key of the nameText tag of both classes: the trimmed name and the text
// as one upper-case key, padded to 240 characters.
inline QString nameTextKey() { return QStringLiteral("padr(upper(alltrim(name) + text), 240)"); }

} // namespace bk::catalog
