/*
 * Keeps the text templates and puts their texts in place of the links that other records hold.
 * merge goes field by field through mergeField, which asks replacementFor for each link's text;
 * that moves this adapter's own cursor by seekName. After a save, postSaveHook has resaveUsers
 * find the products and families that hold the link and save them again, with Link as the exact
 * test. For a rename, alsoFindHolders must be called before the save; the keys found for the old
 * link then wait in m_found until takeHolderKeys or the next save removes them.
 */
#include "bkwTextTemplateCursorAdapter.h"

#include "AppServices.h"
#include "StoredRows.h"
#include "bkHTML.h"
#include "bkRuntimeError.h"
#include "Win1252.h"

#include <algorithm>
#include <utility>

using bk::Value;

namespace {

// The name follows the marker directly and a single "@" closes it, so the link to a template named
// Sale reads "@templateSale@".
const QString kMarker = QStringLiteral("@template");

QString memoText(const Value& v) { return v.isNull() ? QString() : QString::fromStdString(v.toString()); }

// The cell's text when its bytes are the UTF-8 of what memoText reads from
// it: QString takes well-formed UTF-8 as it stands, except a byte-order mark
// in front, which it drops.
const std::string* readAsBytes(const Value& v)
{
    // Null and other values that are not text have no bytes to search, so the callers fall back to
    // memoText.
    if (!v.isText()) return nullptr;
    const std::string& t = v.text();
    if (t.starts_with("\xEF\xBB\xBF") || !bk::isValidUtf8(t)) return nullptr;
    return &t;
}

} // namespace

bkwTextTemplateCursorAdapter::Link::Link(const QString& link) : m_link(link), m_bytes(link.toStdString())
{
    // A link whose characters have no exact UTF-8 (a lone surrogate) is
    // matched through QString only.
    m_asBytes = !m_bytes.empty() && QString::fromStdString(m_bytes) == m_link;
}

bool bkwTextTemplateCursorAdapter::Link::heldBy(const Value& text) const
{
    // Searching bytes gives the same answer as searching characters, because in well-formed UTF-8
    // a whole character cannot match from the middle of another. It also spares converting each
    // text to a QString.
    if (m_asBytes)
        if (const std::string* t = readAsBytes(text)) return t->find(m_bytes) != std::string::npos;
    return memoText(text).contains(m_link);
}

std::optional<std::string> bkwTextTemplateCursorAdapter::Link::rewritten(const Value& text, const Link& to) const
{
    // An answer of nullopt tells the caller that nothing has to be written; a text that holds the
    // link is answered even if both links are the same.
    if (m_asBytes)
        if (const std::string* t = readAsBytes(text)) {
            // Left to right, each match after the last one replaced, as
            // QString::replace goes; the rest of the text keeps its bytes,
            // which read and write back unchanged.
            std::size_t at = t->find(m_bytes);
            if (at == std::string::npos) return std::nullopt;
            std::string out;
            out.reserve(t->size() + to.m_bytes.size());
            std::size_t from = 0;
            for (; at != std::string::npos; at = t->find(m_bytes, from)) {
                // With "x@templateA@y" and the new link "@templateBB@", the match is at 1: "x" and
                // the new link are appended and from becomes 12. No further match follows, so the
                // "y" is added after the loop.
                out.append(*t, from, at - from).append(to.m_bytes);
                from = at + m_bytes.size();
            }
            out.append(*t, from, std::string::npos);
            return out;
        }
    const QString before = memoText(text);
    if (!before.contains(m_link)) return std::nullopt;
    return QString(before).replace(m_link, to.m_link).toStdString();
}

bkwTextTemplateCursorAdapter::bkwTextTemplateCursorAdapter(QObject* parent) : bkwCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwTextTemplateCursorAdapter");
    m_alias = QStringLiteral("bktexttemplate");
    useTable(QStringLiteral("textTemplate"));
}

void bkwTextTemplateCursorAdapter::addGridColumns()
{
    addGridColumn(QStringLiteral("active"), QStringLiteral("Active"), 35, QStringLiteral("CheckBox"));
    addGridColumn(QStringLiteral("autoExpireDate"), QStringLiteral("Expires"), 80, QStringLiteral("TextBox"));
    addGridColumn(QStringLiteral("oem"), QStringLiteral("Brand"), 180, QStringLiteral("TextBox"), QStringLiteral("OEM"));
    addGridColumn(QStringLiteral("name"), QStringLiteral("Name"), 400, QStringLiteral("TextBox"), QStringLiteral("name"));
}

void bkwTextTemplateCursorAdapter::addTags()
{
    bkwCursorAdapter::addTags();
    addTag(QStringLiteral("PK"), QStringLiteral("pk"));
    addTag(QStringLiteral("name"), QStringLiteral("name"));
    // Orders names without regard to case. The plain "name" tag keeps the case, and seekName
    // relies on that one.
    addTag(QStringLiteral("nameList"), QStringLiteral("lower(name)"));
    addTag(QStringLiteral("OEM"), QStringLiteral("upper(oem) + upper(name)"));
}

