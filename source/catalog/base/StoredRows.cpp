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
    if (adapter.isServer()) {
        if (!adapter.serverBackend() && !adapter.sqlconnect())
            throw bkRuntimeError(err::InvalidOperation, "No server connection to read " +
                                                            adapter.getTable().toStdString() + ".");
        return adapter.serverBackend()->select(sql, args);
    }
    return adapter.connection().select(sql, args);
}

} // namespace bk::catalog
