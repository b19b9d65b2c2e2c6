/*
 * Rebuilds a damaged SQLite database by reading its pages directly and writing the rows found into
 * another file through the SQLite library. Pages lays the committed part of the write-ahead log
 * over the file, Reader follows the table b-trees in it and decodes their records, and Writer
 * inserts them. The steps share the reader's set of claimed pages, so their order matters: first
 * the schema, then the free pages, then the tables, and last the leaf pages still unclaimed, whose
 * rows go into a table of their own. Indexes, views and triggers are made after the rows, and
 * everything is written in one transaction.
 */
#include "CatalogueSalvage.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

namespace bk {

namespace {

// The file format's numbers are big-endian; the log's checksums may be either.
uint32_t be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
uint32_t le32(const uint8_t* p) { return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]; }

// The array's closing zero belongs to the comparison: sizeof gives 16, the length of the mark at
// the start of a database file.
constexpr char kMagic[] = "SQLite format 3";
constexpr uint8_t kTableInterior = 5;
constexpr uint8_t kTableLeaf = 13;

// Returns false and leaves out untouched when the file cannot be opened.
bool readWhole(const std::string& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// A power of two has a single bit set, so n & (n - 1) is 0: 4096 & 4095 is 0, 4097 & 4096 is not.
bool validPageSize(uint32_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }

// Up to nine bytes: seven bits each, all eight of the ninth.
bool varint(const uint8_t*& p, const uint8_t* end, uint64_t& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const uint8_t b = *p++;
        // Eight bytes have given 56 bits by now, and the ninth fills the number up to 64.
        if (i == 8) {
            v = (v << 8) | b;
            return true;
        }
        // The top bit only says that another byte follows: 0x81 0x00 reads as 1, then 1 * 128 + 0
        // = 128.
        v = (v << 7) | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return false;
}

// One field of a record. Text stays in bytes exactly as the file stores it, so it may be UTF-16;
// Writer::bind sorts that out.
struct Value {
    enum Kind { Null, Int, Real, Text, Blob } kind = Null;
    int64_t i = 0;
    double d = 0;
    std::string bytes;
};
using Row = std::vector<Value>;

// A record: a header of serial types, then the values they describe.
bool decodeRecord(const std::string& payload, Row& row)
{
    row.clear();
    const auto* begin = reinterpret_cast<const uint8_t*>(payload.data());
    const uint8_t* end = begin + payload.size();
    const uint8_t* p = begin;
    uint64_t headerSize = 0;
    // The header's length counts its own bytes too, so it is at least 1, and it cannot pass the
    // end of the payload.
    if (!varint(p, end, headerSize) || headerSize < 1 || headerSize > payload.size()) return false;
    const uint8_t* headerEnd = begin + headerSize;
    // Two positions move in step: p over the types in the header, body over the values. body never
    // passes end, because each length is checked before it is added.
    const uint8_t* body = headerEnd;
    while (p < headerEnd) {
        uint64_t type = 0;
        if (!varint(p, headerEnd, type)) return false;
        Value v;
        uint64_t len = 0;
        switch (type) {
        case 0: break;
        case 1: len = 1; break;
        case 2: len = 2; break;
        case 3: len = 3; break;
        case 4: len = 4; break;
        case 5: len = 6; break;
        case 6:
        case 7: len = 8; break;
        case 8:
        // The values 0 and 1 lie in the type itself and take no bytes in the body.
        case 9:
            v.kind = Value::Int;
            v.i = type == 9;
            break;
        case 10:
        case 11: return false;
        // From 12 on the type holds the length, even for blobs and odd for texts: 18 is a blob of
        // 3 bytes, 19 a text of 3 bytes.
        default: len = (type - 12) / 2;
        }
        // One field that runs past the payload spoils the whole record, since the place of the
        // fields after it is then unknown.
        if (len > uint64_t(end - body)) return false;
        if (type >= 1 && type <= 6) {
            uint64_t u = 0;
            for (uint64_t k = 0; k < len; ++k) u = (u << 8) | body[k];
            // Sign-extended from its own width.
            const int shift = int(64 - 8 * len);
            v.kind = Value::Int;
            // Moves the value's top bit to bit 63 and back down, which copies the sign. One byte
            // 0xff is shifted by 56 and comes back as -1; eight bytes need no shift.
            v.i = shift ? static_cast<int64_t>(u << shift) >> shift : static_cast<int64_t>(u);
        } else if (type == 7) {
            uint64_t u = 0;
            for (int k = 0; k < 8; ++k) u = (u << 8) | body[k];
            v.kind = Value::Real;
            std::memcpy(&v.d, &u, sizeof v.d);
        } else if (type >= 12) {
            v.kind = type % 2 ? Value::Text : Value::Blob;
            v.bytes.assign(reinterpret_cast<const char*>(body), len);
        }
        body += len;
        row.push_back(std::move(v));
    }
    return true;
}

// The pages of the file as a reader after the last commit would see them:
// the log's committed frames over the file's own pages.
class Pages {
public:
    bool load(const std::string& path, std::string& why)
    {
        if (!readWhole(path, m_file)) {
            why = "Cannot read '" + path + "'.";
            return false;
        }
        // A missing log is no error: m_wal stays empty and loadLog returns at once.
        readWhole(path + "-wal", m_wal);
        const auto* head = bytes(m_file);
        if (m_file.size() >= 100 && std::memcmp(head, kMagic, sizeof kMagic) == 0) {
            // 65536 does not fit in the two bytes of the field, so the format writes it as 1.
            const uint32_t ps = be16(head + 16) == 1 ? 65536 : be16(head + 16);
            if (validPageSize(ps)) m_size = ps;
        }
        // Without a usable file header the log's own header is asked, and only then is the size
        // guessed from the pages. It has to be settled here, as loadLog and page() both calculate
        // with it.
        if (!m_size && m_wal.size() >= 32 && validPageSize(be32(bytes(m_wal) + 8))) m_size = be32(bytes(m_wal) + 8);
        if (!m_size) m_size = guessPageSize();
        loadLog();
        m_count = uint32_t(m_file.size() / m_size);
        // The log can hold pages that were never copied into the file, so the highest page number
        // may come from there.
        for (const auto& [pgno, offset] : m_logged) m_count = std::max(m_count, pgno);
        // The header as the newest first page has it.
        if (const uint8_t* first = page(1); first && std::memcmp(first, kMagic, sizeof kMagic) == 0) {
            m_headerValid = true;
            m_reserved = first[20];
            m_encoding = be32(first + 56);
            // An encoding outside the three the format knows is read as 1, UTF-8.
            if (m_encoding < 1 || m_encoding > 3) m_encoding = 1;
            m_freelistHead = be32(first + 32);
        }
        // A reserved part that leaves 480 bytes or less of a page is not believed; at 512 bytes
        // that is 32 and up. It also keeps the subtractions from usable() in readLeafCell from
        // wrapping below zero.
        if (m_reserved >= m_size - 480) m_reserved = 0;
        if (m_count == 0) {
            why = "'" + path + "' holds no page.";
            return false;
        }
        return true;
    }

    // Null when the page is not there whole.
    const uint8_t* page(uint32_t pgno) const
    {
        if (pgno == 0) return nullptr;
        // The log's copy goes before the file's, as it is the newer one. The pointer stays good as
        // long as this object is alive and load is not called again.
        if (auto it = m_logged.find(pgno); it != m_logged.end()) return bytes(m_wal) + it->second;
        // Pages count from 1. The 64-bit product keeps a page number read from damaged data from
        // wrapping round to a place inside the file.
        const uint64_t offset = uint64_t(pgno - 1) * m_size;
        if (offset + m_size > m_file.size()) return nullptr;
        return bytes(m_file) + offset;
    }
    uint32_t count() const { return m_count; }
    uint32_t usable() const { return m_size - m_reserved; }
    uint32_t pageSize() const { return m_size; }
    int encoding() const { return m_encoding; }
    bool headerValid() const { return m_headerValid; }
    uint32_t freelistHead() const { return m_freelistHead; }

    // A b-tree page whose header and cell pointers hold together.
    bool plausible(const uint8_t* p, uint32_t hdr) const { return plausible(p, hdr, usable()); }

private:
    static const uint8_t* bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

    // Takes the usable size as an argument so that guessPageSize can try sizes before m_size is
    // known.
    static bool plausible(const uint8_t* p, uint32_t hdr, uint32_t usable)
    {
        const uint8_t type = p[hdr];
        if (type != 2 && type != 5 && type != 10 && type != 13) return false;
        // Interior pages (2 and 5) have four more header bytes than leaves (10 and 13), for the
        // rightmost child.
        const uint32_t headerSize = type == 2 || type == 5 ? 12 : 8;
        const uint32_t cells = be16(p + hdr + 3);
        // As with the page size, 65536 does not fit in two bytes; here it is written as 0.
        const uint32_t content = be16(p + hdr + 5) == 0 ? 65536 : be16(p + hdr + 5);
        const uint32_t pointersEnd = hdr + headerSize + 2 * cells;
        if (pointersEnd > usable || p[hdr + 7] > 60) return false;
        // A page without cells has nothing to check against, so its content start is left alone.
        if (cells && (content < pointersEnd || content > usable)) return false;
        for (uint32_t i = 0; i < cells; ++i) {
            const uint32_t at = be16(p + hdr + headerSize + 2 * i);
            if (at < content || at >= usable) return false;
        }
        return true;
    }

    // The size at which the most pages read as b-tree pages: a smaller size
    // finds the real pages' cells out of its bounds, a larger one misses
    // every other page.
    uint32_t guessPageSize() const
    {
        uint32_t best = 4096;
        size_t bestScore = 0;
        for (uint32_t ps = 512; ps <= 65536; ps *= 2) {
            size_t score = 0;
            // Starts at the second page: the first has the file header in front of its b-tree
            // header and would not read at offset 0.
            for (uint64_t offset = ps; offset + ps <= m_file.size(); offset += ps)
                if (plausible(bytes(m_file) + offset, 0, ps)) ++score;
            // On equal scores the smaller size stays, and 4096 is the answer when no page reads at
            // any size.
            if (score > bestScore) {
                bestScore = score;
                best = ps;
            }
        }
        return best;
    }

    // Two sums that feed each other, wrapping at 32 bits as the format wants. s0 and s1 carry on
    // from call to call, so each result depends on everything summed before it.
    static void checksum(bool bigEndian, const uint8_t* p, size_t n, uint32_t& s0, uint32_t& s1)
    {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            s0 += (bigEndian ? be32(p + i) : le32(p + i)) + s1;
            s1 += (bigEndian ? be32(p + i + 4) : le32(p + i + 4)) + s0;
        }
    }

    // Frames count up to the last commit frame whose salts and running
    // checksum hold; a frame after it was never committed.
    void loadLog()
    {
        if (m_wal.size() < 32) return;
        const uint8_t* w = bytes(m_wal);
        const uint32_t magic = be32(w);
        // The lowest bit of the mark tells the byte order of the checksums. A log for another page
        // size is left out whole, since its frames would not line up.
        if ((magic & ~1u) != 0x377f0682u || be32(w + 8) != m_size) return;
        const bool bigEndian = magic & 1;
        uint32_t s0 = 0, s1 = 0;
        // The header's sums are checked and then run on into the first frame, so s0 and s1 must
        // not be reset in between.
        checksum(bigEndian, w, 24, s0, s1);
        if (s0 != be32(w + 24) || s1 != be32(w + 28)) return;
        std::vector<std::pair<uint32_t, size_t>> pending;
        // A frame is 24 bytes of header and one page: with pages of 4096 the frames start at 32,
        // 4152, 8272. A frame cut short at the end is not read.
        for (size_t at = 32; at + 24 + m_size <= m_wal.size(); at += 24 + m_size) {
            const uint8_t* f = w + at;
            // A frame left from before the log was restarted carries other salts; it and what
            // follows do not belong to this log.
            if (be32(f + 8) != be32(w + 16) || be32(f + 12) != be32(w + 20)) break;
            // Only the first 8 bytes of the frame's header are summed, then the page; the salts
            // and the stored sums are left out.
            checksum(bigEndian, f, 8, s0, s1);
            checksum(bigEndian, f + 24, m_size, s0, s1);
            if (s0 != be32(f + 16) || s1 != be32(f + 20)) break;
            pending.emplace_back(be32(f), at + 24);
            // A value other than 0 marks a commit. Only now do the waiting frames count, and a
            // later copy of a page replaces an earlier one; frames still waiting when the loop
            // ends are dropped.
            if (be32(f + 4) != 0) {
                for (const auto& [pgno, offset] : pending) m_logged[pgno] = offset;
                pending.clear();
            }
        }
    }

    std::string m_file;
    std::string m_wal;
    std::map<uint32_t, size_t> m_logged; // page -> its newest committed copy in the log
    uint32_t m_size = 0;
    uint32_t m_reserved = 0;
    uint32_t m_count = 0;
    int m_encoding = 1;
    bool m_headerValid = false;
    uint32_t m_freelistHead = 0;
};

// One cell of a table leaf: its row id and its whole payload, the part on
// overflow pages included.
bool readLeafCell(const Pages& pages, const uint8_t* page, uint32_t at, int64_t& rowid, std::string& payload)
{
    const uint32_t usable = pages.usable();
    const uint8_t* end = page + usable;
    const uint8_t* p = page + at;
    uint64_t size = 0, id = 0;
    if (!varint(p, end, size) || !varint(p, end, id)) return false;
    // A payload larger than all pages together can only come from a damaged length, so it is
    // refused before anything is read for it.
    if (size > uint64_t(pages.count()) * usable) return false;
    rowid = static_cast<int64_t>(id);
    const uint64_t maxLocal = usable - 35;
    uint64_t local = size;
    if (size > maxLocal) {
        // The format's rule for what stays on the leaf. With 4096 usable bytes maxLocal is 4061
        // and minLocal 489; a payload of 5000 gives k = 489 + 4511 % 4092 = 908, so 908 bytes stay
        // and the other 4092 fill one overflow page exactly.
        const uint64_t minLocal = (uint64_t(usable - 12) * 32 / 255) - 23;
        const uint64_t k = minLocal + (size - minLocal) % (usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    // The local part must fit in the page, and with overflow so must the four bytes of the first
    // overflow page's number behind it.
    if (local > uint64_t(end - p) || (local < size && local + 4 > uint64_t(end - p))) return false;
    payload.assign(reinterpret_cast<const char*>(p), local);
    uint32_t next = local < size ? be32(p + local) : 0;
    for (uint32_t hops = 0; payload.size() < size; ++hops) {
        const uint8_t* overflow = pages.page(next);
        // A chain that ends early gives page 0 and so null; the cell is then refused rather than
        // returned cut short.
        if (!overflow || hops > pages.count()) return false;
        // An overflow page starts with the number of the next one, which leaves usable - 4 bytes
        // for data.
        const size_t take = std::min<uint64_t>(usable - 4, size - payload.size());
        payload.append(reinterpret_cast<const char*>(overflow + 4), take);
        next = be32(overflow);
    }
    return true;
}

struct SchemaRow {
    std::string type, name, table, sql;
    uint32_t root = 0;
};

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The prefix has to be given in capitals, since only s is converted.
bool startsWithNoCase(const std::string& s, const char* prefix)
{
    return upper(s.substr(0, std::strlen(prefix))) == prefix;
}

// A row of the schema table: type, name, table name, root page, statement.
bool schemaRow(const Row& r, SchemaRow& out)
{
    // The checks are strict because they also serve to tell schema pages from ordinary leaf pages,
    // where rows of five fields may well turn up.
    if (r.size() != 5 || r[0].kind != Value::Text || r[1].kind != Value::Text || r[2].kind != Value::Text) return false;
    const std::string& type = r[0].bytes;
    if (type != "table" && type != "index" && type != "view" && type != "trigger") return false;
    if (r[3].kind != Value::Int && r[3].kind != Value::Null) return false;
    if (r[4].kind != Value::Text && r[4].kind != Value::Null) return false;
    if (r[4].kind == Value::Text && !startsWithNoCase(r[4].bytes, "CREATE ")) return false;
    // A null statement becomes an empty text, and a root that is no number becomes 0, which walk
    // passes over.
    out = {type, r[1].bytes, r[2].bytes, r[4].bytes, uint32_t(r[3].kind == Value::Int ? r[3].i : 0)};
    return true;
}

// Reads rows out of the pages and remembers in m_claimed which pages are spoken for. It keeps only
// a reference, so the Pages object must outlive it.
class Reader {
public:
    explicit Reader(const Pages& pages) : m_pages(pages) {}

    using Visit = std::function<void(uint32_t page, int64_t rowid, const Row&)>;

    // Every row the b-tree from root still reaches; a page is read once.
    void walk(uint32_t root, const Visit& visit)
    {
        // A list of pages in place of recursion, so a damaged tree cannot exhaust the stack. Rows
        // do not come in key order, which does no harm as each is inserted with its row id.
        std::vector<uint32_t> todo{root};
        while (!todo.empty()) {
            const uint32_t pgno = todo.back();
            todo.pop_back();
            // Skipping claimed pages also ends the walk when damaged child pointers form a circle.
            if (pgno == 0 || pgno > m_pages.count() || m_claimed.count(pgno)) continue;
            const uint8_t* p = m_pages.page(pgno);
            // On page 1 the b-tree header comes after the 100 bytes of the file header.
            const uint32_t hdr = pgno == 1 ? 100 : 0;
            if (!p || !m_pages.plausible(p, hdr)) continue;
            const uint8_t type = p[hdr];
            if (type != kTableInterior && type != kTableLeaf) continue;
            m_claimed.insert(pgno);
            const uint32_t headerSize = type == kTableInterior ? 12 : 8;
            const uint32_t cells = be16(p + hdr + 3);
            // The rightmost child is in the page header and not in a cell; without this line the
            // highest keys of the tree would be missed.
            if (type == kTableInterior) todo.push_back(be32(p + hdr + 8));
            for (uint32_t i = 0; i < cells; ++i) {
                const uint32_t at = be16(p + hdr + headerSize + 2 * i);
                if (type == kTableInterior) {
                    if (at + 4 <= m_pages.usable()) todo.push_back(be32(p + at));
                    continue;
                }
                readCell(pgno, p, at, visit);
            }
        }
    }

    // The rows of one leaf page, which no walk has claimed.
    bool leafRows(uint32_t pgno, const Visit& visit)
    {
        const uint8_t* p = m_pages.page(pgno);
        // Does not claim the page itself, so asking twice for the same page would give its rows
        // twice.
        if (pgno < 2 || m_claimed.count(pgno) || !p || p[0] != kTableLeaf || !m_pages.plausible(p, 0)) return false;
        const uint32_t cells = be16(p + 3);
        for (uint32_t i = 0; i < cells; ++i) readCell(pgno, p, be16(p + 8 + 2 * i), visit);
        return true;
    }

    void claim(uint32_t pgno) { m_claimed.insert(pgno); }

    // The free pages, so that no old row on one of them comes back.
    void claimFreelist()
    {
        if (!m_pages.headerValid()) return;
        uint32_t trunk = m_pages.freelistHead();
        // The number of pages bounds the steps, and a trunk already claimed ends the list, so a
        // circular list stops too.
        for (uint32_t hops = 0; trunk && hops <= m_pages.count(); ++hops) {
            const uint8_t* p = m_pages.page(trunk);
            if (!p || m_claimed.count(trunk)) return;
            m_claimed.insert(trunk);
            // The stated number of leaves is capped at what fits in a trunk page, 1022 with 4096
            // usable bytes, so that a damaged count does not read past it.
            const uint32_t leaves = std::min<uint32_t>(be32(p + 4), (m_pages.usable() - 8) / 4);
            for (uint32_t i = 0; i < leaves; ++i) m_claimed.insert(be32(p + 8 + 4 * i));
            trunk = be32(p);
        }
    }

private:
    // A cell that cannot be read whole is passed over, and the other cells of the page are still
    // tried.
    void readCell(uint32_t pgno, const uint8_t* p, uint32_t at, const Visit& visit)
    {
        int64_t rowid = 0;
        std::string payload;
        Row row;
        if (readLeafCell(m_pages, p, at, rowid, payload) && decodeRecord(payload, row)) visit(pgno, rowid, row);
    }

    const Pages& m_pages;
    std::set<uint32_t> m_claimed;
};

// Quotes inside the name are doubled, so a"b becomes "a""b" and stays one identifier.
std::string quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Owns one statement. It cannot be copied, as two owners would finalize it twice; finalizing null
// does nothing.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { sqlite3_finalize(s); }
};

class Writer {
public:
    Writer(sqlite3* db, int encoding) : m_db(db), m_encoding(encoding) {}

    bool exec(const std::string& sql, std::string* why = nullptr)
    {
        char* err = nullptr;
        const bool ok = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
        // The message is copied before SQLite's buffer is freed below.
        if (!ok && why) *why = err ? err : sqlite3_errmsg(m_db);
        sqlite3_free(err);
        return ok;
    }

    // The table's columns in order; which of them is the row id's alias.
    void columns(const std::string& table, std::vector<std::string>& names, int& rowidAlias)
    {
        names.clear();
        rowidAlias = -1;
        Stmt st;
        if (sqlite3_prepare_v2(m_db, ("PRAGMA table_info(" + quoted(table) + ")").c_str(), -1, &st.s, nullptr) != SQLITE_OK)
            return;
        int keys = 0, keyAt = -1;
        bool integerKey = false;
        while (sqlite3_step(st.s) == SQLITE_ROW) {
            const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
            if (sqlite3_column_int(st.s, 5) > 0) {
                ++keys;
                keyAt = int(names.size());
                integerKey = type && upper(type) == "INTEGER";
            }
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 1)));
        }
        // Only a single key column declared INTEGER is another name for the row id; a key of two
        // columns or one declared INT is stored as ordinary values.
        if (keys == 1 && integerKey) rowidAlias = keyAt;
    }

    // One row with its row id; false when a constraint of the table refused it.
    bool insert(const std::string& table, const std::vector<std::string>& names, int rowidAlias, int64_t rowid,
                const Row& row)
    {
        // Records written before a column was added to the table are shorter than it; the columns
        // left out of the insert then get their defaults.
        const size_t fields = std::min(row.size(), names.size());
        // Prepared once for each table and field count, as the column list depends on both.
        std::unique_ptr<Stmt>& st = m_inserts[{table, fields}];
        if (!st) {
            st = std::make_unique<Stmt>();
            // The row id is set explicitly, so rows keep their old one. The alias column is left
            // out, since the record holds null there and the row id is its value.
            std::string cols = "rowid", marks = "?";
            for (size_t i = 0; i < fields; ++i)
                if (int(i) != rowidAlias) {
                    cols += ", " + quoted(names[i]);
                    marks += ", ?";
                }
            const std::string sql = "INSERT OR IGNORE INTO " + quoted(table) + " (" + cols + ") VALUES (" + marks + ")";
            if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st->s, nullptr) != SQLITE_OK) return false;
        }
        // A statement that failed to prepare stays in the map as null, so further rows of that
        // shape end here without another try.
        if (!st->s) return false;
        sqlite3_reset(st->s);
        sqlite3_clear_bindings(st->s);
        sqlite3_bind_int64(st->s, 1, rowid);
        int at = 2;
        for (size_t i = 0; i < fields; ++i)
            if (int(i) != rowidAlias) bind(st->s, at++, row[i]);
        // OR IGNORE reports a refused row as done too; only the change count tells that nothing
        // was written.
        return sqlite3_step(st->s) == SQLITE_DONE && sqlite3_changes(m_db) > 0;
    }

    void bind(sqlite3_stmt* s, int at, const Value& v)
    {
        switch (v.kind) {
        case Value::Null: sqlite3_bind_null(s, at); break;
        case Value::Int: sqlite3_bind_int64(s, at, v.i); break;
        case Value::Real: sqlite3_bind_double(s, at, v.d); break;
        case Value::Blob: sqlite3_bind_blob(s, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT); break;
        case Value::Text:
            if (m_encoding == 1) {
                sqlite3_bind_text(s, at, v.bytes.data(), int(v.bytes.size()), SQLITE_TRANSIENT);
            } else {
                // UTF-16 as stored, in the byte order of this machine.
                std::u16string text(v.bytes.size() / 2, u'\0');
                for (size_t i = 0; i < text.size(); ++i) {
                    const auto a = uint8_t(v.bytes[2 * i]), b = uint8_t(v.bytes[2 * i + 1]);
                    // Encoding 2 has the low byte first, 3 the high byte: 41 00 under 2 and 00 41
                    // under 3 both give 0x0041, the letter A.
                    text[i] = char16_t(m_encoding == 2 ? (b << 8) | a : (a << 8) | b);
                }
                sqlite3_bind_text16(s, at, text.data(), int(text.size() * 2), SQLITE_TRANSIENT);
            }
            break;
        }
    }

    // Finalizes the prepared inserts; called before the COMMIT.
    void finish() { m_inserts.clear(); }

