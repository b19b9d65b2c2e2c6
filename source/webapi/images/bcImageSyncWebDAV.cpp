#include "bcImageSyncWebDAV.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "RecordInterface.h"
#include "WebApiHost.h"
#include "bcProductImage.h"
#include "bkwCursorAdapter.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;
using bk::webapi::WebApiHost;
using bk::webapi::WebDavClient;

namespace {
QString webText(const char* name)
{
    return bkwImageSync::webSetting(name, QString()).toString().trimmed();
}

QString valueText(const Value& v)
{
    if (v.isText()) return QString::fromStdString(v.text()).trimmed();
    return v.isNull() ? QString() : QString::fromStdString(v.toString());
}

void letEventsRun() { QCoreApplication::processEvents(); }

constexpr int kCopyTries = 3;
constexpr int kDeleteTries = 3;
constexpr int kConnectAttempts = 2;
constexpr int kChecksPerAttempt = 5;
} // namespace

bcImageSyncWebDAV::bcImageSyncWebDAV(QObject* parent) : bkwImageSync(parent)
{
    m_name = QStringLiteral("bcImageSyncWebDAV");
    cAltName = QStringLiteral("image");
}

bcImageSyncWebDAV::~bcImageSyncWebDAV() = default;

bool bcImageSyncWebDAV::init(const QVariantList& values)
{
    if (!bkwImageSync::init(values)) return false;
    lUseCopyHTTP = webSetting("lUseCopyHTTP", false).toBool();
    lUseCopyTransferClient = webSetting("lUseCopyTransferClient", false).toBool();
    return true;
}

QString bcImageSyncWebDAV::user() const
{
    const QString u = webText("cUserWebDAV");
    return u.isEmpty() ? webText("cUsername") : u;
}

WebDavClient& bcImageSyncWebDAV::client()
{
    if (!m_client)
        m_client = std::make_unique<WebDavClient>(user(), webSetting("cPassword", QString()).toString(),
                                                  webText("cWebDAVCAFile"));
    return *m_client;
}

bool bcImageSyncWebDAV::forced() const { return settingFlag("oApp", "lForceImageResize") || lSyncForce; }

void bcImageSyncWebDAV::setPath()
{
    cWebDAVPath.clear();
    cPath.clear();
    cBrandImagePath.clear();
    cSKUImagePath.clear();
    cCategoryImagePath.clear();
    const QString url = webText("cWebDAVURL");
    if (url.isEmpty()) {
        cErrorText = QStringLiteral("WebDAV URL must be supplied for image sync.");
        return;
    }
    // Only the share's own address reaches it here: a file path has no
    // meaning without a mapped drive.
    if (!url.contains(QLatin1String("http"), Qt::CaseInsensitive)) {
        cErrorText = QStringLiteral("The WebDAV URL must be an https:// address.");
        return;
    }
    cWebDAVPath = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
    cPath = cWebDAVPath;
    cBrandImagePath = cPath + QStringLiteral("content/brand_images/");
    cSKUImagePath = cPath + QStringLiteral("content/sku_images/");
    cCategoryImagePath = cPath + QStringLiteral("content/category_images/");
}

bool bcImageSyncWebDAV::checkConnection()
{
    if (cPath.isEmpty()) return false;
    WebDavClient::Entry e;
    return client().stat(cPath, &e) && e.collection;
}

bool bcImageSyncWebDAV::makeFolder(const QString& url, bool* denied)
{
    const WebDavClient::Mkcol made = client().makeFolder(url);
    if (made == WebDavClient::Mkcol::Made || made == WebDavClient::Mkcol::Exists) return true;
    if (denied) *denied = made == WebDavClient::Mkcol::Denied;
    cErrorText = QStringLiteral("Unable to create the WebDAV folder ") + url + QStringLiteral(": ") + client().errorText();
    return false;
}

bool bcImageSyncWebDAV::verifyImagePath(const QString& kind)
{
    const QString k = kind.toLower();
    if (k == QLatin1String("category")) return makeFolder(cCategoryImagePath);
    if (k == QLatin1String("brand")) return makeFolder(cBrandImagePath);
    if (k == QLatin1String("sku")) return makeFolder(cSKUImagePath);
    return false;
}

