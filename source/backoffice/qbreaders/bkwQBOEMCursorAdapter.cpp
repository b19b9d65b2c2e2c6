#include "bkwQBOEMCursorAdapter.h"

#include "bkObjectFactory.h"

bkwQBOEMCursorAdapter::bkwQBOEMCursorAdapter(QObject* parent) : bkwQBCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwQBOEMCursorAdapter");
    m_alias = QStringLiteral("posoem");
    m_cQBObject = QStringLiteral("QBVendor");
    // A blank brand link matches no vendor; each vendor comes once.
    m_cSelectCMD = QStringLiteral(
        "select ListID as posPK, CompanyName as Description, Name as name from qbVendor "
        "where rtrim(ListID) in (select rtrim(posFKOEM) from qbItem where rtrim(ifnull(posFKOEM, '')) <> '')");
    m_selectCmd = m_cSelectCMD;
}

bkwQBOEMCursorAdapter::~bkwQBOEMCursorAdapter() = default;

QObject* bkwQBOEMCursorAdapter::oPOSProduct() const { return m_oPOSProduct.data(); }

bool bkwQBOEMCursorAdapter::init(const QVariantList& values)
{
    if (!bkwQBCursorAdapter::init(values)) return false;
    // The class the factory names for the key, made in this reader's session
    // so that its cursor is what the select reads.
    QObject* made =
        bkObjectFactory::instance().make(QStringLiteral("QBProduct"), {}, {}, QVariantList{workSession().id()});
    m_oPOSProduct = qobject_cast<bkwBackOfficeCursorAdapter*>(made);
    if (!m_oPOSProduct) {
        if (made) made->deleteLater();
        m_cErrorText = QStringLiteral("No product reader is made for the brands.");
        return false;
    }
    m_oPOSProduct->setAlias(QStringLiteral("qbItem"));
    return true;
}

bool bkwQBOEMCursorAdapter::preQueryHook()
{
    return bkwQBCursorAdapter::preQueryHook() && m_oPOSProduct && m_oPOSProduct->query() >= 0;
}

void bkwQBOEMCursorAdapter::destroySteps()
{
    bkwQBCursorAdapter::destroySteps();
    if (m_oPOSProduct) m_oPOSProduct->release();
    m_oPOSProduct.clear();
}
