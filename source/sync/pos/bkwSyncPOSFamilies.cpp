// The family steps after the product loop (linking products that share a
// back-office name, the families' option values, keywords and prices) and
// the collections an import row names.

#include "bkwSyncPOS.h"
#include "bkwSyncPOSRows.h"

#include "AppServices.h"
#include "arrayutils.h"
#include "bkwCollectionCursorAdapter.h"
#include "bkwCursorAdapter.h"
#include "bkwFamiliesPromptedCursorAdapter.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwProductCursorAdapter.h"

#include <QStringList>

using bk::RecordPtr;
using bk::Value;
using bk::catalog::setting;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using namespace bk::syncpos;

namespace {

// These four arrays run in parallel: index 0 to 2 picks the product's option text and the family's
// label, value list and default label for the same option. Methods that take an option number
// subtract one first, so option 2 uses attributeText2, attribute2Label, attribute2Values and the
// default Size.
const char* const kTexts[] = {"attributeText1", "attributeText2", "attributeText3"};
const char* const kLabels[] = {"attribute1Label", "attribute2Label", "attribute3Label"};
const char* const kValues[] = {"attribute1Values", "attribute2Values", "attribute3Values"};
const char* const kDefaultLabels[] = {"Color", "Size", "Attrib3"};

// The family SKU of a back-office name: Trail Runner / Women gives .TrailRunner-Women.
QString familySkuOf(const QString& backOfficeName)
{
    // Blanks mark where a word starts, so they can be dropped only after the letters have had
    // their case set. Letters inside a word are lowered too: XL Tee gives .XlTee. An inch mark is
    // spelled out, so 5" Knife gives .5inKnife.
    QString words;
    bool first = true;
    for (const QChar ch : backOfficeName) {
        words += first ? ch.toUpper() : ch.toLower();
        first = ch == QLatin1Char(' ');
    }
    words.remove(QLatin1Char(' '));
    words.replace(QLatin1Char('/'), QLatin1Char('-'));
    words.replace(QLatin1Char('"'), QLatin1String("in"));
    return QLatin1Char('.') + words;
}

// An empty list has to be caught here, because splitting an empty string in Qt gives one empty
// element rather than none, and callers would then treat that blank as a stored value.
QStringList splitValues(const std::string& list)
{
    return list.empty() ? QStringList{} : qs(list).split(QLatin1Char(','));
}

// The keys of the stored families, read afresh (only: one key, 0 for all).
std::vector<qint64> familyKeys(bkwCursorAdapter* families, qint64 only)
{
    // The keys are copied out before the caller's loop starts, since that loop seeks and saves on
    // the same adapter and cannot also rely on its position. Row numbers run from 1, and deleted
    // rows are left out.
    std::vector<qint64> keys;
    families->query();
    const bk::CursorPtr c = families->cursor();
    for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
        if (!c->isDeleted(r) && (only == 0 || c->value(r, "pk").toInt() == only)) keys.push_back(c->value(r, "pk").toInt());
    return keys;
}

// Values that are not text come back as an empty string, so callers can test for emptiness without
// checking the type first. Leading blanks stay, unlike with the trimmed helper.
std::string rtrimmed(const Value& v) { return v.isText() ? bk::rtrim(v.text()) : std::string(); }

} // namespace

// ---- auto-linking ----

void bkwSyncPOS::autoLinkFamilies() { linkFamilies(qobject_cast<bkwProductCursorAdapter*>(oProducts())); }

