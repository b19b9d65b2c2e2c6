#include "CacheWorld.h"
#include "FakeServer.h"

#include "bkHTTP.h"
#include "bkwCacheProductCursorAdapter.h"
#include "bkwImageCursorAdapter.h"
#include "procutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

using bk::Value;
using cachetest::Adapter;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Products 1..4 of the cache world, each with one image address: a JPEG of
// the site, a missing page, an HTML page served as a success, and a local
// file.
class CacheImagesPg : public cachetest::CacheWorld {
protected:
    void SetUp() override
    {
        CacheWorld::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fillProducts();
        ASSERT_TRUE(m_site.isValid());
        QImage photo(4, 3, QImage::Format_RGB32);
        photo.fill(Qt::red);
        ASSERT_TRUE(photo.save(m_site.filePath(QStringLiteral("photo.jpg")), "JPEG"));
        writeFile(m_site.filePath(QStringLiteral("page.html")), "<html><body>Sorry, no such item</body></html>");
        ASSERT_TRUE(m_http.start(QStringLiteral("http_fake.py"), {QStringLiteral("--site-dir"), m_site.path()}))
            << m_http.why().toStdString();
        const std::string base = "http://127.0.0.1:" + std::to_string(m_http.port());
        m_photoUrl = base + "/site/photo.jpg";
        backend().exec("INSERT INTO Image (fkProduct, url, type) VALUES (1, '" + base + "/site/photo.jpg', 'main'), "
                       "(2, '" + base + "/status/404', 'main'), (3, '" + base + "/site/page.html', 'main'), "
                       "(4, 'file://" + m_site.filePath(QStringLiteral("photo.jpg")).toStdString() + "', 'main')");
    }

    static QStringList fetched()
    {
        return QDir(QDir::tempPath()).entryList({QStringLiteral("feedImage*")}, QDir::Files);
    }

    QTemporaryDir m_site;
    FakeServer m_http;
    std::string m_photoUrl;
};

} // namespace

// Fetched and checked at once, or checked on the worker while the caller
// goes on: the same file, size and leftovers once the check is in.
TEST_P(CacheImagesPg, OnlyAWebImageBecomesAFile)
{
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "checked later" : "checked at once");
        auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
        ASSERT_TRUE(p);
        p->setLAllFeeds(true);
        struct Case { qint64 pk; bool file; };
        const Case cases[] = {{1, true}, {2, false}, {3, false}, {4, false}};
        QObject* images = nullptr;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.pk);
            ASSERT_TRUE(p->seek(Value(int64_t(c.pk)), QStringLiteral("PK")));
            if (later) {
                const bool got = p->getImageToKeepCheckedLater();
                // A page came back for product 3: a file to check.
                EXPECT_EQ(got, c.pk == 1 || c.pk == 3);
                EXPECT_EQ(p->pictureChecked(), c.file);
                bk::waitForBackgroundSyncs();
            } else {
                EXPECT_EQ(p->getImage(), c.file);
            }
            const QString file = p->cImageFile();
            if (c.file) {
                EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QLatin1String("feedImage")));
                EXPECT_TRUE(file.endsWith(QLatin1String(".jpg")));
                EXPECT_FALSE(QImage(file).isNull());
                // The size the photo table is given is the picture's own.
                EXPECT_EQ(p->property("imageSize").toSize(), QImage(file).size());
                QFile::remove(file);
            } else {
                EXPECT_TRUE(file.isEmpty()) << file.toStdString();
            }
            EXPECT_TRUE(fetched().isEmpty()) << fetched().join(QLatin1Char(' ')).toStdString();
            // The image rows are read once, on the first call.
            QObject* now = p->property("oImage").value<QObject*>();
            if (images) { EXPECT_EQ(now, images); }
            images = now;
        }
        // A product without an image row.
        backend().exec("DELETE FROM Image WHERE fkProduct = 1");
        ASSERT_TRUE(p->seek(Value(int64_t(1)), QStringLiteral("PK")));
        EXPECT_TRUE(p->getImage()); // the rows read at first still hold it
        QFile::remove(p->cImageFile());
        backend().exec("INSERT INTO Image (fkProduct, url, type) VALUES (1, '" + m_photoUrl + "', 'main')");
    }
}

