#include "CursorVTable.h"

#include "DataSession.h"
#include "SqliteTypes.h"

#include <sqlite3.h>

#include <cstring>
#include <vector>

namespace bk {

namespace {

struct ModuleAux {
    int sessionId;
    std::string alias;
};

struct CursorTab {
    sqlite3_vtab base;
    ModuleAux* aux;
    std::weak_ptr<Cursor> cursor;
};

struct CursorScan {
    sqlite3_vtab_cursor base;
    std::shared_ptr<Cursor> cursor;
    bool hideDeleted = true;
    RecNo row = 0;
    RecNo last = 0;

    void skipHidden()
    {
        while (hideDeleted && row <= last && cursor->isDeleted(row)) ++row;
    }
};

std::string quoteName(std::string_view n)
{
    std::string out = "\"";
    for (char c : n) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

int setError(sqlite3_vtab* tab, const std::string& msg)
{
    sqlite3_free(tab->zErrMsg);
    tab->zErrMsg = sqlite3_mprintf("%s", msg.c_str());
    return SQLITE_ERROR;
}

int xConnect(sqlite3* db, void* pAux, int, const char* const*, sqlite3_vtab** ppVtab, char** pzErr)
{
    auto* aux = static_cast<ModuleAux*>(pAux);
    DataSession* s = DataSession::byId(aux->sessionId);
    CursorPtr c = s ? s->find(aux->alias) : nullptr;
    if (!c) {
        *pzErr = sqlite3_mprintf("Alias '%s' is not found.", aux->alias.c_str());
        return SQLITE_ERROR;
    }
    std::string ddl = "CREATE TABLE x(";
    const Schema& schema = c->schema();
    for (std::size_t i = 0; i < schema.size(); ++i) {
        if (i) ddl += ", ";
        ddl += quoteName(schema[i].name) + " " + SqliteTypes::declaredType(schema[i]);
    }
    ddl += ")";
    const int rc = sqlite3_declare_vtab(db, ddl.c_str());
    if (rc != SQLITE_OK) return rc;
    auto* tab = new CursorTab{};
    tab->aux = aux;
    tab->cursor = c;
    *ppVtab = &tab->base;
    return SQLITE_OK;
}

int xDisconnect(sqlite3_vtab* v)
{
    delete reinterpret_cast<CursorTab*>(v);
    return SQLITE_OK;
}

int xBestIndex(sqlite3_vtab* v, sqlite3_index_info* info)
{
    auto* tab = reinterpret_cast<CursorTab*>(v);
    const auto c = tab->cursor.lock();
    const double rows = c ? static_cast<double>(c->reccount()) : 1.0;
    info->estimatedCost = rows + 1;
    info->estimatedRows = static_cast<sqlite3_int64>(rows) + 1;
    return SQLITE_OK;
}

int xOpen(sqlite3_vtab* v, sqlite3_vtab_cursor** out)
{
    auto* tab = reinterpret_cast<CursorTab*>(v);
    auto c = tab->cursor.lock();
    DataSession* s = DataSession::byId(tab->aux->sessionId);
    if (!c || !s || s->find(tab->aux->alias) != c) return setError(v, "Alias '" + tab->aux->alias + "' is not found.");
    auto* scan = new CursorScan{};
    scan->cursor = std::move(c);
    scan->hideDeleted = s->settings().deleted;
    *out = &scan->base;
    return SQLITE_OK;
}

int xClose(sqlite3_vtab_cursor* cur)
{
    delete reinterpret_cast<CursorScan*>(cur);
    return SQLITE_OK;
}

int xFilter(sqlite3_vtab_cursor* cur, int, const char*, int, sqlite3_value**)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    scan->row = 1;
    scan->last = scan->cursor->reccount();
    scan->skipHidden();
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor* cur)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    ++scan->row;
    scan->skipHidden();
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor* cur)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    return scan->row > scan->last || scan->row > scan->cursor->reccount();
}

int xColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    const Schema& schema = scan->cursor->schema();
    if (col < 0 || col >= static_cast<int>(schema.size())) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    SqliteTypes::resultField(ctx, schema[static_cast<std::size_t>(col)], scan->cursor->value(scan->row, col));
    return SQLITE_OK;
}

int xRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid)
{
    *rowid = reinterpret_cast<CursorScan*>(cur)->row;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    sqlite3_module m;
    std::memset(&m, 0, sizeof m);
    m.iVersion = 1;
    m.xCreate = nullptr; // eponymous only: no CREATE VIRTUAL TABLE
    m.xConnect = xConnect;
    m.xBestIndex = xBestIndex;
    m.xDisconnect = xDisconnect;
    m.xDestroy = xDisconnect;
    m.xOpen = xOpen;
    m.xClose = xClose;
    m.xFilter = xFilter;
    m.xNext = xNext;
    m.xEof = xEof;
    m.xColumn = xColumn;
    m.xRowid = xRowid;
    return m;
}

const sqlite3_module kModule = makeModule();

void destroyAux(void* p) { delete static_cast<ModuleAux*>(p); }

} // namespace

void CursorVTable::sync(sqlite3* db, DataSession* session)
{
    std::vector<std::string> open;
    if (session) open = session->aliases();

    for (auto it = m_registered.begin(); it != m_registered.end();) {
        CursorPtr now = session ? session->find(it->first) : nullptr;
        const auto was = it->second.cursor.lock();
        if (now && now == was && now->schema().schemaText() == it->second.schemaText) {
            ++it;
            continue;
        }
        // Removing the module disconnects its cached table, so a replaced
        // cursor is declared afresh below.
        sqlite3_create_module_v2(db, it->first.c_str(), nullptr, nullptr, nullptr);
        it = m_registered.erase(it);
    }
    for (const std::string& alias : open) {
        if (m_registered.count(alias)) continue;
        CursorPtr c = session->find(alias);
        if (!c) continue;
        auto* aux = new ModuleAux{session->id(), alias};
        if (sqlite3_create_module_v2(db, alias.c_str(), &kModule, aux, destroyAux) != SQLITE_OK) continue;
        m_registered.emplace(alias, Entry{c, c->schema().schemaText()});
    }
}

void CursorVTable::clear(sqlite3* db)
{
    for (const auto& [alias, e] : m_registered) sqlite3_create_module_v2(db, alias.c_str(), nullptr, nullptr, nullptr);
    m_registered.clear();
}

} // namespace bk
