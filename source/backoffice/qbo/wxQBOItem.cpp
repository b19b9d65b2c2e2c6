/*
 * Reads the items marked for web sale and gives them the field names the product side expects.
 * init builds the condition that selects them, the base's query fetches them, and fillHook changes
 * an item's node: name, SKU and UPC come from the properties that the settings name, with the "^"
 * mark removed. Both init and fillHook take the SKU field from the same setting, so selection and
 * reading agree.
 */
#include "wxQBOItem.h"

#include "CatalogSettings.h"
#include "webtext.h"

using namespace bk;

namespace {

// The fallback serves twice: for a setting that is absent and for one that holds nothing but
// blanks.
QString appText(const char* name, const QString& fallback)
{
    const QString v = bk::catalog::settingText("oApp", name, fallback).trimmed();
    return v.isEmpty() ? fallback : v;
}

} // namespace

wxQBOItem::wxQBOItem(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOItem");
    m_cResource = QStringLiteral("Item");
    m_cEndPoint = QStringLiteral("Item");
    m_alias = QStringLiteral("qboItem");
    m_cParseSubNodes = QStringLiteral("AssetAccountRef,IncomeAccountRef,ExpenseAccountRef,ParentRef");
}

bool wxQBOItem::init(const QVariantList& values)
{
    // With the default field the condition reads Name like '^%'. It is assigned directly because
    // setCWhere would add it to an earlier condition.
    m_cWhere = appText("cPOSsku", QStringLiteral("Name")) + QStringLiteral(" like '^%'");
    return wxQBOBizObj::init(values);
}

bool wxQBOItem::fillHook(const Value& node)
{
    const RecordPtr item = bk::webapi::asRecord(node);
    if (!item) return true;
    // Every source value is read before any is set: the names compare
    // without regard to case, so "SKU" is the item's own Sku member.
    const QString nameField = appText("cPOSName", QStringLiteral("Name"));
    const QString skuField = appText("cPOSsku", QStringLiteral("Name"));
    const QString upcField = bk::catalog::settingText("oBackOfficeApp", "cPOSUPC").trimmed();
    const Value name = item->get(nameField.toStdString());
    const Value sku = item->get(skuField.toStdString());
    // An item without the configured property gets no UPC set at all, rather than an empty one.
    const bool hasUPC = !upcField.isEmpty() && item->hasProperty(upcField.toStdString());
    const Value upc = hasUPC ? item->get(upcField.toStdString()) : Value();
    item->set("name", name.isNull() ? Value(std::string()) : name);
    std::string skuText = sku.isText() ? sku.text() : std::string();
    // Each "^" goes, not just the leading one: "^AB^1" becomes "AB1". A SKU that is no text ends
    // up empty.
    std::erase(skuText, '^');
    item->set("SKU", Value(skuText));
    // The SKU field's mark is no part of a UPC either.
    if (hasUPC && upc.isText() && upcField.compare(skuField, Qt::CaseInsensitive) == 0) {
        std::string upcText = upc.text();
        std::erase(upcText, '^');
        item->set("UPC", Value(upcText));
    } else if (hasUPC) {
        item->set("UPC", upc);
    }
    return true;
}

void wxQBOItem::addTags()
{
    if (isField(QStringLiteral("posPK"))) addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    // The tag holds upper-case values, so a search through it needs its SKU in upper case too.
    if (isField(QStringLiteral("SKU"))) addTag(QStringLiteral("SKU"), QStringLiteral("UPPER(SKU)"));
}
