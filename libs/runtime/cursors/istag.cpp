/*
 * Looks for a tag by the beginning of its name among the tags of the cursor open under an alias.
 */
#include "istag.h"

#include "DataSession.h"
#include "Names.h"
#include "bkRuntimeError.h"

namespace bk {

bool istag(std::string_view tagName, std::string_view alias, int sessionId)
{
    if (sessionId) {
        DataSession* s = DataSession::byId(sessionId);
        if (!s) throw bkRuntimeError(err::InvalidArgument, "Data session " + std::to_string(sessionId) + " does not exist.");
        // The switch comes before the alias is looked up and stays in force when that lookup
        // fails.
        DataSession::setCurrent(s);
    }
    CursorPtr c = DataSession::current().find(alias);
    if (!c) throw bkRuntimeError(err::AliasNotFound, "Alias " + upper(alias) + " not found.");
    for (const auto& t : c->tags())
        if (istartsWith(t.name, tagName)) return true;
    return false;
}

} // namespace bk