QString bkwTextTemplateCursorAdapter::getTemplate(const QString& name)
{
    return guard("getTemplate", [&]() -> QString {
        // Unlike replacementFor, this neither refreshes the row nor looks at "active", so the text
        // of an inactive template is answered too.
        if (!seekName(name)) return QString();
        return memoText(getValue(QStringLiteral("text")));
    });
}

bool bkwTextTemplateCursorAdapter::isDupe(const QString& name, qint64 ignoreKey)
{
    return guard("isDupe", [&] {
        // Both sides are trimmed and put in lower case, so " sale" counts as a duplicate of
        // "Sale". A template being edited passes its own key, or it would be its own duplicate.
        // The visible rows of the cursor are the ones compared.
        const QString wanted = name.trimmed().toLower();
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "pk").toInt() != ignoreKey &&
                bk::catalog::storedText(c.value(r, "name")).trimmed().toLower() == wanted)
                return true;
        return false;
    });
}

// A record of null is left alone. The list of fields is split at commas, with blanks around a name
// and empty parts ignored. The lookups move this adapter's cursor, so a caller that needs its
// current row must return to it afterwards.
void bkwTextTemplateCursorAdapter::merge(const bk::RecordPtr& record, const QString& fields)
{
    guard("merge", [&] {
        if (!record) return;
        bk::AppServices::current().trace(QStringLiteral("Merging text templates"), m_name + QStringLiteral(".merge"));
        const QString list = fields.trimmed().isEmpty() ? QStringLiteral("description") : fields;
        for (const QString& part : list.split(QLatin1Char(','))) {
            const QString field = part.trimmed();
            if (field.isEmpty()) continue;
            bk::AppServices::current().trace(QStringLiteral("Merging ") + field, m_name + QStringLiteral(".merge"), true,
                                             true);
            const std::string prop = field.toStdString();
            // A field the record does not have is passed over rather than added.
            if (!record->hasProperty(prop)) continue;
            // The property is written back as text even when it holds no link, so a null field
            // becomes empty text.
            record->setProperty(prop, Value(mergeField(memoText(record->getProperty(prop)), field).toStdString()));
        }
    });
}

QString bkwTextTemplateCursorAdapter::mergeField(QString text, const QString& field)
{
    // Each round settles one link name, and a template's text may bring in new links for later
    // rounds. With "a @templateFoo@ b", start is 2 and close is 14, so written is the 3 characters
    // from 11, "Foo". The limit counts rounds, so it also applies to a text with over 100
    // different links and no cycle.
    for (int round = 0; text.contains(kMarker); ++round) {
        if (round == kMaxMergeRounds) {
            bk::AppServices::current().trace(
                QStringLiteral("Text templates in %1 still link after %2 rounds; the remaining links stay unmerged.")
                    .arg(field)
                    .arg(kMaxMergeRounds),
                m_name + QStringLiteral(".merge"));
            break;
        }
        const qsizetype start = text.indexOf(kMarker);
        const qsizetype close = text.indexOf(QLatin1Char('@'), start + kMarker.size());
        // An unclosed link or an empty name ends this field: the rest stays
        // as it stands.
        if (close < 0 || close == start + kMarker.size()) break;
        const QString written = text.mid(start + kMarker.size(), close - start - kMarker.size());
        // Replaces every occurrence of this link at once. The name must be the one written in the
        // text, not the unescaped one, or the link would not be found again. A template that is
        // not found gives empty text, which takes the link out and lets the loop go on.
        text.replace(kMarker + written + QLatin1Char('@'), replacementFor(written));
    }
    return text;
}

bool bkwTextTemplateCursorAdapter::seekName(const QString& name)
{
    bk::Cursor& c = requireCursor();
    // A name longer than the column cannot be stored whole, so it is refused before the seek.
    // Without a "name" column the width is 0 and this test is skipped.
    const int width = c.schema().has("name") ? c.schema()[std::size_t(c.fieldIndex("name"))].width : 0;
    // The whole name must match: a seek on a blank-padded key would also
    // find a longer name that begins with it.
    if (name.size() > width && width > 0) return false;
    if (!seek(Value(name.toStdString()), QStringLiteral("name"))) return false;
    // The seek alone does not decide: asked for "Sale" it may stop at "Sale 2", which this
    // comparison refuses. The cursor may then stand on that other row, so callers read fields only
    // after true.
    return bk::catalog::storedText(getValue(QStringLiteral("name"))) == QString::fromStdString(bk::rtrim(name.toStdString()));
}