// Works in two passes: the first collects row numbers without changing anything, the second links
// them one by one through linkFamily. Writing during the first pass could change the very fields
// it selects by, such as fkFamily.
void bkwSyncPOS::linkFamilies(bkwProductCursorAdapter* products)
{
    if (!products) return;
    bk::AppServices& app = bk::AppServices::current();
    emit progressReset();
    emit progressCaption(QStringLiteral("Auto-linking families..."));
    const QString bench = app.benchmarkStart();
    if (!products->isOpen()) products->query();
    const bk::CursorPtr c = products->cursor();
    if (!c) return;
    // Members saved since the last pull and stand-alone products with options.
    const Value last = setting("oApp", "tLastPOSSync");
    // Without a usable time of the last sync there is nothing to compare with, so each product
    // that already has a family becomes a candidate. With one, only those saved strictly later do.
    const bool since = last.isDateTime() && !last.isEmpty();
    std::vector<bk::RecNo> candidates;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r) || c->value(r, "purge").toBool() || c->value(r, "isFFLShipOnly").toBool()) continue;
        if (c->value(r, "fkFamily").toInt() != 0) {
            const Value saved = c->value(r, "lastSave");
            if (!since || (saved.isDateTime() && !saved.isEmpty() && saved.dateTime() > last.dateTime()))
                candidates.push_back(r);
            continue;
        }
        // A product without a family needs at least one non-blank option text to be considered.
        // The break keeps a product with several options from being listed more than once.
        for (const char* text : kTexts)
            if (!trimmed(c->value(r, text)).empty()) {
                candidates.push_back(r);
                break;
            }
    }
    emit progressTotal(static_cast<qint64>(candidates.size()), false);
    auto* families = qobject_cast<bkwFamilyCursorAdapter*>(oFamilies());
    // Holds the back-office names for which linkFamily gave no family during this run. Ten
    // products called Trail Runner therefore lead to one attempt, not ten; the comparison ignores
    // case. Clearing it here gives each name a new chance in the next run.
    m_declinedFamilies.clear();
    qint64 done = 0;
    for (bk::RecNo r : candidates) {
        if (m_lCancel) break;
        products->goto_(Value(static_cast<int64_t>(r)));
        const RecordPtr product = products->getRecord(false, true);
        const QString name = qs(trimmedOf(product, "backOfficeName"));
        if (product && !m_declinedFamilies.contains(name, Qt::CaseInsensitive) && products->isEligibleForFamily(product)) {
            const qint64 key = linkFamily(product);
            if (key == 0) {
                m_declinedFamilies << name;
            } else if (families) {
                // The row is written only when its link differs or it is inactive, so an already
                // linked, active product causes no save here and no update of its family.
                if (product->get("fkFamily").toInt() != key || !product->get("active").toBool()) {
                    // Linking may have queried and saved other things in between, so the product
                    // row is made current again before the writes. The family is then sought by
                    // key, because updateFromProduct needs the right family row and the product as
                    // just saved.
                    products->goto_(Value(static_cast<int64_t>(r)));
                    products->replace(QStringLiteral("fkFamily"), keyValue(key));
                    products->replace(QStringLiteral("active"), Value(true));
                    products->save();
                    if (families->seek(keyValue(key), QStringLiteral("pk")))
                        families->updateFromProduct(products->getRecord(false, true));
                }
            }
        }
        emit progressUpdate(++done);
    }
    app.benchmarkStop(bench, QStringLiteral("Auto-link families"), m_name, 1);
}

// Finds a family's row number, with 0 for none, as rows count from 1. The key is tried first; if
// it is 0 or has no row, the search goes on by back-office name, ignoring case. With neither a
// matching key nor a name the answer is 0.
bk::RecNo bkwSyncPOS::familyRow(qint64 key, const std::string& backOfficeName)
{
    bkwCursorAdapter* families = oFamilies();
    if (!families) return 0;
    if (!families->isOpen()) families->query();
    const bk::CursorPtr c = families->cursor();
    if (!c) return 0;
    if (key != 0) {
        const auto rows = rowsByTag(*c, "pk", keyValue(key));
        if (!rows.empty()) return rows.front();
    }
    if (backOfficeName.empty()) return 0;
    // The loop body returns at once, so it merely takes the first tag match if there is one;
    // several families of the same name resolve to the first.
    for (bk::RecNo r : rowsByTag(*c, "boName", Value(upper(backOfficeName)))) return r;
    // The tag holds the padded name; compare without trailing blanks too.
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        if (!c->isDeleted(r) && upper(rtrimmed(c->value(r, "backOfficeName"))) == upper(backOfficeName)) return r;
    return 0;
}