bool bcImageSyncWebDAV::connect()
{
    return guard("connect", [&] {
        auto& host = WebApiHost::current();
        const QString who = user();
        const QString bench = host.benchmarkStart();
        emit progressStatus(QStringLiteral("Connecting to BigCommerce WebDAV..."));
        setPath();
        bool connected = false;
        if (!cPath.isEmpty()) {
            for (int attempt = 1; attempt <= kConnectAttempts && !connected; ++attempt) {
                letEventsRun();
                connected = lConnected || checkConnection();
                if (connected) break;
                host.trace(QStringLiteral("WebDAV connect attempt #") + QString::number(attempt) +
                               QStringLiteral("\n\tURL: ") + webText("cWebDAVURL") + QStringLiteral("\n\tUser: ") + who,
                           m_name, false);
                // No drive is mapped here: the share is reachable or not, so
                // an attempt is its checks alone.
                for (int check = 0; check < kChecksPerAttempt && !connected; ++check) {
                    host.pause(1);
                    connected = checkConnection();
                }
            }
        }
        if (connected) {
            lConnected = true;
            bool denied = false;
            cPath += QStringLiteral("product_images/import/");
            bool made = makeFolder(cPath, &denied);
            if (made) {
                cPath += QStringLiteral("wexmora/");
                made = makeFolder(cPath, &denied);
            }
            for (const char* kind : {"Category", "Brand", "SKU"})
                if (made) made = verifyImagePath(QString::fromLatin1(kind));
            // A share that refuses the folders is no place for the images.
            if (!made) lConnected = false;
        }
        if (!lConnected) {
            const QString question = QStringLiteral("Unable to connect to BigCommerce WebDAV resource.") +
                                     QStringLiteral("\n\n") + QStringLiteral("Continue without syncing images?");
            lIgnoreConnected = bk::AppServices::current().yesNo(question, 0, true);
        }
        emit progressStatus(QString());
        host.benchmarkStop(bench, QStringLiteral("BigCommerce WebDAV connect"), m_name);
        return lIgnoreConnected || lConnected;
    });
}

bool bcImageSyncWebDAV::copyHTTP(const QString& from, const QString& to) { return client().put(from, to); }

bool bcImageSyncWebDAV::copyFile(const QString& from, const QString& to, bool overwrite)
{
    (void)overwrite; // a PUT always replaces; every caller asks for it
    return guard("copyFile", [&] {
        auto& host = WebApiHost::current();
        const QString bench = host.benchmarkStart();
        host.trace(QStringLiteral("Copy begins: ") + to, m_name, false);
        bool done = false;
        int tries = 0;
        while (!done && tries < kCopyTries) {
            ++tries;
            lError = false;
            host.trace(QStringLiteral("Copying with WebDAV PUT"), m_name, false);
            if (!copyHTTP(from, to)) continue;
            const int delay = webSetting("nWebDAVPostCopyDelay", 0).toInt();
            if (delay > 0) host.pause(delay);
            WebDavClient::Entry e;
            done = client().stat(to, &e) && !e.collection && e.length > 0;
        }
        host.trace(done ? QStringLiteral("Copy complete (try #%1)").arg(tries)
                        : QStringLiteral("Copy failed (try #%1)").arg(tries),
                   m_name, false);
        if (!done) cErrorText = QStringLiteral("Unable to copy ") + to + QStringLiteral(" to the WebDAV share.");
        host.benchmarkStop(bench, QStringLiteral("Upload image to WebDAV"), m_name);
        lError = false;
        return done;
    });
}

bool bcImageSyncWebDAV::DeleteFile(const QString& fileOrPattern, bool force)
{
    (void)force; // the share keeps no read-only mark
    return guard("DeleteFile", [&] {
        auto& host = WebApiHost::current();
        host.trace(QStringLiteral("Delete begins: ") + fileOrPattern, m_name, false);
        const int cut = fileOrPattern.lastIndexOf(QLatin1Char('/'));
        const QString folder = fileOrPattern.left(cut + 1);
        QString name = fileOrPattern.mid(cut + 1);
        const bool pattern = name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
        // "*.*" is every file, those without a full stop included.
        if (name == QLatin1String("*.*")) name = QStringLiteral("*");
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(name),
                                       QRegularExpression::CaseInsensitiveOption);
        bool done = false;
        int tries = 0;
        while (!done && tries < kDeleteTries) {
            ++tries;
            if (!pattern) {
                done = client().remove(fileOrPattern);
                continue;
            }
            QList<WebDavClient::Entry> members;
            if (!client().list(folder, members)) continue;
            done = true;
            for (const auto& m : members)
                if (!m.collection && match.match(m.name).hasMatch())
                    done = client().remove(WebDavClient::join(folder, m.name)) && done;
        }
        host.trace(done ? QStringLiteral("Delete complete (try #%1)").arg(tries)
                        : QStringLiteral("Delete failed (try #%1)").arg(tries),
                   m_name, false);
        return done;
    });
}

bool bcImageSyncWebDAV::upload(const char* name, const char* changed, const QString& folder)
{
    const QString file = localText(name);
    if (file.isEmpty()) return false;
    if (!copyFile(cSizedFolder + file, WebDavClient::join(folder, file), true)) return false;
    setLocal(changed, Value(false));
    return true;
}

