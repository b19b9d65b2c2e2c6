/*
 * Names the resource, endpoint and nested nodes of the company record; the inherited query then
 * does the reading.
 */
#include "wxQBOCompanyInfo.h"

wxQBOCompanyInfo::wxQBOCompanyInfo(QObject* parent) : wxQBOBizObj(parent)
{
    m_name = QStringLiteral("wxQBOCompanyInfo");
    m_cResource = QStringLiteral("CompanyInfo");
    m_cEndPoint = QStringLiteral("CompanyInfo");
    m_alias = QStringLiteral("qboCompany");
    m_cParseSubNodes = QStringLiteral("PrimaryEmailAddr,BillAddr,PrimaryEmailAddr,Mobile,PrimaryPhone");
}