QString bkwTextTemplateCursorAdapter::replacementFor(const QString& writtenName)
{
    auto* html = qobject_cast<bkHTML*>(getObjectRef(QStringLiteral("html")));
    // The link stands in HTML, where a name such as "A & B" may be written with an entity; the
    // table is searched for the plain name. Without the html object the name is used as written.
    const QString name = html ? QString::fromStdString(html->unEscape(writtenName.toStdString())) : writtenName;

    if (!seekName(name)) return QString();
    // The template as stored now, not as the cursor was filled.
    recordRefresh();
    if (!getValue(QStringLiteral("active")).toBool()) return QString();
    return memoText(getValue(QStringLiteral("text")));
}

void bkwTextTemplateCursorAdapter::postSaveHook()
{
    // What a rename asked for is for this save only.
    const QString alsoFind = std::exchange(m_alsoFind, QString());
    // Cleared before the early return below, so keys found by an earlier save cannot be taken for
    // this one, even when the saved name is empty.
    m_found.clear();
    m_foundLink.clear();
    bkwCursorAdapter::postSaveHook();
    const QString name = bk::catalog::storedText(getValue(QStringLiteral("name")));
    if (name.isEmpty()) return;
    const QString link = kMarker + name + QLatin1Char('@');
    // Remembered so that takeHolderKeys can refuse a question about another link. It is empty when
    // no rename was announced, and takeHolderKeys refuses an empty link as well.
    m_foundLink = alsoFind;
    resaveUsers(QStringLiteral("product"), link, name, alsoFind);
    resaveUsers(QStringLiteral("family"), link, name, alsoFind);
}

std::optional<std::vector<int64_t>> bkwTextTemplateCursorAdapter::takeHolderKeys(const QString& key,
                                                                                const QString& link)
{
    if (link.isEmpty() || link != m_foundLink) return std::nullopt;
    const auto found = m_found.find(key);
    // No entry means that the table was not searched for this link, and the caller has to search
    // itself. An empty list means that it was searched and no row may hold the link.
    if (found == m_found.end()) return std::nullopt;
    std::vector<int64_t> keys = std::move(found->second);
    m_found.erase(found);
    return keys;
}

namespace {

// The rows of the table that the condition selects, and of those the ones
// whose description or warranty holds the link exactly.
std::optional<std::vector<bk::RecNo>> readHolding(bkCursorAdapter& table, const QString& condition,
                                                  const bk::Params& params, const QString& link)
{
    table.setCWhere(condition, params);
    const int read = table.query();
    // The adapter is kept and used again, so the condition is taken off at once, before the result
    // is checked; otherwise a failed read would leave later queries narrowed to these rows.
    table.setCWhere(QString());
    if (read < 0) return std::nullopt;
    const bk::CursorPtr rows = table.cursor();
    if (!rows) return std::nullopt;
    const bkwTextTemplateCursorAdapter::Link wanted(link);
    std::vector<int> fields;
    for (const char* field : {"description", "warranty"})
        if (rows->schema().has(field)) fields.push_back(rows->fieldIndex(field));
    std::vector<bk::RecNo> users;
    for (bk::RecNo r : table.visibleRows())
        for (const int field : fields)
            if (wanted.heldBy(rows->value(r, field))) {
                // A row is listed once even when both texts hold the link, so that it is not saved
                // twice.
                users.push_back(r);
                break;
            }
    return users;
}

} // namespace

std::optional<std::vector<bk::RecNo>> bkwTextTemplateCursorAdapter::readUsers(bkCursorAdapter& table,
                                                                              const QString& link)
{
    // The link travels as a bound value; the store's like may ignore case,
    // so the exact test decides.
    bk::Params params;
    // A "%" or "_" in a name acts as a wildcard here and selects too many rows: "A_B" also brings
    // "A-B". The exact test in readHolding drops those.
    params.set("link", Value(("%" + link + "%").toStdString()));
    return readHolding(table, QStringLiteral("(description like :link or warranty like :link)"), params, link);
}

