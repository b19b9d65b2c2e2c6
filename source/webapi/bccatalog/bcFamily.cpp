/*
 * Saves a product that is sold in variants together with its options, option values, option set
 * and links. The save runs in a fixed order: the product first, because its id goes into the
 * option names; then each option and its values; then the set; then the product again, now naming
 * the set; and last the links between set and options. The ids found on the way are written into
 * the local record snapshot, which the later steps and the delete methods read. Helper objects are
 * fetched by name and repositioned for each step.
 */
#include "bcFamily.h"

#include "WebApiHost.h"
#include "bcCatalogKit.h"
#include "bcOption.h"
#include "bcOptionValue.h"
#include "bcOptionset.h"
#include "bcOptionsetOption.h"

#include <vector>

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::WebApiHost;

namespace {

// The snapshot's member of an ordinal: "attribute" + "2" + "Label".
Value ordinalMember(const RecordPtr& snapshot, const char* before, const std::string& digit, const char* after = "")
{
    return memberOf(snapshot, before + digit + after);
}

bool onRow(bkRecordInterface* o)
{
    // An object without a cursor, or one before the first or past the last row, has no current
    // record to read or edit.
    CursorPtr c = o->cursor();
    return c && !c->eof() && !c->bof();
}

// The store id of every row the test rejects; collected first, because
// deleting a row moves the pointer.
template <typename Reject>
std::vector<qlonglong> rowsToDrop(bcBizObj* o, Reject reject)
{
    std::vector<qlonglong> ids;
    if (!o->isOpen()) return ids;
    for (o->goTop(); !o->eof(); o->skip(1))
        if (reject()) ids.push_back(idOf(o->getValue(QStringLiteral("webPK"))));
    return ids;
}

void dropRows(bcBizObj* o, const std::vector<qlonglong>& ids, const QString& tag)
{
    // Each row is found again by its id, as earlier deletes may have moved the pointer; an id that
    // is no longer there is passed over.
    for (qlonglong id : ids)
        if (o->seek(Value(int64_t(id)), tag)) o->delete_();
}

} // namespace

bcFamily::bcFamily(QObject* parent) : bcProduct(parent) { m_name = QStringLiteral("bcFamily"); }

bcOption* bcFamily::options()
{
    return qobject_cast<bcOption*>(getObjectRef(QStringLiteral("bcOption"), QStringLiteral("oOption")));
}

bcOptionValue* bcFamily::optionValues()
{
    return qobject_cast<bcOptionValue*>(getObjectRef(QStringLiteral("bcOptionValue"), QStringLiteral("oOptionValue")));
}

bcOptionset* bcFamily::optionsets()
{
    return qobject_cast<bcOptionset*>(getObjectRef(QStringLiteral("bcOptionset"), QStringLiteral("oOptionset")));
}

bcOptionsetOption* bcFamily::optionsetOptions()
{
    return qobject_cast<bcOptionsetOption*>(
        getObjectRef(QStringLiteral("bcOptionsetOption"), QStringLiteral("oOptionsetOption")));
}

// ---------------------------------------------------------------- save

