/*
 * Reads an Ascend export through the CSV cursor. init settles the folder, extension and file once,
 * and query falls back on that file when given none, so an export arriving later is not seen until
 * init runs again.
 */
#include "ascendBizObj.h"

#include "CatalogSettings.h"

#include <QDir>

#include <algorithm>

using bk::catalog::settingText;

ascendBizObj::ascendBizObj(QObject* parent) : bkCursorFromCSV(parent)
{
    m_name = QStringLiteral("ascendBizObj");
    m_cPlatform = QStringLiteral("Ascend");
    m_lUseDataMap = true;
}

ascendBizObj::~ascendBizObj() = default;

QString ascendBizObj::latestExport(const QString& folder, const QString& extension)
{
    const QString suffix = QLatin1Char('.') + extension.trimmed();
    QStringList names;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.endsWith(suffix, Qt::CaseInsensitive) && name.size() > suffix.size()) names << name;
    if (names.isEmpty()) return {};
    // Latest means last by name, not by file time: export9.csv comes after export10.csv, so
    // numbers need equal width. The second comparison fixes the order of names differing only in
    // case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const QString ua = a.toUpper(), ub = b.toUpper();
        return ua != ub ? ua < ub : a < b;
    });
    return names.last();
}

bool ascendBizObj::init(const QVariantList& values)
{
    if (!bkCursorFromCSV::init(values)) return false;
    QString folder = settingText("oBackOfficeApp", "cImportPath").trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    m_cImportExt = settingText("oBackOfficeApp", "cImportExt", QStringLiteral("CSV")).trimmed();
    if (m_cImportExt.isEmpty()) m_cImportExt = QStringLiteral("CSV");
    m_cImportPath = folder;
    // An empty path would make QDir list the current directory.
    m_cImportFile = folder.isEmpty() ? QString() : latestExport(folder, m_cImportExt);
    return true;
}

int ascendBizObj::query(const QString& file, bool append)
{
    // A file passed in is read even when init found none.
    if (file.isEmpty() && m_cImportFile.isEmpty()) {
        m_cErrorText = QStringLiteral("No Ascend export (*.") + m_cImportExt + QStringLiteral(") in ") + m_cImportPath +
                       QStringLiteral(".");
        setNFilterCount(-1);
        return -1;
    }
    return bkCursorFromCSV::query(file, append);
}
