// The WebDAV image upload against a share fake and the store fake: the
// folders, the verified copies, the photo links, the category and brand
// folders, the template backup and the password kept out of every text.

#include "ImageSyncTestSupport.h"

#include "AppServices.h"
#include "FakeServer.h"
#include "WebDavFake.h"
#include "bcCategory.h"
#include "bcFamily.h"
#include "bcImageSyncWebDAV.h"
#include "bcProduct.h"
#include "bcProductSKU.h"
#include "bcStoreResources.h"
#include "bcTemplateBackup.h"
#include "bkwFamilyCursorAdapter.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <zip.h>

using namespace imagetest;
using bk::Value;
using nlohmann::json;

namespace {

// Distinctive enough that finding it in a trace, message or file can only mean that the password
// was written there.
const char* const kPassword = "dav-Pa55-word";

// Questions and wait texts kept; every question answered No.
class Answers : public bk::AppServices {
public:
    // Replaces the installed services for the lifetime of this object, and the destructor puts the
    // previous ones back. Tests declare it before their engines, so an engine's clean-up still
    // reports here.
    Answers() : m_previous(installed()) { install(this); }
    ~Answers() override { install(m_previous); }
    bool yesNo(const QString& text, int, bool secondButtonDefault) override
    {
        questions << text;
        // Keeps which button was the default, so a test can check that pressing Enter would mean
        // No.
        noIsDefault.push_back(secondButtonDefault);
        return false;
    }
    int postMessage(const QString& text, bool, int, int, bool) override
    {
        waits << text;
        return 0;
    }
    void trace(const QString& message, const QString&, bool, bool) override { traces << message; }
    QStringList questions, waits, traces;
    std::vector<bool> noIsDefault;

private:
    AppServices* m_previous;
};

class WebDavUpload : public ImageCatalog {
public:
    void SetUp() override
    {
        // Has to run first: it prepares the folder, the database and the settings objects that the
        // lines below use.
        ImageCatalog::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(share.start()) << share.why().toStdString();
        ASSERT_TRUE(store.start()) << store.why().toStdString();
        host.setAPIHost(store.base());
        host.setAPIPath(store.base() + "api/v2/");
        store.control("reset", json::object());
        // Product 12 is the store's side of the local rows, which refer to it by their
        // productNumber.
        store.control("seed/v2/products", json::array({{{"id", 12}, {"name", "Blue Widget 2.0"}, {"sku", "BW-20"}}}));
        host.setWebAppSetting(QStringLiteral("cWebDAVURL"), share.base() + QStringLiteral("dav"));
        host.setWebAppSetting(QStringLiteral("cUserWebDAV"), QStringLiteral("dav-user"));
        host.setWebAppSetting(QStringLiteral("cPassword"), QString::fromLatin1(kPassword));
        // The engine gets the share's CA file from the profile; the brand test hands the same file
        // to its own HTTP client.
        host.setWebAppSetting(QStringLiteral("cWebDAVCAFile"), share.ca());
        oWebApp->set("lUseMultiImage", Value(true));
        global = QString::fromStdString(dir.file("Global"));
        // The template backup writes its archive below this folder, so it stays inside the test's
        // own directory.
        oApp->set("cGlobalPath", Value(global.toStdString()));
    }
    // The second argument is the product's id at the store. Name and SKU are fixed because the
    // uploaded file names are built from them: blue-widget-2-0-bw-20-image1.jpg.
    void product(int64_t pk, int64_t web)
    {
        insertRow("product", {"pk", "name", "upc", "sku", "productNumber"},
                  {Value(pk), Value("Blue Widget 2.0"), Value(""), Value("BW-20"), Value(web)});
    }
    // Ties the photo to local product 7. A webPK of 0 means the photo has no image at the store
    // yet, and changed decides whether it is sent at all.
    void photo(int64_t pk, int ordinal, const QString& source, int64_t webPK, bool changed)
    {
        insertRow("photo", {"pk", "parent", "fk", "ordinal", "imageSource", "changed", "webPK"},
                  {Value(pk), Value("PRODUCT"), Value(int64_t(7)), Value(ordinal), Value(source.toStdString()),
                   Value(changed), Value(webPK)});
    }
    // Keeps the order in which the store lists its images, which the photo test relies on when it
    // takes the second id as that of the second upload.
    std::vector<int64_t> storeImageIds()
    {
        std::vector<int64_t> ids;
        for (const auto& r : store.control("records/v2/products/images")) ids.push_back(r["id"].get<int64_t>());
        return ids;
    }
    // Connects an upload engine and sends product 7's photos through it;
    // the engine is released (and cleans up) before the answer comes.
    bool pushPhotos(QString& error, const QString& altText = {})
    {
        Engine<bcImageSyncWebDAV> sync;
        // Leaves the error text untouched, so a caller can see a failure here without any message.
        if (!sync->connect()) return false;
        auto owner = table<bkwProductCursorAdapter>(7);
        bcProduct web;
        sync->oLocal = owner.get();
        sync->oWeb = &web;
        sync->cAltText = altText;
        const bool done = sync->sync();
        // Copied out now because the engine, and its text with it, is gone when the function
        // returns.
        error = sync->cErrorText;
        return done;
    }
    // Every text the program wrote where a person or a file could read it.
    QStringList everyText(Answers& answers)
    {
        // The host and the installed services each keep their own traces, so both lists are
        // searched, followed by the files in the XML folder and its subfolders.
        QStringList all = host.traces + host.messages + answers.traces + answers.waits + answers.questions;
        QDirIterator it(host.xmlFolder.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) all << QString::fromUtf8(f.readAll());
        }
        return all;
    }