bool bcFamily::save(const RecordPtr& given, bool noOptions)
{
    return guard("save", [&] {
        // A set the store no longer holds must not be named in the body:
        // the store would refuse the product.
        RecordPtr record = given ? given->clone() : nullptr;
        // The record given is cloned, so the caller's copy keeps its members. Without one, the
        // current row is examined; with neither, there is nothing to check and the save goes
        // ahead.
        const RecordPtr source = record ? record : (onRow(this) ? getRecord() : nullptr);
        if (source && source->hasProperty("webFKOptionSet")) {
            const qlonglong set = idOf(source->get("webFKOptionSet"));
            bcOptionset* sets = optionsets();
            // An unavailable set object counts as a set that is not there, and the id is cleared
            // to 0 as well.
            if (set <= 0 || !sets || !sets->isIDInStore(Value(int64_t(set)))) {
                if (record) record->set("webFKOptionSet", Value(int64_t(0)));
                else replace(QStringLiteral("webFKOptionSet"), Value(int64_t(0)));
            }
        }
        if (!bcBizObj::save(record)) return false;
        // Held in its own pointer, so the steps after the second save still read the attributes
        // and ids gathered here, whatever record the member refers to by then.
        const RecordPtr snapshot = m_oLocalRecord;
        if (noOptions || !snapshot) return true;

        int multiValued = 0;
        for (int n = 1; n <= 3; ++n)
            if (textOf(ordinalMember(snapshot, "attribute", std::to_string(n), "Values")).contains(QLatin1Char(',')))
                ++multiValued;
        // With values "Red,Blue" and "Cotton" and the host setting off, one attribute has several
        // values, so singles is false and only the first gets an option. If no attribute has a
        // comma, single values are accepted, or the family would have no option at all.
        const bool singles = multiValued == 0 || WebApiHost::current().lAddSingleValueOptions();

        bool created = false;
        for (int n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            const bool several = textOf(ordinalMember(snapshot, "attribute", d, "Values")).contains(QLatin1Char(','));
            // A single-valued attribute that already has an option is still processed, so its
            // option is updated, or deleted when the label is blank.
            if (!several && !singles && idOf(ordinalMember(snapshot, "webFKOption", d)) == 0) continue;
            // The id must be in the snapshot before addValues runs, because that method reads it
            // from there and not from an argument. An id of 0 makes it return without doing
            // anything.
            const qlonglong id = makeOption(snapshot, QString::number(n));
            snapshot->set("webFKOption" + d, Value(int64_t(id)));
            addValues(snapshot, QString::number(n));
            created = created || id > 0;
        }

        if (!created) {
            if (deleteOptionset(idOf(memberOf(snapshot, "webFKOptionSet"))))
                snapshot->set("webFKOptionSet", Value(int64_t(0)));
            // A family without choices cannot be bought: it goes inactive.
            snapshot->set("active", Value(false));
            return true;
        }

        const qlonglong set = makeOptionset(snapshot);
        snapshot->set("webFKOptionSet", Value(int64_t(set)));
        // The second body is the store's own record of the product as the
        // first save answered it, now naming the set and tracking by SKU.
        RecordPtr second;
        // On a row, the fields are edited in place and second stays null, which makes the save
        // work on that row. Otherwise a record is passed that carries the id from the first save,
        // so that it refers to the same product.
        if (onRow(this)) {
            replace(QStringLiteral("webFKOptionSet"), Value(int64_t(set)));
            replace(QStringLiteral("inventory_tracking"), Value(std::string("sku")));
        } else {
            second = record ? record : Record::make();
            second->set(m_cWebPK.toStdString(), Value(int64_t(m_nWebPK)));
            second->set("webFKOptionSet", Value(int64_t(set)));
            second->set("inventory_tracking", Value(std::string("sku")));
        }
        if (!bcBizObj::save(second)) return false;
        // The links come last: they need the set id and the option ids that the steps above stored
        // in the snapshot.
        addOptionsetOptions(snapshot);
        return true;
    });
}

void bcFamily::preSaveHook(const RecordPtr& remote)
{
    // The quantity of a family is its members' business.
    if (remote) remote->remove("inventory_level");
    bcProduct::preSaveHook(remote);
}

// A new family starts without stock tracking; save switches it to "sku" once at least one option
// exists.
void bcFamily::setFieldDefaults() { setFieldDefault(QStringLiteral("inventory_tracking"), Value(std::string("none"))); }

// ---------------------------------------------------------------- options

qlonglong bcFamily::makeOption(const RecordPtr& snapshot, const QString& ordinal)
{
    return guardOr("makeOption", qlonglong(0), [&]() -> qlonglong {
        bcOption* o = options();
        if (!o || !snapshot) return 0;
        const std::string d = ordinal.trimmed().toStdString();
        const qlonglong id = idOf(ordinalMember(snapshot, "webFKOption", d));
        const QString label = textOf(ordinalMember(snapshot, "attribute", d, "Label"));
        // The product id in front keeps equal labels of different products apart: product 512 with
        // the label "Color" gives "512Color".
        const QString name = QString::number(m_nWebPK) + label;

        o->appendBlank();
        qlonglong found = 0;
        // The id in the record is tried first, then the name. An option whose id was lost from the
        // record is therefore reused and not made a second time.
        if (id > 0 && o->isIDInStore(Value(int64_t(id)))) found = o->m_nWebPK;
        else if (o->isNameInStore(name)) found = o->m_nWebPK;

        // A cleared label means the attribute is gone: its option is deleted and the 0 answered
        // here replaces the old id in the snapshot.
        if (label.isEmpty()) {
            if (found > 0) deleteOption(found);
            return 0;
        }
        // With an id in webPK the save updates that option; without one the add flag makes it
        // create a new one.
        if (found > 0) o->replace(QStringLiteral("webPK"), Value(int64_t(found)));
        else o->lAdd_assign(true);

        QString type = textOf(ordinalMember(snapshot, "attribute", d, "DisplayType"));
        // The attribute's own display type wins, then the host's default, then "S", so the type
        // sent is not blank.
        if (type.isEmpty()) type = WebApiHost::current().cOptionTypeDefault().trimmed();
        if (type.isEmpty()) type = QStringLiteral("S");
        o->replace(QStringLiteral("display_name"), Value(label.toStdString()));
        o->replace(QStringLiteral("name"), Value(name.toStdString()));
        o->replace(QStringLiteral("type"), Value(type.toStdString()));
        return o->save() ? o->m_nWebPK : 0;
    });
}

