#pragma once

#include "Record.h"
#include "Schema.h"
#include "Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bk {

class DataSession;
class Expr;
struct EvalEnv;
class Params;

using RecNo = int64_t; // physical row number, 1-based, in order of appending

enum class Buffering {
    None,  // every change is final at once
    Row,   // a changed row is committed when the pointer leaves it
    Table, // changes are held until commitAll() or revertAll()
};

enum class RowState {
    Unchanged,
    Modified,
    Added,          // appended since the last commit
    Deleted,        // deleted since the last commit
    AddedDeleted,   // appended and deleted again: nothing to write
};

struct TagInfo {
    std::string name;
    std::string keyExpr;
    std::string forExpr;
    bool descending = false;
    char keyType = 'C';
};

// An in-memory typed table: schema, rows with deletion marks and original
// values, a record pointer over the rows visible in the current order and
// filter, index tags, and a change buffer.
//
// The pointer is before the first row (bof), on a row, or past the last row
// (eof). Past the last row recno() is reccount() + 1 and every field reads as
// the empty value of its type. Before the first row the pointer still names
// the first visible row, as the runtime did.
class Cursor : public std::enable_shared_from_this<Cursor> {
public:
    explicit Cursor(Schema schema, std::string alias = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    static std::shared_ptr<Cursor> create(std::string_view fieldList, std::string alias = {});
    static std::shared_ptr<Cursor> create(Schema schema, std::string alias = {});

    const Schema& schema() const { return m_schema; }
    const std::string& alias() const { return m_alias; }
    void setAlias(std::string alias) { m_alias = std::move(alias); }
    // The data session whose settings (deleted rows hidden, exact) apply;
    // null: the current session at the time of each call.
    DataSession* session() const { return m_session; }
    void setSession(DataSession* s) { m_session = s; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool ro) { m_readOnly = ro; }

    // ---- rows ----
    int64_t reccount() const { return static_cast<int64_t>(m_rows.size()); }
    // Still empty as made: no row was ever added, no filter or locate
    // condition was set, and it is writable.
    bool emptyAsMade() const
    {
        return m_rows.empty() && m_lastRowId == 0 && m_filterText.empty() && !m_filter && !m_locate && !m_readOnly;
    }
    // Appends a row of empty values (or the given values, coerced) and makes
    // it current. Answers its record number.
    RecNo append();
    RecNo append(const std::vector<Value>& values);
    // The same, taking the values over: a filled row moves in without a copy.
    RecNo append(std::vector<Value>&& values);
    // Appends many rows as append does, one after the other, and makes the
    // last one current; the tags are built once over all of them.
    RecNo appendRows(std::vector<std::vector<Value>>&& rows);
    // The same, each row first handed to prepare, just before it goes in
    // (while it is still at hand: a wide result is converted row by row).
    RecNo appendRows(std::vector<std::vector<Value>>&& rows, const std::function<void(std::vector<Value>&)>& prepare);
    // The same, for rows whose preparation puts the cells of the columns
    // marked settled in the form the cursor holds them in (of the field's
    // type, fitting and rounded): those cells are taken as they are.
    RecNo appendRows(std::vector<std::vector<Value>>&& rows, const std::function<void(std::vector<Value>&)>& prepare,
                     const std::vector<bool>& settled);
    // Appends and fills the fields that have a like-named property.
    RecNo appendRecord(const Record& r);
    // A number that names the row for the cursor's life: it stays with the
    // row when rows before it go (a reverted append, pack). 0 out of range.
    uint64_t rowId(RecNo r) const;
    // The row holding the id now; 0 when it is gone.
    RecNo findRow(uint64_t id) const;
    bool isDeleted(RecNo r) const;
    void deleteRow(RecNo r);
    void recall(RecNo r);
    // Current row.
    void deleteCurrent();
    void recallCurrent();
    // Removes every row; tags stay and are emptied.
    void zap();
    // Removes the rows marked deleted and renumbers the rest.
    void pack();

    // ---- values ----
    // Field value of a row; out of range or past the last row: the empty value.
    const Value& value(RecNo r, int field) const;
    // The same as held, without padding a character field's text to its
    // width: for readers that drop trailing blanks anyway.
    const Value& heldValue(RecNo r, int field) const;
    Value value(RecNo r, std::string_view field) const;
    // Of the current row. A name that is not a field is error 12.
    Value get(std::string_view field) const;
    Value get(int field) const { return value(current(), field); }
    void setValue(RecNo r, int field, const Value& v);
    // Writes a row's values in field order (fewer values leave the fields
    // after them as they are) with one key update for the row. Every value is
    // converted first: a value that does not fit writes nothing.
    void setRowValues(RecNo r, std::vector<Value>&& values);
    // Writes into the current row; the value is converted to the field's type.
    // Past the last row it is error 4.
    void replace(std::string_view field, const Value& v);
    void replace(int field, const Value& v);
    // Writes into every row visible under the filter that meets the scope
    // (empty: all visible rows); answers how many. The pointer stays.
    int64_t replaceAll(std::string_view field, const Value& v, std::string_view scope = {});
    // The current row as a name object with upper-case property names.
    RecordPtr toRecord(bool blank = false) const;
    RecordPtr rowRecord(RecNo r) const;
    // Writes every property with a like-named field into the current row.
    void fromRecord(const Record& r, const std::vector<std::string>& ignore = {});
    int fieldIndex(std::string_view name) const { return m_schema.indexOf(name); }

    // ---- pointer ----
    // With no row visible (none at all, or all filtered out or deleted) the
    // pointer is at bof and eof at once after goTop or goBottom.
    bool bof() const { return m_pos == Pos::BeforeFirst || m_noneVisible; }
    bool eof() const { return m_pos == Pos::PastLast; }
    // The current record number: reccount() + 1 past the last row.
    RecNo recno() const;
    // The row the pointer names, or 0 past the last row.
    RecNo current() const { return m_pos == Pos::PastLast ? 0 : m_cur; }
    void goTop();
    void goBottom();
    // Moves to a row by number, visible or not, as the runtime's GO does;
    // out of range is error 5.
    void goTo(RecNo r);
    // Moves by count over the visible rows in the current order, stopping
    // past the last row or before the first. Forward from past the last row
    // is error 4, backward from before the first is error 38.
    void skip(int64_t count = 1);

    // ---- filter ----
    // A condition over the fields (empty: none). The pointer does not move.
    void setFilter(std::string_view condition);
    // The same with named values the condition reads ("m.name"): what a user
    // chose enters the filter as data, never as text of the condition.
    void setFilter(std::string_view condition, std::shared_ptr<const Params> params);
    const std::string& filter() const { return m_filterText; }
    // Whether the row is seen under the session's deleted setting and the filter.
    bool isVisible(RecNo r) const;
    // Rows visible under the filter and the current order's for-condition.
    int64_t count() const;
    // Rows meeting the condition (empty: every row); the filter does not apply,
    // rows marked deleted are counted only while the session shows them.
    int64_t countFor(std::string_view condition) const;
    // Total of an expression over the visible rows meeting the scope.
    Value sum(std::string_view expression, std::string_view scope = {}) const;
    // First visible row in the current order meeting the condition, from the top.
    bool locate(std::string_view condition);
    // The next visible row meeting the last locate condition.
    bool continueLocate();

    // ---- index tags ----
    // Builds a tag over the rows meeting the for-condition and makes it the order.
    void addTag(std::string_view name, std::string_view keyExpr, std::string_view forExpr = {},
                bool descending = false);
    // Takes over what a cursor of an equal schema compiled (the one a new
    // fill of the same table replaces), so its tags are not compiled again.
    void adoptCompiled(const Cursor& from);
    bool deleteTag(std::string_view name);
    void deleteTags();
    // Empty name: natural row order. An unknown tag is error 1683.
    void setOrder(std::string_view tag, bool descending = false);
    // Name of the tag in use (as created), empty when none.
    std::string order() const;
    bool orderDescending() const;
    bool isTag(std::string_view name) const;
    int tagCount() const { return static_cast<int>(m_tags.size()); }
    // The number of the first tag of that name (as tags() lists them, case
    // ignored), -1 when there is none.
    int tagNumber(std::string_view name) const;
    std::vector<TagInfo> tags() const;
    TagInfo tagInfo(std::string_view name) const; // error 1683 when missing
    // Searches the key in the tag (empty: the current order) and makes the
    // found row current; not found: past the last row. A text key with exact
    // off finds the first key that begins with it. The value's type must fit
    // the key's (error 9). Exact: -1 the session's setting, 0 off, 1 on.
    bool seek(const Value& key, std::string_view tag = {}, int exact = -1);

    // For lookups that must not move the pointer (SQL over the cursor): the
    // tag whose key is the field itself over every row, -1 when none is; and
    // the rows whose key in a tag equals the value by the tag's order (texts
    // without trailing blanks), in key order.
    int tagOfField(int field) const;
    std::vector<RecNo> rowsWithKey(int tag, const Value& key) const;
    // The one row with the key that is visible under the filter and the
    // deleted-rows setting; 0 when there is none or more than one.
    RecNo soleVisibleRowWithKey(int tag, const Value& key) const;

    // ---- change buffer ----
    Buffering buffering() const { return m_buffering; }
    void setBuffering(Buffering b);
    RowState rowState(RecNo r) const;
    bool isPending(RecNo r) const;
    bool hasPendingChanges() const;
    // Rows marked deleted, committed or not.
    int64_t deletedCount() const { return m_deletedRows; }
    // Adds fields after the last one, every row holding the given value of
    // each (coerced to its field); rows, marks, tags and the pointer stay.
    // Refused while changes are pending.
    void appendFields(const std::vector<Field>& fields, const std::vector<Value>& values);
    // Makes a field a character field of that width in place, for the rows
    // held and those to come: longer text is cut, a value that is not text
    // (null among them) becomes blank; rows, tags and the pointer stay.
    // Refused while changes are pending.
    void setCharacterField(int field, int width);
    // Rows with uncommitted changes, in record-number order.
    std::vector<RecNo> pendingRows() const;
    // The value the row had at its last commit (the current value when unchanged).
    Value oldValue(RecNo r, int field) const;
    Value oldValue(RecNo r, std::string_view field) const;
    // Every field's value at the row's last commit, in field order (null for
    // an added row). Character texts come as kept, possibly short of the
    // width: written back to the row they pad as any text does.
    std::vector<Value> oldValues(RecNo r) const;
    bool fieldChanged(RecNo r, int field) const;
    // Commits a row: the commit handler writes it; when it answers false the
    // row stays pending. Without a handler the change is simply accepted.
    bool commitRow(RecNo r);
    bool commitAll();
    // Puts the row back as it was at its last commit: a changed row gets its
    // old values, a deleted row is recalled, an appended row is removed.
    void revertRow(RecNo r);
    void revertAll();
    // Makes a committed row pending again as an appended one, in place: what
    // a rolled-back transaction leaves of a row it had inserted.
    void markAdded(RecNo r);
    // Called to write a pending row; answers success.
    std::function<bool(Cursor&, RecNo)> commitHandler;

    // ---- expressions ----
    // Compiled once per cursor schema and kept.
    std::shared_ptr<const Expr> compile(std::string_view text) const;
    Value eval(std::string_view expression, RecNo r = -1) const;
    bool evalCondition(const Expr& e, RecNo r) const;

    // ---- events ----
    // Raised whenever the record pointer names another row.
    std::function<void(Cursor&)> onMove;

private:
    enum class Pos { BeforeFirst, OnRow, PastLast };
    struct Row {
        std::vector<Value> v;
        std::unique_ptr<std::vector<Value>> orig; // values at the last commit, kept from the first change on
        bool deleted = false;
        bool origDeleted = false;
        bool added = false; // appended since the last commit
        bool dirty = false; // changed since the last commit
        uint64_t id = 0;
    };
    struct Tag;

    // A row of the values, converted to the fields, not yet in the table.
    // Given the columns whose cells are not yet in that form, only those
    // are converted.
    Row newRow(std::vector<Value>&& values, const std::vector<std::size_t>* unsettled = nullptr) const;
    // Puts a made row at the end and makes it current.
    RecNo appendMade(Row&& row);
    bool deletedHidden() const;
    bool exactSetting() const;
    bool passesFilter(RecNo r) const;
    Tag* currentTag() const;
    // The tag with its keys worked out (on its first use); null stays null.
    Tag* ready(Tag* t) const;
    // Keys given up, to be worked out again on the next use.
    void dropKeys(Tag& t);
    Tag* findTag(std::string_view name) const;
    RecNo firstVisible(bool fromEnd) const;
    RecNo nextVisible(RecNo from, bool forward) const;
    void moveTo(Pos p, RecNo r, bool noneVisible = false);
    void setKeyType(Tag& t, const Value& key);
    void leaveRow(RecNo newRow);
    void touchRow(RecNo r);
    // Only tags whose key or for-condition may read the field (-1: any).
    void updateKeys(RecNo r, int field = -1);
    void rebuildTag(Tag& t);
    void insertKey(Tag& t, RecNo r);
    Value tagKey(const Tag& t, const EvalEnv& env) const;
    void eraseKey(Tag& t, RecNo r);
    void removeRow(RecNo r);
    Row& row(RecNo r);
    const Row& row(RecNo r) const;
    const Value& padded(const Value& cell, std::size_t field) const;

    Schema m_schema;
    std::string m_alias;
    DataSession* m_session = nullptr;
    bool m_readOnly = false;
    std::vector<Row> m_rows;
    int64_t m_deletedRows = 0; // rows marked deleted
    int64_t m_pendingRows = 0; // rows with uncommitted changes
    uint64_t m_lastRowId = 0;
    std::vector<Value> m_emptyRow;
    // m_emptyRow's cells as a new row holds them, made on the first blank
    // append after a change of the fields.
    std::vector<Value> m_blankRow;
    bool m_blankRowKnown = false;

    Pos m_pos = Pos::PastLast;
    RecNo m_cur = 0;
    bool m_noneVisible = false; // past the last row because no row is visible

    std::string m_filterText;
    std::shared_ptr<const Expr> m_filter;
    std::shared_ptr<const Params> m_filterParams;
    std::shared_ptr<const Expr> m_locate;

    std::vector<std::unique_ptr<Tag>> m_tags;
    int m_order = -1;
    bool m_orderDescending = false;

    Buffering m_buffering = Buffering::None;

    mutable std::map<std::string, std::shared_ptr<const Expr>, std::less<>> m_exprCache;
};

using CursorPtr = std::shared_ptr<Cursor>;

} // namespace bk