    // Expects this password, so a test that wants to be refused changes only the profile's
    // setting. The fixture's members are destroyed in reverse order, the host before both servers.
    webdavtest::Share share{QString::fromLatin1(kPassword)};
    webapitest::FakeStore store;
    webapitest::TestHost host;
    QString global;
};

} // namespace

TEST_F(WebDavUpload, ConnectMakesTheFoldersOnceAndKeepsThePasswordOut)
{
    Answers answers;
    // The second round uses a new engine on a share where the folders already exist, which must
    // give the same paths and progress texts.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QStringList status; // outlives the engine, whose clean-up reports too
        Engine<bcImageSyncWebDAV> sync;
        QObject::connect(sync.p, &bkwImageSync::progressStatus, [&](const QString& t) { status << t; });
        ASSERT_TRUE(sync->connect()) << sync->cErrorText.toStdString();
        // The closing empty text takes the connecting message off the display again.
        EXPECT_EQ(status, (QStringList{QStringLiteral("Connecting to BigCommerce WebDAV..."), QString()}));
        EXPECT_TRUE(sync->lConnected);
        EXPECT_EQ(sync->cPath, share.base() + QStringLiteral("dav/product_images/import/wexmora/"));
        EXPECT_EQ(sync->cSKUImagePath, share.base() + QStringLiteral("dav/content/sku_images/"));
        // Connecting again starts from the root: the folder is never appended
        // twice. The copy before it leaves a body in the HTTP client that no
        // folder request may carry (the share refuses a MKCOL body).
        ASSERT_TRUE(sync->copyFile(sources + picture("c.jpg", 10, 10), sync->cPath + QStringLiteral("c.jpg"), true));
        ASSERT_TRUE(sync->connect()) << sync->cErrorText.toStdString();
        EXPECT_EQ(sync->cPath, share.base() + QStringLiteral("dav/product_images/import/wexmora/"));
    }
    const json files = share.files();
    // The listing gives -1 for a folder and the size for a file. The default 0 therefore stands
    // for a missing entry and fails the check.
    for (const char* folder : {"product_images/import/", "product_images/import/wexmora/", "content/",
                               "content/category_images/", "content/brand_images/", "content/sku_images/"})
        EXPECT_EQ(files.value(folder, 0), -1) << folder;
    // The request log covers both rounds. With two connects in each there are four in all: 7
    // requests for the first and 5 for each of the other three, 22 together.
    int made = 0;
    for (const auto& r : share.control("requests")) made += r["method"] == "MKCOL";
    // Six folders in seven requests the first time (content/ is made when
    // category_images/ finds no parent); each later connect meets five made (405).
    EXPECT_EQ(made, 7 + 5 * 3);
    EXPECT_TRUE(answers.questions.isEmpty());
    EXPECT_TRUE(host.pauses.empty()) << "a reachable share needs no waiting";
    for (const QString& t : everyText(answers)) EXPECT_FALSE(t.contains(QLatin1String(kPassword))) << t.toStdString();
}