std::optional<std::vector<bk::RecNo>> bkwTextTemplateCursorAdapter::readUsers(bkCursorAdapter& table,
                                                                              const QString& link,
                                                                              const std::vector<int64_t>& keys)
{
    // The keys are numbers read from the store, written into the condition.
    QString condition;
    for (int64_t k : keys) condition += (condition.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(k);
    // Keys 4 and 9 give "pk in (4,9)". No keys give a condition that is false for each row, since
    // an empty condition would lift the filter instead of selecting nothing.
    condition = condition.isEmpty() ? QStringLiteral("0 = 1") : QStringLiteral("pk in (") + condition + QLatin1Char(')');
    return readHolding(table, condition, {}, link);
}

std::optional<std::vector<std::vector<int64_t>>>
bkwTextTemplateCursorAdapter::holderKeys(bkCursorAdapter& table, const std::vector<QString>& links)
{
    if (links.empty()) return std::vector<std::vector<int64_t>>{};
    // On the catalogue file links of plain characters are looked for in both
    // texts by one call that reads each text once for all of them and
    // matches as the like does, rather than by a like per link and text.
    constexpr std::size_t kMostAtOnce = 62;
    // The characters "%" and "_" are kept out because like would read them as wildcards, so the
    // two ways would differ. The mask has one bit per link and travels as a signed 64-bit number;
    // 62 links use bits 0 to 61 and stay clear of the sign.
    const bool plain = !table.isServer() && links.size() <= kMostAtOnce &&
        std::all_of(links.begin(), links.end(), [](const QString& link) {
            return std::all_of(link.begin(), link.end(), [](QChar c) {
                return c.unicode() >= 0x20 && c.unicode() <= 0x7e && c != QLatin1Char('%') && c != QLatin1Char('_');
            });
        });
    std::vector<Value> args;
    std::string sql;
    if (plain) {
        QString needles;
        for (std::size_t i = 0; i < links.size(); ++i) {
            args.emplace_back(links[i].toStdString());
            needles += QStringLiteral(", ?") + QString::number(i + 1);
        }
        // Two links give holds_text_mask(2, ?1, ?2, description, warranty): the count first, then
        // the links as bound values, then the columns.
        sql = "select pk, holds_text_mask(" + std::to_string(links.size()) + needles.toStdString() +
            ", description, warranty) as held from " + table.getTable().toStdString() + " where held <> 0";
    } else {
        QString flags, any;
        for (std::size_t i = 0; i < links.size(); ++i) {
            args.emplace_back(("%" + links[i] + "%").toStdString());
            // The numbered placeholder lets one bound value serve both columns. Link i has its
            // flag in column i + 1, after pk, and the loop that reads the rows counts on that
            // order.
            const QString n = QString::number(i + 1);
            const QString test = QStringLiteral("description like ?") + n + QStringLiteral(" or warranty like ?") + n;
            flags += QStringLiteral(", (") + test + QStringLiteral(") as held") + n;
            any += (any.isEmpty() ? QString() : QStringLiteral(" or ")) + test;
        }
        sql = "select pk" + flags.toStdString() + " from " + table.getTable().toStdString() + " where " +
            any.toStdString();
    }
    bk::CursorPtr rows;
    try {
        rows = bk::catalog::readStored(table, sql, args);
    } catch (const bkRuntimeError&) {
        // A failed read is answered as nullopt, upon which resaveUsers searches for the new link
        // alone.
        return std::nullopt;
    }
    std::vector<std::vector<int64_t>> keys(links.size());
    for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
        const int64_t key = rows->value(r, 0).toInt();
        const uint64_t held = plain ? static_cast<uint64_t>(rows->value(r, 1).toInt()) : 0;
        // Bit i stands for links[i]: a mask of 2 puts the key in the second list only, a mask of 3
        // in both.
        for (std::size_t i = 0; i < links.size(); ++i)
            if (plain ? (held >> i) & 1 : rows->value(r, int(i) + 1).toBool()) keys[i].push_back(key);
    }
    return keys;
}

void bkwTextTemplateCursorAdapter::resaveUsers(const QString& key, const QString& link, const QString& name,
                                               const QString& alsoFind)
{
    auto* table = qobject_cast<bkCursorAdapter*>(getObjectRef(key));
    if (!table) return;
    // The member is kept between saves: its rows are read again, so a text
    // that took the link since is found.
    std::optional<std::vector<bk::RecNo>> users;
    std::optional<std::vector<std::vector<int64_t>>> keys;
    // The order of the two links fixes the lists: the first holds the rows for the saved name, the
    // second those for the old one. Without a rename, or when both links are equal, no keys are
    // kept for takeHolderKeys.
    if (!alsoFind.isEmpty() && alsoFind != link) keys = holderKeys(*table, {link, alsoFind});
    if (keys) {
        users = readUsers(*table, link, (*keys)[0]);
        // Stored before users is checked, so the old link's keys remain available even if reading
        // the new link's rows failed.
        m_found[key] = std::move((*keys)[1]);
    } else {
        users = readUsers(*table, link);
    }
    if (!users) return;
    bk::AppServices& app = bk::AppServices::current();
    app.trace(QStringLiteral("Saving ") + key + QStringLiteral(" records with template: ") + name,
              m_name + QStringLiteral(".postSaveHook"));
    // The row numbers belong to the cursor that readUsers has just filled, so the table must not
    // be queried again before this loop. No field is changed; the save itself is what is wanted.
    for (bk::RecNo r : *users)
        if (table->goto_(Value(int64_t(r)))) table->save();
    app.trace(key + QStringLiteral(" records saved."), m_name + QStringLiteral(".postSaveHook"));
}
