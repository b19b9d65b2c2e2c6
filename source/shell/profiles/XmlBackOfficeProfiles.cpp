#include "XmlBackOfficeProfiles.h"

#include "CatalogTransactions.h"
#include "Cursor.h"
#include "DataSession.h"
#include "QObjectAdapter.h"
#include "SqliteBackend.h"
#include "bkRuntimeError.h"

#include <QDir>
#include <QFileInfo>

#include <QDateTime>

using bk::shell::nameList;

bkwBackOfficeARS::bkwBackOfficeARS(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeARS"), QStringLiteral("ARS"), QStringLiteral("bov6"));
    addSettings({
        {"cSKU", QStringLiteral("ItemCode")},
        {"cCategoryName", QStringLiteral("desc")},
        {"cSubcategoryName", QStringLiteral("desc")},
        {"lPopulateIsFFLShipOnly", true},
        {"cNominateField", QStringLiteral("arsWeb")},
        {"cNominateString", QString()},
        {"cOption1Field", QStringLiteral("Color")},
        {"cOption2Field", QStringLiteral("Size")},
        {"cOption3Field", QStringLiteral("Color after comma")},
        {"cTaxItem", QStringLiteral("BCAutoTax")},
        {"cTerms", QStringLiteral("Web Payment")},
        {"lCheckOrderTotals", false},
        {"lSyncMetaKeywords", false},
    });
    keep(nameList({"cTaxItem", "cTerms", "cCategoryName", "cNominateField", "cNominateString", "cOption1Field",
                "cOption2Field", "cOption3Field", "cSubcategoryName", "lCheckOrderTotals", "lForceBackOfficeCategory",
                "lSyncMetaKeywords"}));
}

bool bkwBackOfficeARS::openTable(const QString& tcTable, const QString& tcAlias)
{
    QObject* app = bk::QObjectAdapter::globalObject("oApp");
    const QString folder = app ? app->property("cPOSDataPath").toString().trimmed() : QString();
    const QString table = tcTable.trimmed();
    if (folder.isEmpty() || table.isEmpty()) return false;
    // The ARS database is the native container "ims5" of the data folder.
    const std::string file = bk::SqliteBackend::containerFile(QDir(folder).filePath(QStringLiteral("ims5")).toStdString());
    if (!QFileInfo::exists(QString::fromStdString(file))) return false;
    try {
        bk::DataSession& session = bk::DataSession::current();
        bk::SqliteDatabase& db = bk::CatalogTransactions::of(session).connection(file);
        const std::string alias = (tcAlias.trimmed().isEmpty() ? table : tcAlias.trimmed()).toStdString();
        // The name is checked as a plain identifier before it reaches the statement.
        bk::CursorPtr rows = db.select("select * from " + bk::SqliteBackend::quoteName(table.toStdString()), {}, nullptr, alias);
        session.openReplacing(rows);
        return true;
    } catch (const bkRuntimeError&) {
        return false;
    }
}

bkwBackOfficeAscend::bkwBackOfficeAscend(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeAscend"), QStringLiteral("Ascend"), QStringLiteral("boasc"));
    addSettings({
        {"lCanSyncOrders", false},
        {"cImportExt", QStringLiteral("CSV")},
        {"cImportPath", QString()},
    });
    keep(nameList({"cImportExt", "cImportPath"}));
}

