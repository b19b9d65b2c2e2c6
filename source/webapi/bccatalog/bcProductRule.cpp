/*
 * Translates option rules between the flat row and the nested shape of the store. fillHook lifts
 * the adjusters and conditions of a queried node into flat members. preSaveHook goes the other
 * way: it builds the nested objects and then takes the flat members out of the body.
 */
#include "bcProductRule.h"

#include "bcCatalogKit.h"
#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

namespace {

const char* const kCondition[] = {"product_option_id", "option_value_id", "sku_id"};

// Builds one adjuster object; the type is shared, so price and weight of a row go out with the
// same one.
Value adjuster(const Value& type, const Value& amount)
{
    auto a = Record::make();
    a->set("adjuster", type);
    a->set("adjuster_value", amount);
    return Value(std::static_pointer_cast<Object>(a));
}

} // namespace

bcProductRule::bcProductRule(QObject* parent) : bcBizObj(parent)
{
    m_name = QStringLiteral("bcProductRule");
    m_cResource = QStringLiteral("ProductsRules");
    m_cEndPoint = QStringLiteral("products/{id}/rules.json");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
    m_nIterationBlockSize = 250;
}

bool bcProductRule::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    if (!record) return true;
    // The weight's adjuster type wins when both adjust.
    if (const RecordPtr price = asRecord(record->get("price_adjuster"))) {
        // A price_adjuster with adjuster "relative" and adjuster_value 5 gives price 5 and
        // adjusterType "relative".
        record->set("price", price->get("adjuster_value"));
        record->set("adjusterType", price->get("adjuster"));
    }
    if (const RecordPtr weight = asRecord(record->get("weight_adjuster"))) {
        record->set("weight", weight->get("adjuster_value"));
        record->set("adjusterType", weight->get("adjuster"));
    }
    if (auto conditions = asCollection(record->get("conditions"))) {
        for (const char* member : kCondition) {
            // For each member the first condition with a value wins, so the three can come from
            // different conditions: option 7 with value 21 in the first and SKU 40 in the second
            // give 7, 21 and 40.
            for (int i = 1; i <= conditions->count(); ++i) {
                const RecordPtr c = asRecord(conditions->item(i));
                if (c && !isBlank(c->get(member))) {
                    record->set(member, c->get(member));
                    break;
                }
            }
        }
    }
    return true;
}

void bcProductRule::preSaveHook(const RecordPtr& remote)
{
    if (!remote) return;
    // Read before it is removed, because both adjusters below need it.
    const Value type = memberOf(remote, "adjusterType");
    remote->remove("adjusterType");
    // A blank amount sends no adjuster object at all.
    if (!isBlank(memberOf(remote, "weight"))) remote->set("weight_adjuster", adjuster(type, remote->get("weight")));
    if (!isBlank(memberOf(remote, "price"))) remote->set("price_adjuster", adjuster(type, remote->get("price")));
    remote->remove("weight");
    remote->remove("price");
    // Conditions go out only with a new rule; an update carries the adjusters without them.
    if (m_lAdd) {
        auto condition = Record::make();
        for (const char* member : kCondition) {
            const Value v = memberOf(remote, member);
            // A blank member keeps its key in the condition, with an empty value.
            condition->set(member, isBlank(v) ? Value() : v);
        }
        Value list = newList();
        appendTo(list, Value(std::static_pointer_cast<Object>(condition)));
        remote->set("conditions", list);
    }
    // Must follow the block above, which builds the condition from these flat members.
    for (const char* member : kCondition) remote->remove(member);
}

void bcProductRule::addTags()
{
    addTag(QStringLiteral("webFKSKU"), QStringLiteral("webFKProductSKU"));
    bcBizObj::addTags();
}
