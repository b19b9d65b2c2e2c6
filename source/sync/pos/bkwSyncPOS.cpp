#include "bkwSyncPOS.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "Record.h"
#include "bkObjectFactory.h"
#include "bkBizObj.h"
#include "bkCursorAdapter.h"
#include "bkwCursorAdapter.h"

using bk::catalog::settingFlag;
using bk::catalog::settingText;

bkwSyncPOS::bkwSyncPOS(QObject* parent) : bkwSync(parent)
{
    m_name = QStringLiteral("bkwSyncPOS");
    m_cType = QStringLiteral("Back Office");
}

bkwSyncPOS::~bkwSyncPOS()
{
    for (QPointer<QObject>* reader :
         {&m_oPOSCategories, &m_oPOSSubCategories, &m_oPOSOEM, &m_oPOSCustomers, &m_oPOSProducts}) {
        if (auto* custom = qobject_cast<bkCustom*>(reader->data())) custom->release();
        reader->clear();
    }
}

void bkwSyncPOS::setOPOSProducts(QObject* source) { m_oPOSProducts = source; }

bool bkwSyncPOS::isImportMode() const
{
    if (!m_oPOSProducts) return false;
    const QVariant name = m_oPOSProducts->property("name");
    const QString text = name.isValid() ? name.toString() : m_oPOSProducts->objectName();
    return text.contains(QLatin1String("import"), Qt::CaseInsensitive);
}

QObject* bkwSyncPOS::makeReader(const QString& key, const char* kind)
{
    // Without the application's class lookup an unknown key is tried as a
    // class name, which throws; either way the kind is simply not offered.
    QObject* reader = nullptr;
    try {
        reader = bkObjectFactory::instance().makeInSession(dataSessionId(), key);
    } catch (const std::exception&) {
        reader = nullptr;
    }
    if (!reader)
        logInfo(settingText("oApp", "cPOSSystem") + QStringLiteral(" offers no ") + QLatin1String(kind) +
                    QStringLiteral(" reader."),
                origin("start"));
    return reader;
}

bool bkwSyncPOS::start()
{
    if (!bkwSync::start()) return false;
    const QString system = settingText("oApp", "cPOSSystem");
    m_cSyncDirection = QStringLiteral("from ") + system;
    m_cType = system;
    if (bkwCursorAdapter* products = oProducts()) products->setProperty("lAllProducts", true);
    const bool categories = settingFlag("oApp", "lSyncCategoriesFromPOS", true) &&
                            !settingFlag("oBackOfficeApp", "lLinkCategoriesByName");
    if (categories) {
        m_oPOSCategories = makeReader(QStringLiteral("boappCategory"), "category");
        m_oPOSSubCategories = makeReader(QStringLiteral("boappSubCategory"), "subcategory");
    }
    if (settingFlag("oApp", "lSyncOEMsFromPOS", true) && !settingFlag("oBackOfficeApp", "lLinkBrandsByName"))
        m_oPOSOEM = makeReader(QStringLiteral("boappOEM"), "brand");
    if (settingFlag("oApp", "lSyncCustomers")) m_oPOSCustomers = makeReader(QStringLiteral("boappCustomer"), "customer");
    m_oPOSProducts = makeReader(QStringLiteral("boappProduct"), "product");
    return true;
}

bool bkwSyncPOS::isBlankImport(const bk::RecordPtr& record)
{
    if (!record) return false;
    bool has = false;
    for (const char* field : {"sku", "name", "upc"}) {
        if (!record->hasProperty(field)) continue;
        has = true;
        const bk::Value v = record->getProperty(field);
        if (v.isText() ? v.text().find_first_not_of(' ') != std::string::npos : !v.isEmpty()) return false;
    }
    return has;
}

bool bkwSyncPOS::syncProducts(bool, bool)
{
    const bool import = isImportMode();
    bkwSync::syncProducts(false, import);
    const QString system = settingText("oApp", "cPOSSystem");
    // A reader is a table object (the database back offices) or a business
    // object over a file it reads (the file-exchange back offices).
    auto* reader = qobject_cast<bkRecordInterface*>(m_oPOSProducts.data());
    auto* adapter = qobject_cast<bkCursorAdapter*>(reader);
    auto* fileReader = qobject_cast<bkBizObj*>(reader);
    if (!adapter && !fileReader) {
        logError(system + QStringLiteral(" offers no product reader: products were not pulled."), origin("syncProducts"));
        return false;
    }
    if (!import) {
        emit progressStatus(QStringLiteral("Querying ") + system + QStringLiteral(" database..."));
        const int rows = adapter ? adapter->query() : fileReader->query();
        const bool byActive = settingFlag("oBackOfficeApp", "lDeactivateByProductActive");
        if (rows <= 0 && (!byActive || reader->property("lRequestFailed").toBool())) {
        QString message = system + QStringLiteral(": ") + reader->alias() + QStringLiteral(" query failed.");
            // A reader that knows why (no export file, say) says so in the log.
            const QString reason = reader->cErrorText().trimmed();
            if (system.startsWith(QLatin1String("QuickBooks")))
                message += QStringLiteral("\r\n\r\nSuggested fix: Close applications, reboot and retry.");
            bk::AppServices::current().postMessage(message);
            if (!reason.isEmpty()) logInfo(reason, origin("syncProducts"));
            logError(reader->alias() + QStringLiteral(" query failed."), origin("syncProducts"));
            return false;
        }
    }
    emit progressStatus(QString());
    // The rows are not yet written into the catalogue by this build: say so
    // (one counted error) rather than end as a pull that succeeded.
    logError(QStringLiteral("Products were read but not written: this build does not write pulled products."),
             origin("syncProducts"));
    return false;
}
