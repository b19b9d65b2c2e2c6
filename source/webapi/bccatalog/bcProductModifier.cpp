/*
 * Keeps the two option value ids of a checkbox modifier at hand. fillHook writes them into the
 * record of a queried node as webFKYes and webFKNo. raiseOptionValueIDs copies them into the
 * members after a query, after a save and when the record pointer moves.
 */
#include "bcProductModifier.h"

#include "bcCatalogKit.h"
#include "webtext.h"

using namespace bk;
using namespace bk::webapi::catalog;
using bk::webapi::asCollection;
using bk::webapi::asRecord;

bcProductModifier::bcProductModifier(QObject* parent) : bcBizObjV3(parent)
{
    m_name = QStringLiteral("bcProductModifier");
    m_cResource = QStringLiteral("ProductModifier");
    m_cBaseAPI = QStringLiteral("catalog");
    m_cEndPoint = QStringLiteral("catalog/products/{id}/modifiers");
    m_cParentFKProperty = QStringLiteral("nWebFKProduct");
}

void bcProductModifier::raiseOptionValueIDs(bool afterSave)
{
    // Cleared first, so a row or an answer without ids leaves 0 and not the ids of the modifier
    // before it.
    m_nWebFKYes = m_nWebFKNo = 0;
    if (afterSave) {
        const RecordPtr answer = asRecord(oBCRecord);
        auto values = answer ? asCollection(answer->get("option_values")) : nullptr;
        // The collection counts from 1: the first value is taken as yes, the second as no. With
        // another count, or no answer, the current row decides.
        if (values && values->count() == 2) {
            m_nWebFKYes = idOf(memberOf(asRecord(values->item(1)), "id"));
            m_nWebFKNo = idOf(memberOf(asRecord(values->item(2)), "id"));
            return;
        }
    }
    CursorPtr c = cursor();
    // With no row under the pointer both ids stay 0.
    if (!c || c->eof() || c->bof() || reccount() == 0) return;
    if (c->fieldIndex("webFKYes") >= 0) m_nWebFKYes = c->get(c->fieldIndex("webFKYes")).toInt();
    if (c->fieldIndex("webFKNo") >= 0) m_nWebFKNo = c->get(c->fieldIndex("webFKNo")).toInt();
}

bool bcProductModifier::fillHook(const Value& node)
{
    const RecordPtr record = asRecord(node);
    // Modifiers of another type pass through unchanged, so their two id fields are not filled
    // here.
    if (!record || textOf(record->get("type")).compare(QLatin1String("checkbox"), Qt::CaseInsensitive) != 0) return true;
    if (auto values = asCollection(record->get("option_values"))) {
        if (values->count() >= 1) record->set("webFKYes", Value(int64_t(idOf(memberOf(asRecord(values->item(1)), "id")))));
        if (values->count() >= 2) record->set("webFKNo", Value(int64_t(idOf(memberOf(asRecord(values->item(2)), "id")))));
    }
    return true;
}

void bcProductModifier::postQueryHook(const Value&) { raiseOptionValueIDs(false); }

void bcProductModifier::postSaveHook(const RecordPtr&) { raiseOptionValueIDs(true); }

void bcProductModifier::addTags()
{
    addTag(QStringLiteral("dispName"), QStringLiteral("UPPER(displayName)"));
    bcBizObjV3::addTags();
}

void bcProductModifier::recordPointerChanged()
{
    bcBizObjV3::recordPointerChanged();
    raiseOptionValueIDs(false);
}