private:
    sqlite3* m_db;
    int m_encoding;
    std::map<std::pair<std::string, size_t>, std::unique_ptr<Stmt>> m_inserts;
};

// Declared before the writer in salvage, so the writer's statements are gone when the database
// closes. Closing without a commit rolls the transaction back.
struct Db {
    sqlite3* db = nullptr;
    ~Db() { sqlite3_close_v2(db); }
};

} // namespace

CatalogueSalvage::Result CatalogueSalvage::salvage(const std::string& damaged, const std::string& target)
{
    Result result;
    Pages pages;
    if (!pages.load(damaged, result.errorText)) return result;
    Reader reader(pages);

    // The schema from the first page down, then from any schema page that
    // the first no longer reaches.
    std::vector<SchemaRow> schema;
    // Names in capitals, as SQLite compares them without case. The first entry with a name wins,
    // so what page 1 reaches goes before pages found by the search.
    std::set<std::string> known;
    const auto take = [&](const SchemaRow& s) {
        if (known.insert(upper(s.name)).second) schema.push_back(s);
    };
    reader.walk(1, [&](uint32_t, int64_t, const Row& r) {
        SchemaRow s;
        if (schemaRow(r, s)) take(s);
    });
    for (uint32_t pgno = 2; pgno <= pages.count(); ++pgno) {
        std::vector<SchemaRow> found;
        bool onlySchema = true;
        // A fresh reader with no claims, so schema pages already walked are found again too; their
        // names are known by then and add nothing.
        Reader probe(pages);
        probe.leafRows(pgno, [&](uint32_t, int64_t, const Row& r) {
            SchemaRow s;
            if (schemaRow(r, s)) found.push_back(s);
            else onlySchema = false;
        });
        // A single readable row that does not look like a schema row makes it an ordinary page.
        if (found.empty() || !onlySchema) continue;
        // Keeps the page's rows out of the orphans collected later.
        reader.claim(pgno);
        for (const SchemaRow& s : found) take(s);
    }
    // Has to come before the tables and the orphans, or deleted rows on free pages would return.
    reader.claimFreelist();

    Db out;
    if (sqlite3_open_v2(target.c_str(), &out.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        result.errorText = "Cannot write '" + target + "'.";
        return result;
    }
    Writer writer(out.db, pages.encoding());
    std::string why;
    // Takes effect only while the new file has no content, so it comes before the transaction.
    writer.exec("PRAGMA page_size = " + std::to_string(pages.pageSize()));
    if (!writer.exec("BEGIN", &why)) {
        result.errorText = "Cannot write '" + target + "': " + why;
        return result;
    }

    // Collected during the walk and applied after the loop, because the table they belong in
    // appears only with the first AUTOINCREMENT table and the inserts set it themselves.
    std::vector<std::pair<std::string, int64_t>> sequences;
    for (const SchemaRow& s : schema) {
        if (s.type != "table") continue;
        if (upper(s.name) == "SQLITE_SEQUENCE") {
            reader.walk(s.root, [&](uint32_t, int64_t, const Row& r) {
                if (r.size() == 2 && r[0].kind == Value::Text && r[1].kind == Value::Int)
                    sequences.emplace_back(r[0].bytes, r[1].i);
            });
            continue;
        }
        if (startsWithNoCase(s.name, "SQLITE_")) continue;
        // A virtual table has no b-tree of its own, and a WITHOUT ROWID table keeps its rows in
        // index pages, which walk does not read.
        if (startsWithNoCase(s.sql, "CREATE VIRTUAL") || upper(s.sql).find("WITHOUT ROWID") != std::string::npos) {
            result.notes.push_back("Table " + s.name + " is not of a kind whose rows can be read back.");
            continue;
        }
        // When this fails the table is not walked, so its pages stay unclaimed and its rows turn
        // up among the orphans.
        if (!writer.exec(s.sql, &why)) {
            result.notes.push_back("Table " + s.name + " could not be made again: " + why);
            continue;
        }
        std::vector<std::string> names;
        int alias = -1;
        writer.columns(s.name, names, alias);
        Table t{s.name, 0};
        reader.walk(s.root, [&](uint32_t, int64_t rowid, const Row& r) {
            if (writer.insert(s.name, names, alias, rowid, r)) ++t.rows;
        });
        result.tables.push_back(t);
    }

    // A key once given is never given again, also for rows that are lost.
    for (const auto& [name, seq] : sequences) {
        Stmt up;
        // max keeps the higher number: if the highest key rescued is 40 and the old counter stood
        // at 57, it stays 57. Preparing fails when no AUTOINCREMENT table was made, and then there
        // is nothing to set.
        if (sqlite3_prepare_v2(out.db, "UPDATE sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1", -1, &up.s,
                               nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_text(up.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(up.s, 2, seq);
        // No row changed means that the table has no counter yet, for instance because none of its
        // rows survived. One is added, but only for a table that was made again.
        if (sqlite3_step(up.s) == SQLITE_DONE && sqlite3_changes(out.db) == 0 &&
            std::any_of(result.tables.begin(), result.tables.end(), [&](const Table& t) { return t.name == name; })) {
            Stmt in;
            sqlite3_prepare_v2(out.db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", -1, &in.s, nullptr);
            sqlite3_bind_text(in.s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(in.s, 2, seq);
            sqlite3_step(in.s);
        }
    }

    // Rows on leaf pages that no table reaches any more.
    struct Orphan {
        uint32_t page;
        int64_t rowid;
        Row row;
    };
    // All are collected before the table is made, as its number of columns follows from the widest
    // row.
    std::vector<Orphan> orphans;
    size_t widest = 0;
    for (uint32_t pgno = 2; pgno <= pages.count(); ++pgno)
        reader.leafRows(pgno, [&](uint32_t page, int64_t rowid, const Row& r) {
            orphans.push_back({page, rowid, r});
            widest = std::max(widest, r.size());
        });
    if (!orphans.empty()) {
        std::string name = "lost_and_found";
        // If the name is taken, _0, _1 and so on are tried until one is free.
        for (int n = 0; known.count(upper(name)); ++n) name = "lost_and_found_" + std::to_string(n);
        std::string sql = "CREATE TABLE " + quoted(name) + " (pgno INTEGER, nfield INTEGER, id INTEGER";
        for (size_t i = 0; i < widest; ++i) sql += ", c" + std::to_string(i);
        if (writer.exec(sql + ")", &why)) {
            std::vector<std::string> names{"pgno", "nfield", "id"};
            for (size_t i = 0; i < widest; ++i) names.push_back("c" + std::to_string(i));
            Table t{name, 0};
            // Rows from different tables can share a row id, so they are numbered from 1 here and
            // the old row id is kept in the id column.
            for (size_t i = 0; i < orphans.size(); ++i) {
                Row r(3);
                r[0].kind = r[1].kind = r[2].kind = Value::Int;
                r[0].i = orphans[i].page;
                r[1].i = int64_t(orphans[i].row.size());
                r[2].i = orphans[i].rowid;
                r.insert(r.end(), orphans[i].row.begin(), orphans[i].row.end());
                if (writer.insert(name, names, -1, int64_t(i + 1), r)) ++t.rows;
            }
            result.tables.push_back(t);
        } else {
            result.notes.push_back("The rows of no known table could not be kept: " + why);
        }
    }

    // Indexes once the rows are in, then what rests on the tables.
    for (const char* kind : {"index", "view", "trigger"})
        for (const SchemaRow& s : schema)
            if (s.type == kind && !s.sql.empty() && !startsWithNoCase(s.name, "SQLITE_") && !writer.exec(s.sql, &why))
                result.notes.push_back(std::string(1, char(std::toupper(kind[0]))) + (kind + 1) + " " + s.name +
                                       " could not be made again: " + why);
    writer.finish();
    if (!writer.exec("COMMIT", &why)) {
        result.errorText = "Cannot write '" + target + "': " + why;
        return result;
    }
    // Set only after the commit. Notes may still name tables or indexes that could not be made.
    result.ok = true;
    return result;
}

} // namespace bk
