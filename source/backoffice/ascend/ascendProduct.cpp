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
        const bool first = !blank(getValue(QStringLiteral("attributeText1")));
        const bool second = !blank(getValue(QStringLiteral("attributeText2")));
        if (!first && second) {
            replace(QStringLiteral("attribute1Label"), Value(label2.toStdString()));
            replace(QStringLiteral("attributeText1"), getValue(QStringLiteral("attributeText2")));
            replace(QStringLiteral("attributeText2"), Value(std::string()));
        } else if (first) {
            replace(QStringLiteral("attribute1Label"), Value(label1.toStdString()));
            if (second) replace(QStringLiteral("attribute2Label"), Value(label2.toStdString()));
        }
    });
}

void ascendProduct::postQueryHook()
{
    guard("postQueryHook", [&] {
        auto* mapper = qobject_cast<bkDataMapper*>(getObjectRef(QStringLiteral("datamap")));
        const QString label1 = outNameOf(mapper, "attributeText1");
        const QString label2 = outNameOf(mapper, "attributeText2");
        addColumnToCursor(QStringLiteral("attribute1Label"), Value(std::string(50, ' ')));
        addColumnToCursor(QStringLiteral("attribute2Label"), Value(std::string(50, ' ')));
        addColumnToCursor(QStringLiteral("backOfficeName"), Value(std::string(240, ' ')));
        goTop();
        while (!eof()) {
            replace(QStringLiteral("backOfficeName"), getValue(QStringLiteral("name")));
            cleanupAttributes(label1, label2);
            updateSeasonalName();
            skip();
        }
        goTop();
    });
}