bkwBackOfficeAxis::bkwBackOfficeAxis(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeAxis"), QStringLiteral("AXiS"), QStringLiteral("boaxis"));
    addSettings({
        {"lDeactivateByProductActive", true},
        {"lLinkBrandsByName", true},
        {"lRequireShipToAddress", true},
        {"cAPIPath", QString()},
        {"cAPIUsername", QString()},
        {"cAPIPassword", QString()},
        {"cBackOfficeName", QStringLiteral("shortDescription")},
        {"cLinkFamiliesBy", QString()},
        {"cNominateField", QStringLiteral("Is Web")},
        {"cPriceField", QStringLiteral("Web Price")},
        {"cSQLServerName", QString()},
        {"cSQLDatabase", QStringLiteral("arsnet")},
        {"cSQLUser", QStringLiteral("arsnet")},
        {"cSQLPassword", QString()},
        {"nCompanyID", 1.0},
        {"nInitialProductBlockSize", 250.0},
        {"nLookBackHours", 24.0},
        {"nStoreID", 1.0},
        {"tLastSyncProduct", QDateTime()},
        {"cAPIClientID", QString()},
        {"cAPIClientSecret", QString()},
        {"cSQLDriver", QStringLiteral("FreeTDS")},
    });
    keep(nameList({"cAPIPath", "cAPIUsername", "cAPIPassword", "cBackOfficeName", "cBasePrice", "cLinkFamiliesBy",
                "cNominateField", "cPriceField", "cSQLServerName", "cSQLDatabase", "cSQLUser", "cSQLPassword",
                "nCompanyID", "nInitialProductBlockSize", "nLookBackHours", "nStoreID", "tLastSyncProduct"}));
    keep(nameList({"cAPIClientID", "cAPIClientSecret", "cSQLDriver"}));
    keepSecrets(nameList({"cAPIPassword", "cSQLPassword"}));
    keepSecrets(nameList({"cAPIClientSecret"}));
}

void bkwBackOfficeAxis::afterSettingsLoaded()
{
    if (property("cLinkFamiliesBy").toString().isEmpty()) setProperty("cLinkFamiliesBy", property("cBackOfficeName"));
}

bkwBackOfficeKeystroke::bkwBackOfficeKeystroke(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeKeystroke"), QStringLiteral("Keystroke"), QStringLiteral("boks"));
    addSettings({
        {"lLinkBrandsByName", true},
        {"lLinkCategoriesByName", true},
        {"cKeystrokePath", QStringLiteral("c:\\keystrok\\")},
        {"cKeystrokeData", QStringLiteral("data")},
        {"cKSCueID", QString()},
        {"cKSImportProgram", QStringLiteral("imptrn.exe")},
        {"cKSReportProgram", QStringLiteral("ksr.exe")},
        {"cKSTaxTable", QStringLiteral("O")},
        {"cKSTranType", QStringLiteral("WebOrder")},
        {"cMatrixCodeSeparator", QStringLiteral(".")},
        {"cSKUField", QStringLiteral("posPK")},
        {"nClerkNumber", 0.0},
    });
    keep(nameList({"cKeystrokePath", "cKeystrokeData", "cKSCueID", "cKSTaxTable", "cKSTranType", "cMatrixCodeSeparator",
                "cSKUField", "nClerkNumber", "cKSReportProgram", "cKSImportProgram"}));
}

bkwBackOfficeQuickBooks::bkwBackOfficeQuickBooks(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeQuickBooks"), QStringLiteral("QuickBooks"), QStringLiteral("boqb"));
    addSettings({
        {"lDeactivateByProductActive", false},
        {"cExcludePrefix", QString()},
        {"cInventorySite", QString()},
        {"cSOClass", QString()},
        {"cSyncInvoiceAs", QStringLiteral("SalesOrder")},
        {"lCheckForExistingOrders", true},
        {"lIncludeAssembly", false},
        {"lIncludeGroup", false},
        {"lIncludeNonInventory", false},
        {"lIncludeTxnSalesTaxItem", false},
        {"nLastModifiedOffsetHours", 2.0},
        {"nQBOpenMode", 2.0},
        {"nQBXMLMajorVersion", 7.0},
        {"nQBXMLMinorVersion", 0.0},
    });
    keep(nameList({"cExcludePrefix", "cInventorySite", "cSOClass", "cSyncInvoiceAs", "lCheckForExistingOrders",
                "lIncludeAssembly", "lIncludeGroup", "lIncludeNonInventory", "lIncludeTxnSalesTaxItem",
                "nLastModifiedOffsetHours", "nQBOpenMode", "nQBXMLMajorVersion", "nQBXMLMinorVersion"}));
}

bkwBackOfficeQuickBooksPOS::bkwBackOfficeQuickBooksPOS(QObject* parent) : bkwBackOfficeApp(parent)
{
    describe(QStringLiteral("bkwBackOfficeQuickBooksPOS"), QStringLiteral("QuickBooksPOS"), QStringLiteral("boqbpos"));
    addSettings({
        {"cBasePrice", QStringLiteral("WebPrice")},
        {"cSKU", QStringLiteral("ALU")},
    });
}
