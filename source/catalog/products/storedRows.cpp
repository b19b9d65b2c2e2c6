/*
 * Runs one select on the server's connection or the local one, as table.isServer() decides, and
 * either returns a cursor or throws, so callers need no null check.
 */
#include "storedRows.h"

#include "DataSession.h"
#include "ServerBackend.h"
#include "SqliteDatabase.h"
#include "bkCursorAdapter.h"
#include "bkRuntimeError.h"

namespace bk::catalog {

CursorPtr storedRows(bkCursorAdapter& table, const std::string& sql, const std::vector<Value>& params)
{
    // Held until the return, so the select of either branch runs within the table's session.
    SessionScope scope(table.workSession());
    CursorPtr rows;
    if (table.isServer()) {
        if (!table.serverBackend())
            throw bkRuntimeError(err::InvalidOperation, "No server connection to read " + table.getTable().toStdString() + ".");
        rows = table.serverBackend()->select(sql, params);
    } else {
        rows = table.connection().select(sql, params);
    }
    if (!rows) throw bkRuntimeError(err::InvalidOperation, "The table " + table.getTable().toStdString() + " could not be read.");
    return rows;
}

} // namespace bk::catalog
