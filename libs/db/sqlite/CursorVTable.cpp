#include "CursorVTable.h"

#include "DataSession.h"
#include "SqliteTypes.h"
#include "TextCompare.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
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

// Fields whose equality SQLite decides as the lookups below do: texts by
// their bytes, numbers by their value. Dates, logicals and blobs are scanned.
bool canLookUp(const Field& f)
{
    switch (f.type) {
    case FieldType::Character:
    case FieldType::Memo:
    case FieldType::Numeric:
    case FieldType::Integer:
    case FieldType::Currency: return true;
    default: return false;
    }
}

bool isText(const Field& f) { return f.type == FieldType::Character || f.type == FieldType::Memo; }

// The text SQLite sees of a text field's value: C(n) without its padding.
std::string_view textKey(const Field& f, const Value& v)
{
    return f.type == FieldType::Character ? rtrimView(v.text()) : std::string_view(v.text());
}

// The rows of one column by the value SQLite sees. Building keys over the
// whole column costs about ten passes that compare the rows one by one, so
// the first look-ups of a statement (all of them in a point select or a
// short IN list) make such passes; a statement that goes on looking up (the
// inner side of a join) then builds the keys and keeps them for the rest of
// it, paying a few passes more than building at once would.
struct ColumnKeys {
    static constexpr int kScansBeforeKeys = 4;

    int scans = 0;
    bool built = false;
    std::unordered_map<std::string, std::vector<RecNo>> texts;
    std::unordered_map<double, std::vector<RecNo>> numbers;

    std::vector<RecNo> rowsEqual(const Cursor& c, int col, const Value& key)
    {
        const Field& f = c.schema()[static_cast<std::size_t>(col)];
        if (!built && scans < kScansBeforeKeys) {
            ++scans;
            return scan(c, col, f, key);
        }
        if (!built) build(c, col, f);
        if (isText(f)) {
            if (auto found = texts.find(key.text()); found != texts.end()) return found->second;
        } else {
            if (auto found = numbers.find(key.toDouble()); found != numbers.end()) return found->second;
        }
        return {};
    }

private:
    // textKey(f, v) == key, with the first bytes compared before the padding
    // is looked at: most rows differ there. The cells are read as held, so
    // padded or not, a look-up leaves them as they are.
    static bool textEquals(const Field& f, std::string_view text, std::string_view key)
    {
        if (text.substr(0, key.size()) != key) return false;
        return f.type == FieldType::Character ? rtrimView(text).size() == key.size() : text.size() == key.size();
    }

    static std::vector<RecNo> scan(const Cursor& c, int col, const Field& f, const Value& key)
    {
        std::vector<RecNo> rows;
        const bool text = isText(f);
        const std::string_view keyText = text ? std::string_view(key.text()) : std::string_view();
        const double keyNumber = text ? 0.0 : key.toDouble();
        for (RecNo r = 1; r <= c.reccount(); ++r) {
            const Value& v = c.heldValue(r, col);
            if (v.isNull()) continue;
            if (text ? textEquals(f, v.text(), keyText) : v.toDouble() == keyNumber) rows.push_back(r);
        }
        return rows;
    }

    void build(const Cursor& c, int col, const Field& f)
    {
        built = true;
        for (RecNo r = 1; r <= c.reccount(); ++r) {
            const Value& v = c.heldValue(r, col);
            if (v.isNull()) continue;
            if (isText(f))
                texts[std::string(textKey(f, v))].push_back(r);
            else
                numbers[v.toDouble()].push_back(r);
        }
    }
};

struct CursorScan {
    sqlite3_vtab_cursor base;
    std::shared_ptr<Cursor> cursor;
    bool hideDeleted = true;
    RecNo row = 0;
    RecNo last = 0;
    // While a constraint is looked up: the candidate rows, a superset of the
    // matches (SQLite tests each row against the constraint again).
    bool listed = false;
    std::vector<RecNo> candidates;
    std::size_t next = 0;
    std::map<int, ColumnKeys> keys;

    bool hidden(RecNo r) const { return r > cursor->reccount() || (hideDeleted && cursor->isDeleted(r)); }
    void advance()
    {
        if (listed) {
            while (next < candidates.size() && hidden(candidates[next])) ++next;
            row = next < candidates.size() ? candidates[next++] : 0;
            return;
        }
        while (row <= last && hideDeleted && cursor->isDeleted(row)) ++row;
    }
    bool atEnd() const
    {
        if (listed) return row == 0;
        return row > last || row > cursor->reccount();
    }

