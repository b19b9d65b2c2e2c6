#include "StoredRows.h"

#include "DataSession.h"
#include "ServerBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkRuntimeError.h"

namespace bk::catalog {

CursorPtr readStored(bkCursorAdapter& adapter, const std::string& sql, const std::vector<Value>& args)
{
    SessionScope scope(adapter.workSession());
    CursorPtr rows;
    if (adapter.isServer()) {
        if (!adapter.serverBackend() && !adapter.sqlconnect())
            throw bkRuntimeError(err::InvalidOperation, "No server connection to read " +
                                                            adapter.getTable().toStdString() + ".");
        rows = adapter.serverBackend()->select(sql, args);
    } else {
        rows = adapter.connection().select(sql, args);
    }
    // Callers answer from the rows: an empty answer for a failed read would
    // be a wrong one.
    if (!rows)
        throw bkRuntimeError(err::InvalidOperation, "The table " + adapter.getTable().toStdString() + " could not be read.");
    return rows;
}

} // namespace bk::catalog
