/*
 * Runs an import as close, create and read, leaving the last two steps to overrides and keeping
 * the chosen file and folder in members.
 */
#include "bkImport.h"

#include "AppServices.h"
#include "procutils.h"

bkImport::bkImport(QObject* parent) : bkBizObj(parent)
{
    m_name = QStringLiteral("bkImport");
}

bool bkImport::init(const QVariantList& values)
{
    if (!bkBizObj::init(values)) return false;
    // A unique alias keeps several import objects apart in one session.
    setAlias(QStringLiteral("imp") + bk::uniqueToken());
    return true;
}

void bkImport::getFile()
{
    m_cImportFile = chooseFile(m_cExt, QStringLiteral("Select import file:"), QStringLiteral("Import"),
                               bk::AppServices::current().cAppName());
}

void bkImport::getFolder() { m_cImageFolder = chooseFolder(); }

bool bkImport::import()
{
    return guard("import", [&] {
        if (cursor()) workSession().close(alias().toStdString());
        if (!createCursor()) return false;
        readImportFile();
        return true;
    });
}