// Returns the key of the family the product belongs to, creating the family if necessary, or 0 if
// there is none. It does not write the link itself: linkFamilies compares the result with fkFamily
// and saves the product.
qint64 bkwSyncPOS::linkFamily(const bk::RecordPtr& record)
{
    auto* families = qobject_cast<bkwFamilyCursorAdapter*>(oFamilies());
    if (!record || !families) return 0;
    const qint64 current = record->get("fkFamily").toInt();
    // An existing link is normally final and answered without touching the family. Only with
    // lResyncAttributes set does a linked product go on, so that its option texts are merged into
    // the family again.
    if (current != 0 && !settingFlag("oBackOfficeApp", "lResyncAttributes")) return current;
    // The family row is built from a clone because fields are removed and overwritten below, while
    // the caller's record must keep its own key and SKU.
    const RecordPtr copy = record->clone();
    const std::string name = trimmedOf(copy, "backOfficeName");
    bk::RecNo row = familyRow(current, name);
    if (!row) {
        bk::AppServices& app = bk::AppServices::current();
        const bool prompt = settingFlag("oApp", "lPromptForFamilies", true);
        // When creation needs a confirmation but the program runs quietly, nobody can answer, so
        // no family is made. With prompting switched off, families are created without a question
        // even in quiet mode.
        if (prompt && app.lQuiet()) return 0;
        if (prompt) {
            auto* prompts = qobject_cast<bkwFamiliesPromptedCursorAdapter*>(member("oFamPrompt"));
            // A name already noted as prompted is not asked about again; it counts as a refusal
            // here.
            if (prompts && prompts->isPrompted(qs(name))) return 0;
            if (!app.yesNo(QStringLiteral("Create family for products like ") + qs(name) + QStringLiteral("?"))) return 0;
        }
        // The product's own keys and web state are not the family's.
        for (const char* field : {"pk", "fkFamily", "webPK", "webPKC", "productNumber", "posPK", "firstSync", "lastSync",
                                  "lastSyncError", "lastSyncXML", "attributeID"})
            copy->remove(field);
        copy->set("sku", Value(familySkuOf(qs(name)).toStdString()));
        if (trimmedOf(copy, "name").empty()) copy->set("name", Value(name));
        if (!families->insert(copy)) return 0;
        families->save();
        // The insert leaves only a key to go by, so the row number is looked up again. It is
        // needed because the merge below works on the current family row, whether that row is new
        // or old.
        row = familyRow(families->getPK(), name);
        if (!row) return 0;
    }
    families->goto_(Value(static_cast<int64_t>(row)));
    bool changed = false;
    for (int n = 0; n < 3; ++n) {
        const std::string text = trimmedOf(record, kTexts[n]);
        // The first blank option ends the merge. With Red, blank and Wide as the three texts, only
        // Red is looked at.
        if (text.empty()) break;
        const std::string values = rtrimmed(families->getValue(QString::fromLatin1(kValues[n])));
        QStringList list = splitValues(values);
        // Trimming serves the comparison alone; the stored string is what gets extended. For the
        // stored list L,M and the text S, the string L,M,S goes to sortcsvlist, while the text M
        // changes nothing.
        for (QString& v : list) v = v.trimmed();
        // By whole value: a plain text search would take S for part of XS.
        if (!list.contains(qs(text))) {
            const std::string joined = values.empty() ? text : values + "," + text;
            families->replace(QString::fromLatin1(kValues[n]), Value(bk::sortcsvlist(joined)));
            changed = true;
        }
        // A default label is filled in only where the family has none, so a label someone has
        // chosen survives.
        if (rtrimmed(families->getValue(QString::fromLatin1(kLabels[n]))).empty()) {
            families->replace(QString::fromLatin1(kLabels[n]), Value(kDefaultLabels[n]));
            changed = true;
        }
    }
    if (changed) families->save();
    return families->getPK();
}