TEST_F(WebDavUpload, AnUnreachableShareIsTriedTwiceAndAnsweredNo)
{
    Answers answers;
    // The wrong password contains the right one, so the search at the end also notices if the
    // rejected setting was written out.
    host.setWebAppSetting(QStringLiteral("cPassword"), QStringLiteral("wrong-") + QString::fromLatin1(kPassword));
    Engine<bcImageSyncWebDAV> sync;
    EXPECT_FALSE(sync->connect());
    EXPECT_FALSE(sync->lConnected);
    // Only a different answer to the question could let the work go on without a connection; the
    // answer No leaves this false.
    EXPECT_FALSE(sync->lIgnoreConnected);
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(answers.questions[0], QStringLiteral("Unable to connect to BigCommerce WebDAV resource.\n\n"
                                                   "Continue without syncing images?"));
    EXPECT_TRUE(answers.noIsDefault[0]);
    EXPECT_EQ(host.pauses, std::vector<int>(10, 1)) << "five one-second checks after each of two attempts";
    EXPECT_EQ(host.traces.filter(QStringLiteral("WebDAV connect attempt #")).size(), 2);
    // value(0) gives an empty string when the trace is missing, so the check below fails instead
    // of reading past the list.
    const QString attempt = host.traces.filter(QStringLiteral("WebDAV connect attempt #1")).value(0);
    EXPECT_TRUE(attempt.contains(QStringLiteral("\n\tUser: dav-user"))) << attempt.toStdString();
    // The refusal comes before any folder is made, so a failed login leaves nothing behind on the
    // share.
    EXPECT_EQ(share.count("MKCOL"), 0);
    // Without a connection nothing is prepared.
    const QString src = picture("b.jpg", 20, 20);
    insertRow("OEM", {"pk", "name", "logoSource"}, {Value(int64_t(4)), Value("Acme"), Value(src.toStdString())});
    auto oem = table<bkwOEMCursorAdapter>(4);
    bcBrand web;
    sync->oLocal = oem.get();
    sync->oWeb = &web;
    EXPECT_FALSE(sync->sync());
    // sync gives up before it resizes anything, so the logo isn't even prepared locally.
    EXPECT_TRUE(resizedFiles().isEmpty());
    QStringList texts = everyText(answers);
    // The engine's error text isn't among those everyText collects and has to be added by hand.
    texts << sync->cErrorText;
    for (const QString& t : texts) EXPECT_FALSE(t.contains(QLatin1String(kPassword))) << t.toStdString();
}