    // The rows that may equal the value; false when it cannot be looked up
    // exactly (another storage class than the field's, which SQLite's
    // affinity rules compare in their own way).
    bool lookUp(int col, sqlite3_value* v)
    {
        const Field& f = cursor->schema()[static_cast<std::size_t>(col)];
        const int type = sqlite3_value_type(v);
        candidates.clear();
        next = 0;
        if (type == SQLITE_NULL) return true; // "=" null is never true
        const bool text = isText(f);
        if (text ? type != SQLITE_TEXT : (type != SQLITE_INTEGER && type != SQLITE_FLOAT)) return false;
        const Value key = SqliteTypes::fromSqlite(v);
        if (const int tag = cursor->tagOfField(col); tag >= 0) {
            candidates = cursor->rowsWithKey(tag, key);
            return true;
        }
        candidates = keys[col].rowsEqual(*cursor, col, key);
        return true;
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

// An equality on a column that can be looked up (by its tag, or else by
// ColumnKeys) is offered back to SQLite, so a point select hands SQLite only
// the matching rows and a join does not read every row for every row of the
// other side.
int xBestIndex(sqlite3_vtab* v, sqlite3_index_info* info)
{
    auto* tab = reinterpret_cast<CursorTab*>(v);
    const auto c = tab->cursor.lock();
    const double rows = c ? static_cast<double>(c->reccount()) : 1.0;
    int best = -1;
    bool bestTagged = false;
    for (int i = 0; c && i < info->nConstraint; ++i) {
        const auto& k = info->aConstraint[i];
        if (!k.usable || k.op != SQLITE_INDEX_CONSTRAINT_EQ || k.iColumn < 0 ||
            k.iColumn >= static_cast<int>(c->schema().size()))
            continue;
        if (!canLookUp(c->schema()[static_cast<std::size_t>(k.iColumn)])) continue;
        // Another collation (NOCASE, RTRIM) matches rows the lookup would not find.
        const char* coll = sqlite3_vtab_collation(info, i);
        if (coll && sqlite3_stricmp(coll, "BINARY") != 0) continue;
        const bool tagged = c->tagOfField(k.iColumn) >= 0;
        if (best < 0 || (tagged && !bestTagged)) {
            best = i;
            bestTagged = tagged;
        }
    }
    if (best < 0) {
        info->estimatedCost = rows + 1;
        info->estimatedRows = static_cast<sqlite3_int64>(rows) + 1;
        return SQLITE_OK;
    }
    info->aConstraintUsage[best].argvIndex = 1;
    info->aConstraintUsage[best].omit = 0;
    info->idxNum = info->aConstraint[best].iColumn + 1;
    info->estimatedCost = bestTagged ? 2.0 + std::log2(rows + 1) : 4.0;
    info->estimatedRows = 4;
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

int xFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    scan->listed = idxNum > 0 && argc >= 1 && scan->lookUp(idxNum - 1, argv[0]);
    scan->row = 1;
    scan->last = scan->cursor->reccount();
    scan->advance();
    return SQLITE_OK;
}

int xNext(sqlite3_vtab_cursor* cur)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    if (!scan->listed) ++scan->row;
    scan->advance();
    return SQLITE_OK;
}

int xEof(sqlite3_vtab_cursor* cur) { return reinterpret_cast<CursorScan*>(cur)->atEnd(); }

int xColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int col)
{
    auto* scan = reinterpret_cast<CursorScan*>(cur);
    const Schema& schema = scan->cursor->schema();
    if (col < 0 || col >= static_cast<int>(schema.size())) {
        sqlite3_result_null(ctx);
        return SQLITE_OK;
    }
    // SQL sees a character field without its trailing blanks: the cell is
    // not padded only to have them cut off again.
    SqliteTypes::resultField(ctx, schema[static_cast<std::size_t>(col)], scan->cursor->heldValue(scan->row, col));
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

std::vector<std::string> CursorVTable::sync(sqlite3* db, DataSession* session)
{
    if (session && db == m_syncedDb && session == m_syncedSession && session->generation() == m_syncedGeneration)
        return {};
    std::vector<std::string> removed;
    std::vector<std::string> open;
    if (session) open = session->aliases();
    bool complete = session != nullptr;

    for (auto it = m_registered.begin(); it != m_registered.end();) {
        CursorPtr now = session ? session->find(it->first) : nullptr;
        const auto was = it->second.cursor.lock();
        // A cursor's structure is fixed when it is made: the same cursor
        // needs no new declaration.
        if (now && now == was) {
            ++it;
            continue;
        }
        // Removing the module disconnects its cached table, so a replaced
        // cursor is declared afresh below.
        sqlite3_create_module_v2(db, it->first.c_str(), nullptr, nullptr, nullptr);
        removed.push_back(it->first);
        it = m_registered.erase(it);
    }
    for (const std::string& alias : open) {
        if (m_registered.count(alias)) continue;
        CursorPtr c = session->find(alias);
        if (!c) continue;
        auto* aux = new ModuleAux{session->id(), alias};
        if (sqlite3_create_module_v2(db, alias.c_str(), &kModule, aux, destroyAux) != SQLITE_OK) {
            // Tried again by the next sync.
            complete = false;
            continue;
        }
        m_registered.emplace(alias, Entry{c});
    }
    m_syncedDb = complete ? db : nullptr;
    m_syncedSession = complete ? session : nullptr;
    m_syncedGeneration = complete ? session->generation() : 0;
    return removed;
}

void CursorVTable::clear(sqlite3* db)
{
    for (const auto& [alias, e] : m_registered) sqlite3_create_module_v2(db, alias.c_str(), nullptr, nullptr, nullptr);
    m_registered.clear();
    m_syncedDb = nullptr;
    m_syncedSession = nullptr;
}

} // namespace bk