bool bcImageSyncWebDAV::syncCategory()
{
    return guard("syncCategory", [&] {
        bkwImageSync::syncCategory();
        if (!(localFlag("photoChanged") || forced())) return false;
        if (oWeb) oWeb->setProperty("lPhotoChanged", true);
        const bool multi = webSetting("lEnableMultiStorefront", false).toBool();
        return upload("photo", "photoChanged", multi ? cCategoryImagePath : cPath);
    });
}

bool bcImageSyncWebDAV::syncSubcategory() { return true; }

bool bcImageSyncWebDAV::syncOEM()
{
    return guard("syncOEM", [&] {
        bkwImageSync::syncOEM();
        if (!(localFlag("logoChanged") || forced())) return false;
        return upload("logoName", "logoChanged", cBrandImagePath);
    });
}

bool bcImageSyncWebDAV::syncSKU()
{
    return guard("syncSKU", [&] {
        if (!bkwImageSync::syncSKU()) return false;
        if (!(localFlag("photoChanged") || forced())) return false;
        return upload("photoImageName", "photoChanged", cSKUImagePath);
    });
}

bool bcImageSyncWebDAV::syncProduct(const QString&)
{
    return guard("syncProduct", [&] { return syncPhotos(); });
}

bool bcImageSyncWebDAV::syncPhotos()
{
    bkRecordInterface* owner = local();
    auto* photo = qobject_cast<bkwCursorAdapter*>(getObjectRef(QStringLiteral("photo")));
    auto* images = qobject_cast<bcProductImage*>(getObjectRef(QStringLiteral("bcProductImage")));
    if (!owner || !photo || !images) {
        cErrorText = QStringLiteral("The photo table or the product-image resource cannot be made.");
        return false;
    }
    photo->setProperty("nFK", qlonglong(owner->getValue(QStringLiteral("pk")).toInt()));
    if (photo->query() < 0) {
        cErrorText = photo->cErrorText();
        return false;
    }
    images->m_nWebFKProduct = owner->getValue(QStringLiteral("productNumber")).toInt();
    bool failed = false;
    for (photo->goTop(); !photo->eof() && !failed; photo->skip(1)) {
        if (!(photo->getValue(QStringLiteral("changed")).toBool() || forced())) continue;
        images->query();
        if (!syncAlt(photo)) continue;
        const QString file = valueText(photo->getValue(QStringLiteral("imageName")));
        const QString target = WebDavClient::join(cPath, file);
        if (!copyFile(cSizedFolder + file, target, true)) {
            failed = true;
            break;
        }
        bk::RecordPtr copy = photo->getRecord();
        const int64_t oldKey = photo->getValue(QStringLiteral("webPK")).toInt();
        const std::string reference = "wexmora/" + file.toStdString();
        copy->set("imageName", Value(reference));
        copy->set("imageFile", Value(reference));
        copy->set("isThumbnail", photo->getValue(QStringLiteral("useAsThumbnail")));
        copy->set("webPK", Value(int64_t(0)));
        if (valueText(copy->get("description")).isEmpty()) copy->set("description", Value(cAltText.toStdString()));
        images->new_();
        images->setRecord(copy);
        if (images->save()) {
            photo->replace(QStringLiteral("changed"), Value(false));
            // Recorded while the resource object still stands on the new image.
            photo->saveSync(images);
            // The old picture goes only once its successor is in the store, so
            // a failed link leaves the product with the picture it had.
            if (oldKey != 0 && oldKey != images->m_nWebPK && images->seek(Value(oldKey), QStringLiteral("WebPK")))
                images->delete_();
        } else {
            failed = true;
            cErrorText = images->cErrorText();
        }
        DeleteFile(target, true);
    }
    // Asked again even after the rows' queries: the links above changed the list.
    images->query();
    // Store images that no photo row names any more.
    QSet<int64_t> kept;
    for (photo->goTop(); !photo->eof(); photo->skip(1)) kept.insert(photo->getValue(QStringLiteral("webPK")).toInt());
    std::vector<int64_t> stale;
    for (images->goTop(); !images->eof(); images->skip(1)) {
        const int64_t k = images->getValue(QStringLiteral("webPK")).toInt();
        if (k != 0 && !kept.contains(k)) stale.push_back(k);
    }
    for (int64_t k : stale)
        if (images->seek(Value(k), QStringLiteral("WebPK"))) images->delete_();
    return !failed;
}

void bcImageSyncWebDAV::cleanup()
{
    if (lConnected && !cPath.isEmpty()) {
        emit progressStatus(QStringLiteral("Cleaning up BigCommerce WebDAV..."));
        QList<WebDavClient::Entry> members;
        bool files = false;
        if (client().list(cPath, members))
            for (const auto& m : members) files = files || !m.collection;
        if (files) DeleteFile(cPath + QStringLiteral("*.*"), true);
        emit progressStatus(QString());
    }
    bkwImageSync::cleanup();
}