void bcFamily::addValues(const RecordPtr& snapshot, const QString& ordinal)
{
    guard("addValues", [&] {
        bcOptionValue* v = optionValues();
        if (!v || !snapshot) return;
        const std::string d = ordinal.trimmed().toStdString();
        const qlonglong optionId = idOf(ordinalMember(snapshot, "webFKOption", d));
        // An option that was not made has no values to hold.
        if (optionId <= 0) return;
        v->m_nWebFKOption = optionId;
        v->query();

        const QString text = textOf(ordinalMember(snapshot, "attribute", d, "Values"));
        // Splitting empty text still gives one part, which is blank. It is skipped in the loop,
        // listed stays empty, and the clean-up at the end then removes every value of the option.
        const QStringList parts = text.split(QLatin1Char(','));
        const bool marked = text.contains(QLatin1Char('~'));
        const bool single = parts.size() == 1;
        const bool firstByDefault = WebApiHost::current().lFirstOptionValueDefault();
        bool defaultMade = false;
        QStringList listed;
        for (int p = 1; p <= parts.size(); ++p) {
            QString value = parts[p - 1].trimmed();
            bool isDefault = false;
            // "~" marks the default. "Red,~Blue,Green" makes Blue the default even if the host
            // prefers the first value; "Red,Blue" makes Red the default only with that host
            // setting; a lone value is the default regardless. Later marks are ignored once one
            // has been used.
            if (p == 1 && !marked && firstByDefault) isDefault = true;
            else if (p == 1 && single) isDefault = true;
            else if (value.contains(QLatin1Char('~')) && !defaultMade) isDefault = true;
            value.remove(QLatin1Char('~'));
            // Trimmed again because the mark may have been followed by a blank, as in "~ Blue".
            value = value.trimmed();
            // A blank part still uses up its position: "Red,,Blue" gets the sort orders 1 and 3.
            // Since defaultMade is updated after this test, a blank part does not use up the
            // default.
            if (value.isEmpty()) continue;
            defaultMade = defaultMade || isDefault;
            listed << value;

            const bool found = seekWholeValue(v, value);
            if (found) {
                // seekWholeValue ignores case, so a stored "red" is found for "Red"; the label
                // test here is exact and sends it on to be rewritten. A row that already agrees is
                // left alone, which saves a store call per value.
                const bool same = idOf(v->getValue(QStringLiteral("sortOrder"))) == p &&
                                  flagOf(v->getValue(QStringLiteral("isDefault"))) == isDefault &&
                                  textOf(v->getValue(QStringLiteral("label"))) == value;
                if (same) continue;
            } else {
                v->new_();
            }
            v->replace(QStringLiteral("webFKOption"), Value(int64_t(optionId)));
            v->replace(QStringLiteral("label"), Value(value.toStdString()));
            v->replace(QStringLiteral("value"), Value(value.toStdString()));
            v->replace(QStringLiteral("sortOrder"), Value(int64_t(p)));
            v->replace(QStringLiteral("isDefault"), Value(isDefault));
            v->save();
        }

        // Case counts here: a value the store spells otherwise was rewritten
        // above, so only values the attribute no longer lists go.
        dropRows(v, rowsToDrop(v, [&] { return !listed.contains(textOf(v->getValue(QStringLiteral("value")))); }),
                 QStringLiteral("WebPK"));
    });
}

qlonglong bcFamily::makeOptionset(const RecordPtr& snapshot)
{
    return guardOr("makeOptionset", qlonglong(0), [&]() -> qlonglong {
        bcOptionset* sets = optionsets();
        if (!sets || !snapshot) return 0;
        const qlonglong set = idOf(memberOf(snapshot, "webFKOptionSet"));
        if (set > 0 && sets->isIDInStore(Value(int64_t(set)))) {
            // A blank row carrying just the id is enough to update the set's name without loading
            // it. An id that is 0 or unknown to the store leads to a new set.
            sets->appendBlank();
            sets->replace(QStringLiteral("webPK"), Value(int64_t(set)));
        } else {
            sets->new_();
        }
        sets->replace(QStringLiteral("name"), Value((QString::number(m_nWebPK) + QStringLiteral("Optionset")).toStdString()));
        return sets->save() ? sets->m_nWebPK : 0;
    });
}