TEST_F(WebDavUpload, ACopyIsVerifiedAndAnEmptyTargetRetried)
{
    Answers answers;
    Engine<bcImageSyncWebDAV> sync;
    ASSERT_TRUE(sync->connect());
    const QString local = sources + picture("c.jpg", 10, 10);
    struct Case {
        // How many uploads in a row the share stores as empty files although it accepts them.
        int emptyStores;
        bool copied;
        const char* trace;
    };
    // An empty file at the target counts as a failed copy and is sent again, up to three tries.
    // One empty result is made good by try 2, while three use up all tries.
    const Case cases[] = {
        {0, true, "Copy complete (try #1)"},
        {1, true, "Copy complete (try #2)"},
        {3, false, "Copy failed (try #3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        // Emptied for each case so that the first trace kept is the start of this copy.
        host.traces.clear();
        const int puts = share.count("PUT");
        if (c.emptyStores)
            share.control("faults", json::array({{{"method", "PUT"}, {"kind", "empty"}, {"times", c.emptyStores}}}));
        EXPECT_EQ(sync->copyFile(local, sync->cPath + QStringLiteral("c.jpg"), true), c.copied);
        // One upload more than the number of empty results, but at most three: 0 gives 1, 1 gives
        // 2, and 3 gives min(4, 3) = 3. Each case thus uses up its own faults and leaves none for
        // the next.
        EXPECT_EQ(share.count("PUT") - puts, std::min(c.emptyStores + 1, 3));
        EXPECT_TRUE(host.traces.contains(QString::fromLatin1(c.trace))) << host.traces.join('|').toStdString();
        EXPECT_EQ(host.traces.value(0), QStringLiteral("Copy begins: ") + sync->cPath + QStringLiteral("c.jpg"));
    }
}

TEST_F(WebDavUpload, PhotosAreLinkedAsWexmoraFilesAndStrayStoreImagesGo)
{
    Answers answers;
    product(7, 12);
    // Image 5 is photo 2's old picture; image 9 belongs to no photo row.
    store.control("seed/v2/products/images",
                  json::array({{{"id", 5}, {"product_id", 12}, {"image_file", "old2.jpg"}},
                               {{"id", 9}, {"product_id", 12}, {"image_file", "stray.jpg"}}}));
    // Three kinds of row: a changed photo new to the store, a changed one that replaces image 5,
    // and an unchanged one that was never sent.
    photo(41, 1, picture("p1.jpg", 30, 20), 0, true);
    photo(42, 2, picture("p2.jpg", 30, 20), 5, true);
    photo(43, 3, picture("p3.jpg", 30, 20), 0, false);  // unchanged: skipped
    QString error;
    ASSERT_TRUE(pushPhotos(error, QStringLiteral("Blue Widget 2.0 - "))) << error.toStdString();
    // The store's images are read for each changed row and once at the end;
    // the unchanged row asks nothing.
    int reads = 0;
    // rfind with position 0 matches only at the start of the line, so other requests that mention
    // the address aren't counted.
    for (const std::string& line : store.requestLines()) reads += line.rfind("GET /stores/fakestore/v2/products/12/images", 0) == 0;
    EXPECT_EQ(reads, 3);
    const auto posts = store.bodies("POST", "/images");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0]["image_file"], "wexmora/blue-widget-2-0-bw-20-image1.jpg");
    EXPECT_EQ(posts[1]["image_file"], "wexmora/blue-widget-2-0-bw-20-image2.jpg");
    // The alternative text is passed on as given, including its trailing dash and space.
    EXPECT_EQ(posts[0]["description"], "Blue Widget 2.0 - ");
    // The two new images stay; the replaced and the stray one are gone.
    const std::vector<int64_t> ids = storeImageIds();
    // Two seeded images plus two uploads minus two removals leave two.
    EXPECT_EQ(ids.size(), 2u);
    for (int64_t gone : {5, 9}) EXPECT_EQ(std::count(ids.begin(), ids.end(), gone), 0) << gone;
    EXPECT_EQ(stored("select count(*) from photo where changed").toInt(), 0);
    // Photos go up in their ordinal order, so the second id left at the store is that of photo 42,
    // and it has taken the place of the old id 5.
    EXPECT_EQ(stored("select webPK from photo where pk = 42").toInt(), ids[1]);
    EXPECT_EQ(stored("select webPK from photo where pk = 43").toInt(), 0);
    // The uploads left the import folder once linked.
    const json files = share.files();
    // Entries below the import folder may only be folders, marked -1; a file with any size there
    // is an upload that was left behind.
    for (auto it = files.begin(); it != files.end(); ++it)
        EXPECT_FALSE(it.key().rfind("product_images/import/wexmora/", 0) == 0 && it.value() != -1) << it.key();
}

TEST_F(WebDavUpload, AFamilysPhotosGoAsAProductsDo)
{
    // The family has the same key, 7, as the product in the other tests. Its photos are told apart
    // by their parent, FAMILY, and not by the key alone.
    insertRow("family", {"pk", "name", "sku", "productNumber"},
              {Value(int64_t(7)), Value("Blue Widget 2.0"), Value("BW-20"), Value(int64_t(12))});
    insertRow("photo", {"pk", "parent", "fk", "ordinal", "imageSource", "changed", "webPK"},
              {Value(int64_t(51)), Value("FAMILY"), Value(int64_t(7)), Value(1),
               Value(picture("f1.jpg", 30, 20).toStdString()), Value(true), Value(int64_t(0))});
    Engine<bcImageSyncWebDAV> sync;
    ASSERT_TRUE(sync->connect());
    auto family = table<bkwFamilyCursorAdapter>(7);
    bcFamily web;
    sync->oLocal = family.get();
    sync->oWeb = &web;
    EXPECT_TRUE(sync->sync()) << sync->cErrorText.toStdString();
    // To the store a family is a product as well, so its pictures go to the product address under
    // its productNumber, and the file name follows the product rule.
    const auto posts = store.bodies("POST", "/v2/products/12/images");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0]["image_file"], "wexmora/blue-widget-2-0-bw-20-image1.jpg");
    EXPECT_EQ(stored("select changed from photo where pk = 51").toBool(), false);
}