// ---- option values, keywords ----

void bkwSyncPOS::loadMembers(qint64 familyKey)
{
    // Fills the shared member cursor with one family's products. removePurgeProductsFromFamily,
    // addSKUsToFamilyKeywords and updateOption all read whatever this loaded last, so it has to
    // run before them for the right key.
    bkwCursorAdapter* members = oFamilyProducts();
    if (!members) return;
    members->setProperty("nFamilyPK", familyKey);
    members->query();
}

void bkwSyncPOS::removePurgeProductsFromFamily()
{
    bkwCursorAdapter* members = oFamilyProducts();
    if (!members) return;
    const bk::CursorPtr c = members->cursor();
    if (!c) return;
    // The family key is read back from the property loadMembers set, which ties the log text and
    // the reload to the members actually loaded.
    const qint64 family = members->property("nFamilyPK").toLongLong();
    // Row numbers are gathered first, because clearing fkFamily and saving while scanning would
    // alter the set being walked.
    std::vector<bk::RecNo> purged;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        if (!c->isDeleted(r) && c->value(r, "purge").toBool()) purged.push_back(r);
    for (bk::RecNo r : purged) {
        members->goto_(Value(static_cast<int64_t>(r)));
        const qint64 key = members->getPK();
        members->replace(QStringLiteral("fkFamily"), Value(0));
        members->save();
        bk::AppServices::current().sysLogMessage(QStringLiteral("Unlinking purged member product.pk ") +
                                                 QString::number(key) + QStringLiteral(" from family.pk ") +
                                                 QString::number(family));
    }
    // The reload takes the unlinked products out of the member cursor. Without it their SKUs and
    // option texts would still count in the steps that follow for this family.
    if (!purged.empty()) loadMembers(family);
}

// Adds members' SKUs to the keywords, separated by blanks, and reports whether something was
// added. Only the record passed in is changed; the caller has to write it to the table.
bool bkwSyncPOS::addSKUsToFamilyKeywords(const bk::RecordPtr& family)
{
    bkwCursorAdapter* members = oFamilyProducts();
    if (!family || !members) return false;
    const bk::CursorPtr c = members->cursor();
    if (!c) return false;
    std::string keywords = rtrimmed(family->get("keywords"));
    bool added = false;
    for (bk::RecNo r = 1; r <= c->reccount(); ++r) {
        if (c->isDeleted(r)) continue;
        const std::string sku = trimmed(c->value(r, "sku"));
        if (sku.empty() || keywords.find(sku) != std::string::npos) continue;
        keywords += (keywords.empty() ? "" : " ") + sku;
        added = true;
    }
    if (added) family->set("keywords", Value(keywords));
    return added;
}

// Rebuilds one option's value list from the loaded members. The option is given as text from 1 to
// 3; something that is not a number converts to 0, becomes index -1 and is refused. Like the
// keyword step, it changes only the record and returns true if the caller must save it.
bool bkwSyncPOS::updateOption(const QString& option, const bk::RecordPtr& family)
{
    bkwCursorAdapter* members = oFamilyProducts();
    const int n = option.trimmed().toInt() - 1;
    if (!family || !members || n < 0 || n > 2) return false;
    const bk::CursorPtr c = members->cursor();
    std::vector<std::string> texts;
    for (bk::RecNo r = 1; c && r <= c->reccount(); ++r)
        if (!c->isDeleted(r)) texts.push_back(rtrimmed(c->value(r, kTexts[n])));
    const std::string old = rtrimmed(family->get(kValues[n]));
    // Stored values still in use are kept first, in their stored spelling, then members' new ones
    // are added. From Blue,Red with members Red and Green, Blue drops out, Red stays and Green
    // joins, and Red,Green goes to sortcsvlist.
    QStringList kept;
    for (const QString& value : splitValues(old)) {
        const std::string v = bk::rtrim(value.toStdString());
        if (std::find(texts.begin(), texts.end(), v) != texts.end()) kept << value;
    }
    for (const std::string& text : texts) {
        const QString t = qs(bk::catalog::alltrim(text));
        bool known = false;
        // The comparison ignores case, so a member with RED does not add a second entry beside a
        // kept Red.
        for (const QString& k : kept) known = known || k.trimmed().compare(t, Qt::CaseInsensitive) == 0;
        if (!known) kept << t;
    }
    const std::string fresh = kept.isEmpty() ? std::string() : bk::sortcsvlist(kept.join(QLatin1Char(',')).toStdString());
    // Comparing the sorted result with the stored text avoids a save when nothing has changed. A
    // list that ends up empty also loses its label.
    if (fresh == old) return false;
    family->set(kValues[n], Value(fresh));
    if (fresh.empty()) family->set(kLabels[n], Value(""));
    return true;
}