// Checked later, a picture whose file went before the check was asked for
// keeps its name (its taker finds it missing), and a fetch waits for the
// check of the one before (an error page's file goes then).
TEST_P(CacheImagesPg, ACheckLeftUnderWayEndsBeforeTheNextFetch)
{
    auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
    ASSERT_TRUE(p);
    p->setLAllFeeds(true);
    ASSERT_TRUE(p->seek(Value(int64_t(1)), QStringLiteral("PK")));
    ASSERT_TRUE(p->getImageToKeepCheckedLater());
    const QString photo = p->cImageFile();
    bk::waitForBackgroundSyncs();
    ASSERT_TRUE(QFile::remove(photo));
    EXPECT_TRUE(p->pictureChecked());
    EXPECT_EQ(p->cImageFile(), photo);

    ASSERT_TRUE(p->seek(Value(int64_t(3)), QStringLiteral("PK")));
    ASSERT_TRUE(p->getImageToKeepCheckedLater());
    const QString page = p->cImageFile();
    ASSERT_TRUE(p->seek(Value(int64_t(2)), QStringLiteral("PK")));
    EXPECT_FALSE(p->getImageToKeepCheckedLater());
    EXPECT_FALSE(QFileInfo::exists(page)) << "the page was judged and its file removed";
    EXPECT_TRUE(p->cImageFile().isEmpty());
    EXPECT_FALSE(p->pictureChecked());
    bk::waitForBackgroundSyncs();
    EXPECT_TRUE(fetched().isEmpty()) << fetched().join(QLatin1Char(' ')).toStdString();
}

// A run fetches the next product's picture while it makes the one before:
// its own row takes it without a second request, and any other fetch,
// dropImageAhead and the adapter's end remove what nobody took.
TEST_P(CacheImagesPg, APictureFetchedAheadIsTakenByItsOwnRowOnly)
{
    const auto connections = [&] {
        bkHTTP probe;
        const std::string answer = probe.httpGet("http://127.0.0.1:" + std::to_string(m_http.port()) + "/connections");
        const auto at = answer.find(':');
        return at == std::string::npos ? -1 : std::atoi(answer.c_str() + at + 1);
    };
    enum class End { Taken, Dropped, AdapterGone };
    struct Case {
        qint64 ahead, row;
        End end;
        bool picture;
        int requests; // connections that carried a picture request
    };
    const Case cases[] = {
        {1, 1, End::Taken, true, 1},        // taken: one request only
        {2, 2, End::Taken, false, 1},       // taken, its page missing: no picture
        {3, 3, End::Taken, false, 1},       // taken, a page served as a success: no picture
        {1, 3, End::Taken, false, 2},       // another row: fetched again, the one ahead removed
        {4, 4, End::Taken, false, 0},       // a local file is not fetched ahead, nor on its row
        {1, 0, End::Dropped, false, 1},
        {1, 0, End::AdapterGone, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ahead " << c.ahead << " row " << c.row << " end " << int(c.end));
        const int before = connections();
        {
            auto p = make<bkwCacheProductCursorAdapter>("cacheProduct");
            ASSERT_TRUE(p);
            p->setLAllFeeds(true);
            ASSERT_TRUE(p->seek(Value(int64_t(1)), QStringLiteral("PK")));
            p->fetchImageAhead(c.ahead);
            if (c.end == End::Taken) {
                ASSERT_TRUE(p->seek(Value(int64_t(c.row)), QStringLiteral("PK")));
                p->getImageToKeepCheckedLater();
                EXPECT_EQ(p->pictureChecked(), c.picture);
                const QString file = p->cImageFile();
                if (c.picture) {
                    EXPECT_EQ(QImage(file).size(), QSize(4, 3));
                    EXPECT_EQ(p->imageSize(), QSize(4, 3));
                    EXPECT_EQ(fetched(), QStringList{QFileInfo(file).fileName()});
                    bk::waitForBackgroundSyncs();
                    QFile::remove(file);
                } else {
                    EXPECT_TRUE(file.isEmpty()) << file.toStdString();
                }
            } else if (c.end == End::Dropped) {
                p->dropImageAhead();
                EXPECT_TRUE(fetched().isEmpty()) << fetched().join(QLatin1Char(' ')).toStdString();
            }
        }
        bk::waitForBackgroundSyncs();
        EXPECT_TRUE(fetched().isEmpty()) << fetched().join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(connections() - before, c.requests);
    }
}

TEST_P(CacheImagesPg, AnUploadLandsInTheUploadFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("acusport")));
    FakeServer ftp;
    ASSERT_TRUE(ftp.start(QStringLiteral("ftp_fake.py"), {QStringLiteral("--root"), root.path(), QStringLiteral("--user"),
                                                           QStringLiteral("images"), QStringLiteral("--password"),
                                                           QStringLiteral("Ftp-Pw-7")}))
        << ftp.why().toStdString();
    m_settings->set("cFTPServer", Value("127.0.0.1:" + std::to_string(ftp.port())));
    m_settings->set("cFTPUsername", Value("images"));
    m_settings->set("cFTPPassword", Value("Ftp-Pw-7"));
    const QString local = m_site.filePath(QStringLiteral("photo.jpg"));

    auto wrong = make<bkwImageCursorAdapter>("cacheImage");
    ASSERT_TRUE(wrong);
    wrong->setProperty("cFTPUsername", QStringLiteral("nobody"));
    EXPECT_FALSE(wrong->ftpUpload(local, QStringLiteral("refused.jpg")));
    EXPECT_FALSE(wrong->lFTPLoggedIn());
    EXPECT_FALSE(wrong->getObjectDump().contains(QLatin1String("Ftp-Pw-7")));

    auto images = make<bkwImageCursorAdapter>("cacheImage");
    ASSERT_TRUE(images);
    EXPECT_EQ(images->property("cFTPUploadFolder").toString(), QStringLiteral("acusport"));
    ASSERT_TRUE(images->ftpUpload(local, QStringLiteral("ACU-100.jpg")));
    EXPECT_TRUE(images->lFTPLoggedIn());
    QFile landed(root.filePath(QStringLiteral("acusport/ACU-100.jpg")));
    ASSERT_TRUE(landed.open(QIODevice::ReadOnly));
    QFile sent(local);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(landed.readAll(), sent.readAll());
    EXPECT_EQ(images->ftpSetFolder(QStringLiteral("/missing")), 0);
}

