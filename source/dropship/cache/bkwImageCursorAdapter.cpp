/*
 * Finds the picture address of a supplier product and sends picture files to an FTP server. init
 * reads the server settings, and ftpClient writes them into the client when it makes it, so init
 * has to come before the first FTP call. ftpUpload logs in and changes folder by itself when no
 * login stands; the FTP methods share one client through the oFTP property.
 */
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
    // The password is taken as it is, since blanks at its ends may belong to it.
    m_cFTPPassword = settingText("oConfigDropShip", "cFTPPassword");
    const QString folder = settingText("oConfigDropShip", "cFTPUploadFolder").trimmed();
    // An empty setting keeps the folder the object already has.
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
    // Key 0 adds no condition, so the images of every product are selected.
    if (m_nFKProduct != 0) cmd += QStringLiteral(" where fkProduct = %1").arg(m_nFKProduct);
    setCommand(cmd);
}

void bkwImageCursorAdapter::addTags()
{
    addTag(QStringLiteral("pk"), QStringLiteral("pk"));
    addTag(QStringLiteral("fkProduct"), QStringLiteral("fkProduct"));
    addTag(QStringLiteral("url"), QStringLiteral("UPPER(url)"));
}

namespace {

// In the natural order the product's first visible row is the lowest visible
// one under its key in the tag on the key field: 0 when it has none, -1 when
// no such tag can tell (another order, a key that is no whole number, or 0,
// which the rows without a key would match as well).
bk::RecNo firstVisibleRowOf(const bk::Cursor& c, qint64 product)
{
    if (product == 0 || !c.order().empty()) return -1;
    const int field = c.schema().indexOf("fkproduct");
    if (field < 0 || c.schema()[static_cast<std::size_t>(field)].type != bk::FieldType::Integer) return -1;
    const int tag = c.tagOfField(field);
    if (tag < 0) return -1;
    bk::RecNo first = 0;
    // The order in which the tag gives its rows is not relied on; the smallest number is kept. If
    // rows 9, 4 and 7 have the key and 4 is hidden, the answer is 7.
    for (const bk::RecNo r : c.rowsWithKey(tag, Value(int64_t(product))))
        if (c.isVisible(r) && (first == 0 || r < first)) first = r;
    return first;
}

} // namespace

QString bkwImageCursorAdapter::urlOfProduct(qint64 product)
{
    return guard("urlOfProduct", [&]() -> QString {
        bk::Cursor& c = requireCursor();
        // 0 is a final answer, no picture, and ends here; only -1 goes on to the scan below, which
        // follows whatever order is set. Both ways give the first visible row's address, even if
        // that is blank.
        if (const bk::RecNo r = firstVisibleRowOf(c, product); r >= 0)
            return r == 0 ? QString() : bk::dropship::trimmedText(c.value(r, "url"));
        for (bk::RecNo r : visibleRows())
            if (c.value(r, "fkproduct").toInt() == product) return bk::dropship::trimmedText(c.value(r, "url"));
        return QString();
    });
}

QObject* bkwImageCursorAdapter::ftpClient()
{
    QObject* existing = property("oFTP").value<QObject*>();
    // An existing client is returned unchanged, so settings read later by init do not reach it.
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
        // The flag follows the latest attempt: a failed login clears one from before.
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
        // With a login standing, neither step is repeated, and the file goes to the folder the
        // client is in, which a caller may have changed with ftpSetFolder.
        if (!m_lFTPLoggedIn) {
            if (!ftpLogin()) return false;
            if (ftpSetFolder(m_cFTPUploadFolder) != 1) return false;
        }
        QObject* ftp = ftpClient();
        return bk::QObjectAdapter::invoke(ftp, "PutFile", {Value(localFile.toStdString()), Value(remoteFile.toStdString())})
                   .toInt() == 1;
    });
}