// For each family in turn this loads the members, unlinks purged ones, then updates keywords and
// the three options on a record in memory, and saves the family at most once. Purging must come
// first, or values used only by purged products would stay.
void bkwSyncPOS::maintainFamilyOptionValues()
{
    bkwCursorAdapter* families = oFamilies();
    bkwCursorAdapter* members = oFamilyProducts();
    if (!families || !members) return;
    bk::AppServices& app = bk::AppServices::current();
    emit progressReset();
    emit progressCaption(QStringLiteral("Maintaining family option values..."));
    const std::vector<qint64> keys = familyKeys(families, 0);
    emit progressTotal(static_cast<qint64>(keys.size()), false);
    const QString bench = app.benchmarkStart();
    qint64 done = 0;
    for (qint64 key : keys) {
        if (m_lCancel) break;
        if (!families->seek(keyValue(key), QStringLiteral("pk"))) continue;
        const RecordPtr family = families->getRecord();
        loadMembers(key);
        removePurgeProductsFromFamily();
        bool changed = addSKUsToFamilyKeywords(family);
        const bk::CursorPtr m = members->cursor();
        QString trace = QStringLiteral("Family ") + QString::number(key) + QStringLiteral(" options in use:");
        for (int n = 0; n < 3; ++n) {
            bool used = false;
            for (bk::RecNo r = 1; m && r <= m->reccount() && !used; ++r)
                used = !m->isDeleted(r) && !trimmed(m->value(r, kTexts[n])).empty();
            trace += QStringLiteral(" ") + QString::number(n + 1) + (used ? QStringLiteral("=yes") : QStringLiteral("=no"));
            if (used) {
                // The call stands left of the || on purpose: the other way round, an earlier
                // change would skip it and leave this option's list outdated.
                changed = updateOption(QString::number(n + 1), family) || changed;
            } else {
                // No member has the option any more: neither its values nor its label stay.
                for (const char* field : {kLabels[n], kValues[n]}) {
                    // Fields that are already blank are passed over, so families without this
                    // option are not saved again on each run.
                    if (rtrimmed(family->get(field)).empty()) continue;
                    family->set(field, Value(""));
                    changed = true;
                }
            }
        }
        if (app.lTraceEnabled()) app.trace(trace, origin("maintainFamilyOptionValues"));
        // The family is sought once more because setRecord writes to the current row, and the
        // member steps in between may have moved it.
        if (changed && families->seek(keyValue(key), QStringLiteral("pk"))) {
            families->setRecord(family);
            families->save();
        }
        emit progressUpdate(++done);
    }
    app.benchmarkStop(bench, QStringLiteral("Maintain Family Option Values"), m_name, 1);
}

// ---- prices ----

void bkwSyncPOS::maintainFamilyPrices() { maintainFamilyPrices(0); }

