#include "wxFoundCategory.h"

#include "webtext.h"

using namespace bk;

wxFoundCategory::wxFoundCategory(QObject* parent) : wxFoundBizObj(parent)
{
    m_name = QStringLiteral("wxFoundCategory");
    m_cEndPoint = QStringLiteral("categories");
    m_cResource = QStringLiteral("Category");
    m_alias = QStringLiteral("foundCategory");
}

bool wxFoundCategory::fillHook(const Value& node)
{
    const RecordPtr category = bk::webapi::asRecord(node);
    if (!category) return true;
    // The children go through the same fill, so their own children come
    // before them; the category itself is inserted when this answers.
    const CollectionPtr children = bk::webapi::asCollection(category->get("children"));
    if (children && children->count() > 0) fillFromCollection(category->get("children"));
    return true;
}