TEST_P(CacheImagesPg, AProductsAddressIsItsFirstImageInTheOrderShown)
{
    backend().exec("INSERT INTO Image (fkProduct, url, type) VALUES (5, 'http://x/b.jpg', 'main'), "
                   "(5, 'http://x/a.jpg', 'alt'), (6, 'http://x/gone.jpg', 'main'), (6, 'http://x/kept.jpg', 'alt'), "
                   "(7, 'http://x/c.jpg', 'main'), (7, 'http://x/d.jpg', 'alt')");
    auto images = make<bkwImageCursorAdapter>("cacheImage");
    ASSERT_TRUE(images);
    ASSERT_GT(images->query(), 0);
    bk::CursorPtr c = images->cursor();
    ASSERT_TRUE(c);
    for (bk::RecNo r = 1; r <= c->reccount(); ++r)
        if (bk::rtrim(c->value(r, "url").text()) == "http://x/gone.jpg") c->deleteRow(r);
    images->setFilter(QStringLiteral("alltrim(url) <> 'http://x/c.jpg'"));
    struct Case {
        qint64 product;
        const char* natural; // the rows as read
        const char* byUrl;   // in the order of the addresses
    };
    const Case cases[] = {
        {5, "http://x/b.jpg", "http://x/a.jpg"},
        {6, "http://x/kept.jpg", "http://x/kept.jpg"}, // the deleted row is not seen
        {7, "http://x/d.jpg", "http://x/d.jpg"},       // nor the one the filter hides
        {8, "", ""},
    };
    for (const char* order : {"", "url"}) {
        images->setOrder(QString::fromLatin1(order));
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(order) + " " + std::to_string(k.product));
            EXPECT_EQ(images->urlOfProduct(k.product).toStdString(), *order ? k.byUrl : k.natural);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, CacheImagesPg, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);
