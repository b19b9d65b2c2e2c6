#include "bkwImageCursorAdapter.h"

#include "CacheLists.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"

using bk::Value;
using bk::catalog::settingText;

bkwImageCursorAdapter::bkwImageCursorAdapter(QObject* parent) : bkwDataCacheCursorAdapter(parent)
{
    m_name = QStringLiteral("bkwImageCursorAdapter");
    m_alias = QStringLiteral("wxcacheimage");
    m_tables = QStringLiteral("Image");
    m_cursorSchema = QStringLiteral("pk I, fkProduct I, firstSave T, lastSave T, url C(200), type C(10)");
    m_updatableFieldList = QStringLiteral("fkProduct, firstSave, lastSave, url, type");
    setupSelectCmd();
}

bool bkwImageCursorAdapter::init(const QVariantList& values)
{
    m_cFTPServer = settingText("oConfigDropShip", "cFTPServer").trimmed();
    m_cFTPUsername = settingText("oConfigDropShip", "cFTPUsername").trimmed();
    m_cFTPPassword = settingText("oConfigDropShip", "cFTPPassword");
    const QString folder = settingText("oConfigDropShip", "cFTPUploadFolder").trimmed();
    if (!folder.isEmpty()) m_cFTPUploadFolder = folder;
    return bkwDataCacheCursorAdapter::init(values);
}

void bkwImageCursorAdapter::setNFKProduct(qint64 product)
{
    changeSelection("nFKProduct", [&] { m_nFKProduct = product; });
}

void bkwImageCursorAdapter::setupSelectCmd()
{
    QString cmd = QStringLiteral("select * from Image");
    if (m_nFKProduct != 0) cmd += QStringLiteral(" where fkProduct = %1").arg(m_nFKProduct);
    setCommand(cmd);
}

void bkwImageCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkProduct"), QStringLiteral("fkProduct"));
    addTag(QStringLiteral("url"), QStringLiteral("UPPER(url)"));
}

QString bkwImageCursorAdapter::urlOfProduct(qint64 product)
{
    return guard("urlOfProduct", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "fkproduct").toInt() == product) return bk::dropship::trimmedText(c.value(r, "url"));
        return QString();
    });
}

QObject* bkwImageCursorAdapter::ftpClient()
{
    QObject* existing = property("oFTP").value<QObject*>();
    if (existing) return existing;
    QObject* ftp = getObjectRef(QStringLiteral("chilkatFtp"), QStringLiteral("oFTP"));
    if (!ftp) return nullptr;
    bk::QObjectAdapter::writeProperty(ftp, "Passive", true);
    bk::QObjectAdapter::writeProperty(ftp, "Hostname", m_cFTPServer);
    bk::QObjectAdapter::writeProperty(ftp, "Username", m_cFTPUsername);
    bk::QObjectAdapter::writeProperty(ftp, "Password", m_cFTPPassword);
    return ftp;
}

bool bkwImageCursorAdapter::ftpLogin()
{
    return guard("ftpLogin", [&]() -> bool {
        QObject* ftp = ftpClient();
        m_lFTPLoggedIn = ftp && bk::QObjectAdapter::invoke(ftp, "Connect", {}).toInt() == 1;
        return m_lFTPLoggedIn;
    });
}

int bkwImageCursorAdapter::ftpSetFolder(const QString& folder)
{
    return guardOr("ftpSetFolder", 0, [&]() -> int {
        QObject* ftp = ftpClient();
        if (!ftp) return 0;
        return int(bk::QObjectAdapter::invoke(ftp, "ChangeRemoteDir", {Value(folder.toStdString())}).toInt());
    });
}

bool bkwImageCursorAdapter::ftpUpload(const QString& localFile, const QString& remoteFile)
{
    return guard("ftpUpload", [&]() -> bool {
        if (!m_lFTPLoggedIn) {
            if (!ftpLogin()) return false;
            if (ftpSetFolder(m_cFTPUploadFolder) != 1) return false;
        }
        QObject* ftp = ftpClient();
        return bk::QObjectAdapter::invoke(ftp, "PutFile", {Value(localFile.toStdString()), Value(remoteFile.toStdString())})
                   .toInt() == 1;
    });
}
