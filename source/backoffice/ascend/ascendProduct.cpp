#include "ascendProduct.h"

#include "bkDataMapper.h"

using namespace bk;

namespace {
bool blank(const Value& v)
{
    return !v.isText() || v.text().find_first_not_of(' ') == std::string::npos;
}

QString outNameOf(bkDataMapper* mapper, const char* field)
{
    const RecordPtr row = mapper ? mapper->getFieldMap(QLatin1String(field), QStringLiteral("IN")) : nullptr;
    const Value v = row ? row->get("outField") : Value();
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
}
} // namespace

ascendProduct::ascendProduct(QObject* parent) : ascendBizObj(parent)
{
    m_name = QStringLiteral("ascendProduct");
    m_alias = QStringLiteral("ascProduct");
    m_cResource = QStringLiteral("Product");
}

ascendProduct::~ascendProduct() = default;

void ascendProduct::addTags()
{
    if (!isField(QStringLiteral("posPK"))) return;
    addTag(QStringLiteral("posPK"), QStringLiteral("posPK"));
    addTag(QStringLiteral("upc"), QStringLiteral("UPPER(upc)"));
    setOrder();
}

void ascendProduct::cleanupAttributes(const QString& label1, const QString& label2)
{
    guard("cleanupAttributes", [&] {
        if (cleanup(requireCursor(), label1.toStdString(), label2.toStdString())) {
            recount();
            reload();
        }
    });
}

bool ascendProduct::cleanup(Cursor& c, const std::string& label1, const std::string& label2)
{
    const int text1 = c.fieldIndex("attributeText1"), text2 = c.fieldIndex("attributeText2");
    const int attr1 = c.fieldIndex("attribute1Label"), attr2 = c.fieldIndex("attribute2Label");
    const RecNo r = c.recno();
    const Value first = c.value(r, text1), second = c.value(r, text2);
    const bool hasFirst = !blank(first), hasSecond = !blank(second);
    if (!hasFirst && !hasSecond) return false;
    if (!hasFirst) {
        c.replace(attr1, Value(label2));
        c.replace(text1, second);
        c.replace(text2, Value(std::string()));
    } else {
        c.replace(attr1, Value(label1));
        if (hasSecond) c.replace(attr2, Value(label2));
    }
    return true;
}

void ascendProduct::postQueryHook()
{
    guard("postQueryHook", [&] {
        auto* mapper = qobject_cast<bkDataMapper*>(getObjectRef(QStringLiteral("datamap")));
        const std::string label1 = outNameOf(mapper, "attributeText1").toStdString();
        const std::string label2 = outNameOf(mapper, "attributeText2").toStdString();
        // The item's lookup code is its SKU in the catalogue too, unless the
        // map gives a column of its own for it.
        const bool skuFromKey = !isField(QStringLiteral("sku")) && isField(QStringLiteral("posPK"));
        std::vector<std::pair<QString, Value>> added{{QStringLiteral("attribute1Label"), Value(std::string(50, ' '))},
                                                     {QStringLiteral("attribute2Label"), Value(std::string(50, ' '))},
                                                     {QStringLiteral("backOfficeName"), Value(std::string(240, ' '))}};
        if (skuFromKey) added.emplace_back(QStringLiteral("sku"), Value(std::string(30, ' ')));
        addColumnsToCursor(added);
        // Written on the cursor itself: the record interface recounts on
        // every write.
        Cursor& c = requireCursor();
        const int name = c.fieldIndex("name"), backOfficeName = c.fieldIndex("backOfficeName");
        const int sku = c.fieldIndex("sku"), key = c.fieldIndex("posPK");
        for (c.goTop(); !c.eof(); c.skip()) {
            c.replace(backOfficeName, c.value(c.recno(), name));
            if (skuFromKey) c.replace(sku, c.value(c.recno(), key));
            cleanup(c, label1, label2);
            updateSeasonalName();
        }
        recount();
        goTop();
    });
}