TEST_F(WebDavUpload, APhotoWhoseLinkFailsKeepsTheStoresOldImage)
{
    Answers answers;
    product(7, 12);
    store.control("seed/v2/products/images", json::array({{{"id", 5}, {"product_id", 12}, {"image_file", "old.jpg"}}}));
    photo(41, 1, picture("p1.jpg", 30, 20), 5, true);
    // Refuses up to ten link requests, so a repeated attempt would be turned down as well. The
    // fault's body is the JSON answer as text, in the store's own error form.
    store.control("faults", json::array({{{"method", "POST"}, {"path", "/images"}, {"kind", "status"},
                                          {"status", 400}, {"body", json::array({{{"status", 400}, {"message", "No"}}}).dump()},
                                          {"times", 10}}}));
    QString error;
    EXPECT_FALSE(pushPhotos(error));
    EXPECT_FALSE(error.isEmpty());
    // The old image may go only after its replacement is linked. Here the link failed, so image 5
    // stays and the photo row keeps pointing to it.
    EXPECT_EQ(storeImageIds(), std::vector<int64_t>{5});
    EXPECT_EQ(stored("select webPK from photo where pk = 41").toInt(), 5);
    EXPECT_TRUE(stored("select changed from photo where pk = 41").toBool()) << "sent again next time";
    // The upload is removed whether the link worked or not.
    EXPECT_FALSE(share.files().contains("product_images/import/wexmora/blue-widget-2-0-bw-20-image1.jpg"));
}

TEST_F(WebDavUpload, CategoriesAndBrandsGoToTheirFolders)
{
    Answers answers;
    const QString src = picture("g.jpg", 30, 30);
    insertRow("category2", {"pk", "name", "photoSource", "webFKTree"},
              {Value(int64_t(12)), Value("Garden"), Value(src.toStdString()), Value(1)});
    insertRow("OEM", {"pk", "name", "logoSource"}, {Value(int64_t(4)), Value("Mr. Smith's Tools"), Value(src.toStdString())});
    struct Case {
        bool multiStorefront;
        const char* folder;
    };
    // The first case sends category pictures to a content folder of their own, the second through
    // the import folder, which decides whether the file survives the clean-up.
    for (const Case& c : {Case{true, "content/category_images/"}, Case{false, "product_images/import/wexmora/"}}) {
        SCOPED_TRACE(c.folder);
        // Set before the engine is made and connected, so the whole round runs under this setting.
        oWebApp->set("lEnableMultiStorefront", Value(c.multiStorefront));
        // Removes what the first case prepared, so the second has to make its resized picture
        // anew.
        for (const QString& f : resizedFiles()) QFile::remove(resized + f);
        Engine<bcImageSyncWebDAV> sync;
        ASSERT_TRUE(sync->connect());
        auto cat = table<bkwCategory2CursorAdapter>(12);
        bcCategory web;
        sync->oLocal = cat.get();
        sync->oWeb = &web;
        EXPECT_TRUE(sync->sync());
        // The store object gets this mark as a dynamic property, the sign that its picture was
        // replaced in this run.
        EXPECT_TRUE(web.property("lPhotoChanged").toBool());
        EXPECT_FALSE(cat->getValue(QStringLiteral("photoChanged")).toBool()) << "cleared once on the share";
        const std::string path = std::string(c.folder) + "garden-12-catphoto.jpg";
        // Greater than 0 rules out a missing file, an empty one and a folder, which would be
        // listed as -1.
        EXPECT_GT(share.files().value(path, 0), 0);
        // Released by hand because the next check is about the state after the clean-up.
        sync.release();
        // The import folder is emptied when the object goes; the content folders keep their files.
        EXPECT_EQ(share.files().contains(path), c.multiStorefront);
    }
    // Two brands whose names agree up to their first full stop each show
    // their own logo on the storefront's content host.
    insertRow("OEM", {"pk", "name", "logoSource"},
              {Value(int64_t(6)), Value("Mr. Jones's Garden"), Value(picture("j.png", 20, 10).toStdString())});
    insertRow("product", {"pk", "sku", "photoImageSource"},
              {Value(int64_t(31)), Value("BT-9"), Value(src.toStdString())});
    Engine<bcImageSyncWebDAV> sync;
    ASSERT_TRUE(sync->connect());
    bcBrand brand;
    // The multi-storefront setting is still off from the last case above, so brand logos go to
    // their content folder regardless of it.
    for (int64_t pk : {4, 6}) {
        auto oem = table<bkwOEMCursorAdapter>(pk);
        sync->oLocal = oem.get();
        sync->oWeb = &brand;
        EXPECT_TRUE(sync->sync()) << pk;
        EXPECT_FALSE(oem->getValue(QStringLiteral("logoChanged")).toBool());
    }
    bkHTTP http;
    http.cCAFile = share.ca().toStdString();
    // The name is lowered, runs of other characters become one hyphen, and the key follows: Mr.
    // Smith's Tools with key 4 gives mr-smith-s-tools-4. The key keeps equal names from
    // overwriting each other.
    const std::pair<const char*, QSize> logos[] = {{"mr-smith-s-tools-4-logo.jpg", {30, 30}},
                                                   {"mr-jones-s-garden-6-logo.jpg", {20, 10}}};
    for (const auto& [name, size] : logos) {
        // Read from the server's root, without the dav part the upload went through, as a
        // visitor's browser would ask for it.
        const std::string logo = http.httpGet(share.base().toStdString() + "content/brand_images/" + name);
        EXPECT_EQ(http.cResultCode, "200") << name;
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(logo)).size(), size) << name;
    }
    // A family member's picture goes to the SKU folder and stays there.
    auto member = table<bkwProductCursorAdapter>(31);
    bcProductSKU sku;
    sync->oLocal = member.get();
    sync->oWeb = &sku;
    EXPECT_TRUE(sync->sync());
    EXPECT_FALSE(member->getValue(QStringLiteral("photoChanged")).toBool());
    // Runs the clean-up first, so the check below shows that the SKU folder is left alone. The
    // file name comes from the SKU: BT-9 becomes bt-9-sku.jpg.
    sync.release();
    EXPECT_GT(share.files().value("content/sku_images/bt-9-sku.jpg", 0), 0);
}

