#include "ksSalesOrderDetail.h"

#include "CatalogSettings.h"
#include "TextCompare.h"

using bk::catalog::settingText;
using namespace bk;

ksSalesOrderDetail::ksSalesOrderDetail(QObject* parent) : ksBizObj(parent)
{
    m_name = QStringLiteral("ksSalesOrderDetail");
    m_alias = QStringLiteral("ksSODetail");
    m_cResource = QStringLiteral("SalesOrderDetail");
}

ksSalesOrderDetail::~ksSalesOrderDetail() = default;

void ksSalesOrderDetail::beforeSetRecord(const RecordPtr& record)
{
    if (record) {
        const int notes = record->indexOf("notes");
        if (notes >= 0 && record->valueAt(std::size_t(notes)).isText()) {
            std::string& text = record->valueAt(std::size_t(notes)).text();
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "  ");
        }
        const std::string sku = trimmedText(*record, "sku");
        const std::string taxSku = settingText("oApp", "cSalesTaxSKU").trimmed().toStdString();
        if (!taxSku.empty() && sku.size() >= taxSku.size() && iequals(sku.substr(0, taxSku.size()), taxSku))
            record->remove("sku");
        else if (record->hasProperty("upc") && sku.rfind(trimmedText(*record, "upc"), 0) == 0)
            record->remove("upc");
    }
    ksBizObj::beforeSetRecord(record);
}

QString ksSalesOrderDetail::beforeRemapToKS(const RecordPtr&, const QString& text)
{
    return text + QStringLiteral("**START LINE ITEM\r\n");
}

QString ksSalesOrderDetail::afterRemapToKS(const RecordPtr&, const QString& text)
{
    return text + QStringLiteral("**END LINE ITEM\r\n");
}