void bcFamily::addOptionsetOptions(const RecordPtr& snapshot)
{
    guard("addOptionsetOptions", [&] {
        bcOptionsetOption* links = optionsetOptions();
        if (!links || !snapshot) return;
        // The links are queried for this set alone, so save must have stored its id in the
        // snapshot first.
        links->m_nWebFKOptionset = idOf(memberOf(snapshot, "webFKOptionSet"));
        links->query();
        // Index 0 is unused, so that ids[n] belongs to ordinal n.
        qlonglong ids[4] = {0, 0, 0, 0};
        for (int n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            ids[n] = idOf(ordinalMember(snapshot, "webFKOption", d));
            if (ids[n] == 0) continue;
            // An existing link is found by its option and updated; an option that moved to another
            // ordinal keeps its link and gets the new ordinal.
            if (!links->seek(Value(int64_t(ids[n])), QStringLiteral("wFKOption"))) links->new_();
            links->replace(QStringLiteral("webFKOption"), Value(int64_t(ids[n])));
            links->replace(QStringLiteral("name"), Value(textOf(ordinalMember(snapshot, "attribute", d, "Label")).toStdString()));
            links->replace(QStringLiteral("isRequired"), Value(flagOf(ordinalMember(snapshot, "attribute", d, "Required"))));
            links->replace(QStringLiteral("ordinal"), Value(int64_t(n)));
            links->save();
        }
        dropRows(links, rowsToDrop(links, [&] {
                     const qlonglong at = idOf(links->getValue(QStringLiteral("ordinal")));
                     // The range is tested before ids is indexed. With ids 41, 0 and 43, a row
                     // with ordinal 3 and option 43 stays, while one with ordinal 2 and option 42
                     // goes, as that attribute has no option any more.
                     return at < 1 || at > 3 || idOf(links->getValue(QStringLiteral("webFKOption"))) != ids[at];
                 }),
                 QStringLiteral("webPK"));
    });
}

// ---------------------------------------------------------------- deletes

bool bcFamily::deleteById(bcBizObj* resource, qlonglong id)
{
    // No id means there is nothing to delete, which counts as success; this is tested before the
    // missing object, which counts as failure.
    if (id <= 0) return true;
    if (!resource) return false;
    resource->appendBlank();
    resource->replace(QStringLiteral("webPK"), Value(int64_t(id)));
    // After a failed delete the look-up has to run before the result code is read, because the
    // code must be that of the look-up and not of the delete. A 404 then counts as deleted.
    if (resource->delete_()) return true;
    // Gone already only when the store says so; a look-up that failed
    // otherwise proves nothing.
    return !resource->isIDInStore(Value(int64_t(id))) && resource->m_cResultCode == QLatin1String("404");
}

bool bcFamily::deleteOption(qlonglong optionId)
{
    // The id is tested first, so the option object is not even requested when there is nothing to
    // delete.
    return guard("deleteOption", [&] { return optionId <= 0 || deleteById(options(), optionId); });
}

bool bcFamily::deleteOptionset(qlonglong optionsetId)
{
    return guard("deleteOptionset", [&] { return optionsetId <= 0 || deleteById(optionsets(), optionsetId); });
}

bool bcFamily::clearOptions()
{
    return guard("clearOptions", [&] {
        const RecordPtr snapshot = m_oLocalRecord;
        if (!snapshot) return false;
        for (int n = 1; n <= 3; ++n) {
            const qlonglong id = idOf(ordinalMember(snapshot, "webFKOption", std::to_string(n)));
            // The first option that cannot be deleted ends the method with false, leaving the
            // remaining options and the set as they are.
            if (id != 0 && !deleteOption(id)) return false;
        }
        const qlonglong set = idOf(memberOf(snapshot, "webFKOptionSet"));
        return set == 0 || deleteOptionset(set);
    });
}

void bcFamily::postDeleteHook(const RecordPtr& given, bool all)
{
    bcProduct::postDeleteHook(given, all);
    const RecordPtr snapshot = m_oLocalRecord;
    if (!snapshot) return;
    // The set goes before its options, and the results are not looked at, so one failed delete
    // does not keep the others from being tried. Ids of 0 return at once without a store call.
    deleteOptionset(idOf(memberOf(snapshot, "webFKOptionSet")));
    for (int n = 1; n <= 3; ++n) deleteOption(idOf(ordinalMember(snapshot, "webFKOption", std::to_string(n))));
}