TEST_F(WebDavUpload, TheTemplateBackupZipsTheShareTemplateTree)
{
    Answers answers;
    // A fixed day makes the archive's name predictable: 7 March 2024 gives 20240307.
    bcTemplateBackup::setToday([] { return QDate(2024, 3, 7); });
    struct Reset {
        // Puts the real date back even when a fatal check leaves the test early.
        ~Reset() { bcTemplateBackup::setToday(nullptr); }
    } reset;
    {
        // The share has no template folder yet, which has to be reported as such and not as an
        // empty archive.
        Engine<bcTemplateBackup> backup;
        EXPECT_FALSE(backup->backup());
        EXPECT_EQ(host.messages.value(0), QStringLiteral("No template folder present to backup."));
    }
    // Two entries must stay out of the archive: the empty folder, and the picture outside
    // template. The file name with a space has to come through the web address unchanged.
    share.control("seed", {{"template/layout/default.html", "<html>"},
                           {"template/Styles/a b.css", "body{}"},
                           {"template/empty/", ""},
                           {"product_images/x.jpg", "x"}});
    const QString zipPath = global + QStringLiteral("/backup/bcTemplateBackup_20240307.zip");
    // The second round writes to the same name on the same day and must again end with a complete
    // archive; the count below the loop shows that no second file appears.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        host.messages.clear();
        Engine<bcTemplateBackup> backup;
        ASSERT_TRUE(backup->backup());
        EXPECT_EQ(host.messages, QStringList{QStringLiteral("Backup complete.")});
        EXPECT_EQ(backup->archivePath(), zipPath);
        EXPECT_TRUE(answers.waits.contains(QStringLiteral("Backing up template...")));
        int error = 0;
        zip_t* z = zip_open(zipPath.toUtf8().constData(), ZIP_RDONLY, &error);
        ASSERT_NE(z, nullptr);
        QStringList names;
        // Entry names are relative to the template folder, so template/layout/default.html is
        // stored as layout/default.html.
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, i, 0));
        zip_close(z);
        // Sorted because the order in the archive isn't part of the check. Capitals come first,
        // hence Styles before layout.
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("Styles/a b.css"), QStringLiteral("layout/default.html")}));
    }
    EXPECT_EQ(QDir(global + QStringLiteral("/backup")).entryList(QDir::Files).size(), 1);

    // A refused login has its own message, so it can't be mistaken for a share without templates.
    host.setWebAppSetting(QStringLiteral("cPassword"), QStringLiteral("wrong"));
    host.messages.clear();
    Engine<bcTemplateBackup> refused;
    EXPECT_FALSE(refused->backup());
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Unable to connect to BigCommerce WebDAV.")});
}