// A key of 0 handles all families, another key just that one, through the same loop. A key that no
// longer has a row yields an empty list or is skipped.
void bkwSyncPOS::maintainFamilyPrices(qint64 familyKey)
{
    auto* families = qobject_cast<bkwFamilyCursorAdapter*>(oFamilies());
    if (!families) return;
    bk::AppServices& app = bk::AppServices::current();
    emit progressReset();
    emit progressCaption(QStringLiteral("Maintaining family prices..."));
    const std::vector<qint64> keys = familyKeys(families, familyKey);
    emit progressTotal(static_cast<qint64>(keys.size()), false);
    const QString bench = app.benchmarkStart();
    qint64 done = 0;
    for (qint64 key : keys) {
        if (m_lCancel) break;
        if (!families->seek(keyValue(key), QStringLiteral("pk"))) continue;
        // Both results are stored before they are tested. Written as one condition with ||, a
        // deactivated family would never get its price updated.
        const bool inactive = families->deactivateForNoActiveMembers();
        const bool priced = families->updateFamilyPrice();
        if (inactive || priced) families->save();
        emit progressUpdate(++done);
    }
    app.benchmarkStop(bench, QStringLiteral("Maintain Family Prices"), m_name, 1);
}

// ---- collections of an import ----

void bkwSyncPOS::linkCollections(const bk::RecordPtr& record) { importCollection(record); }

void bkwSyncPOS::importCollection(const bk::RecordPtr& record)
{
    if (!record) return;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: _col12 takes the first branch, while A_COL goes on to linkCollection.
    if (upper(trimmedOf(record, "sku")).rfind("_COL", 0) == 0) setCollectionType(record);
    else linkCollection(record);
}

// The type key is always written: an empty or unknown type name gives 0, and a negative lookup
// result is raised to 0 as well.
void bkwSyncPOS::setCollectionType(const bk::RecordPtr& record)
{
    auto* types = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("collectionType"), QStringLiteral("oCollectionTypes")));
    qint64 type = 0;
    const std::string name = trimmedOf(record, "collectionType");
    if (types && !name.empty()) {
        if (!types->isOpen()) types->query();
        type = std::max<int64_t>(0, types->getPKByName(qs(name)));
    }
    record->set("fkCollectionType", keyValue(type));
}

// Links a product row to its collection and group. Nothing is set on the record unless the feature
// is on, all three names are given and all three keys are found.
void bkwSyncPOS::linkCollection(const bk::RecordPtr& record)
{
    if (!record || !settingFlag("oRemoteConfig", "lCollectionEnabled")) return;
    const std::string typeName = trimmedOf(record, "collectionType");
    const std::string collection = trimmedOf(record, "collection");
    const std::string group = trimmedOf(record, "group");
    if (typeName.empty() || collection.empty() || group.empty()) return;
    auto* types = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("collectionType"), QStringLiteral("oCollectionTypes")));
    auto* groups = qobject_cast<bkwCursorAdapter*>(makeMember(QStringLiteral("group"), QStringLiteral("oGroups")));
    auto* collections =
        qobject_cast<bkwCollectionCursorAdapter*>(makeMember(QStringLiteral("collection"), QStringLiteral("oCollections")));
    if (!types || !groups || !collections) return;
    if (!types->isOpen()) types->query();
    if (!groups->isOpen()) groups->query();
    const qint64 type = types->getPKByName(qs(typeName));
    const qint64 groupKey = groups->getPKByName(qs(group));
    qint64 key = collections->getPKByNameType(qs(collection), QVariant(type));
    // A collection not yet known is created, but only under a type that exists. Types and groups
    // are never created here, so a misspelled one leaves the record unlinked.
    if (key == 0 && type > 0) key = collections->createByNameType(qs(collection), QVariant(type));
    if (type <= 0 || groupKey <= 0 || key <= 0) return;
    // This field gets a fixed value; the type key found above serves only to find or create the
    // collection within its type.
    record->set("fkCollectionType", Value(2));
    record->set("fkGroup", keyValue(groupKey));
    record->set("fkCollectionProduct", keyValue(key));
    if (upper(typeName) == "GLOBAL") record->set("isGlobalCollMember", Value(true));
}
