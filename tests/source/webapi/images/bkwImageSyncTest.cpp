// The image preparation engine: resizing, the names of the resized files,
// the shared sources of family members, the photo rows and the dispatch.

#include "ImageSyncTestSupport.h"

#include "bcCategory.h"
#include "bcImageSyncWebDAV.h"
#include "bcProduct.h"
#include "bcProductSKU.h"
#include "bcStoreResources.h"
#include "bkwFamilyCursorAdapter.h"
#include "bkwImageSync.h"

using namespace imagetest;
using bk::Value;

namespace {

// Runs the image engine on catalogue rows and generated source pictures. A test inserts rows,
// points the engine's oLocal at a cursor on one of them, calls a sync method, and then reads the
// names and flags on the row and the files in the resized folder. The fixture adds helpers that
// insert rows and find a photo by its ordinal. The settings, the engine and the folder carry state
// from one call to the next, so tests with several cases set or clear what they depend on.
class ImageSync : public ImageCatalog {
public:
    // The row starts with photoChanged false and no photo name. A true flag or a name seen later
    // therefore comes from the engine.
    void category(int64_t pk, const char* name, const QString& source)
    {
        insertRow("category2", {"pk", "name", "photoSource", "photoChanged", "webFKTree"},
                  {Value(pk), Value(name), Value(source.toStdString()), Value(false), Value(1)});
    }
    void brand(int64_t pk, const char* name, const QString& source)
    {
        insertRow("OEM", {"pk", "name", "logoSource", "logoChanged"},
                  {Value(pk), Value(name), Value(source.toStdString()), Value(false)});
    }
    void product(int64_t pk, const char* name, const char* upc, const char* sku, const QString& source = {})
    {
        insertRow("product", {"pk", "name", "upc", "sku", "photoImageSource", "photoChanged"},
                  {Value(pk), Value(name), Value(upc), Value(sku), Value(source.toStdString()), Value(false)});
    }
    // Unlike the other helpers, this one starts the row as changed, so a test can see the flag
    // being cleared. The parent text must match the one photos() filters by.
    void photo(int64_t pk, int64_t owner, int ordinal, const QString& source, bool zoom = false)
    {
        insertRow("photo", {"pk", "parent", "fk", "ordinal", "imageSource", "changed", "zoom"},
                  {Value(pk), Value("PRODUCT"), Value(owner), Value(ordinal), Value(source.toStdString()), Value(true),
                   Value(zoom)});
    }
    // The photo table of a product, on the row of that ordinal.
    catalogtest::Owned<bkwPhotoCursorAdapter> photos(int64_t owner, int ordinal)
    {
        auto p = make<bkwPhotoCursorAdapter>();
        // Parent and owner key are set before query(), since together they pick the rows to load.
        p->setCParent(QStringLiteral("PRODUCT"));
        p->setNFK(owner);
        EXPECT_GE(p->query(), 1);
        // Leaves the cursor on the first row with that ordinal. If none matches, the loop runs to
        // the end and the cursor is returned there without a failure of its own.
        for (p->goTop(); !p->eof(); p->skip(1))
            if (p->getValue(QStringLiteral("ordinal")).toInt() == ordinal) break;
        return p;
    }
};

} // namespace

TEST_F(ImageSync, PicturesFitTheirBoxKeepTheirRatioAndAreNeverEnlarged)
{
    // A worked case: 800 x 400 is halved to 400 x 200, because the longer side decides the scale.
    // With the standard ratio the canvas is a square on the longer side of the resized picture,
    // not the whole box, so 100 x 50 becomes 100 x 100.
    struct Case {
        const char* file;
        int w, h;
        bool standard;
        QSize expected;
    };
    // Category pictures fit 400 x 400 unless the settings say otherwise.
    const Case cases[] = {
        {"wide.jpg", 800, 400, false, {400, 200}},
        {"tall.png", 300, 600, false, {200, 400}},
        {"square.webp", 1000, 1000, false, {400, 400}},
        {"small.jpg", 100, 50, false, {100, 50}},      // never enlarged
        {"wide2.jpg", 800, 400, true, {400, 400}},     // on a square background
        {"small2.png", 100, 50, true, {100, 100}},
    };
    int64_t pk = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Set in every round, and before the engine is made, so no case inherits the setting of
        // the one before.
        oApp->set("lStandardizeImageRatios", Value(c.standard));
        category(pk, c.file, picture(QString::fromLatin1(c.file), c.w, c.h));
        Engine<bkwImageSync> sync;
        // Opens the row just inserted; the increment afterwards gives the next case a key of its
        // own.
        auto cat = table<bkwCategory2CursorAdapter>(pk++);
        sync->oLocal = cat.get();
        EXPECT_TRUE(sync->syncCategory());
        const QString made = text(*cat, "photo");
        // Stops the test here if no file was made, since the checks below load the picture by this
        // name.
        ASSERT_TRUE(isResized(made)) << made.toStdString();
        // Holds for the png and webp sources too: the resized file is a JPEG whatever the source
        // was.
        EXPECT_TRUE(made.endsWith(QLatin1String(".jpg")));
        const QImage out(resized + made);
        EXPECT_EQ(out.size(), c.expected);
        EXPECT_TRUE(cat->getValue(QStringLiteral("photoChanged")).toBool());
        // The source is blue and the background red. An 800 x 400 picture fills 400 x 200 of the
        // square, leaving 100 rows above and below, so (0, 0) is background and (200, 200) is
        // picture. The loose limits allow for JPEG loss.
        if (c.standard) {
            // The picture sits in the middle; the rest is the background colour.
            const QColor corner = out.pixelColor(0, 0), middle = out.pixelColor(out.width() / 2, out.height() / 2);
            EXPECT_GT(corner.red(), 200);
            EXPECT_LT(corner.blue(), 60);
            EXPECT_GT(middle.blue(), 200);
            EXPECT_LT(middle.red(), 60);
        }
    }
}

// A name is put in lower case and each run of other characters becomes one hyphen, so "Mr.
// Smith's" gives mr-smith-s. The record's key follows, which keeps the two categories called Boots
// apart.
TEST_F(ImageSync, ResizedFilesAreNamedAfterTheirRecord)
{
    const QString src = picture("a.jpg", 40, 40);
    category(12, "Garden", src);
    category(13, "Mr. Smith's Tools", src);
    category(14, "Boots", src);  // Men:Boots
    category(15, "Boots", src);  // Women:Boots
    brand(16, "Mr. Smith's Tools", src);
    brand(17, "Mr. Jones's Garden", src);
    struct Case {
        int64_t pk;
        bool isBrand;
        const char* name;
    };
    const Case cases[] = {
        {12, false, "garden-12-catphoto.jpg"},
        {13, false, "mr-smith-s-tools-13-catphoto.jpg"},
        {14, false, "boots-14-catphoto.jpg"},
        {15, false, "boots-15-catphoto.jpg"},
        {16, true, "mr-smith-s-tools-16-logo.jpg"},
        {17, true, "mr-jones-s-garden-17-logo.jpg"},
    };
    Engine<bkwImageSync> sync;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.isBrand) {
            auto t = table<bkwOEMCursorAdapter>(c.pk);
            sync->oLocal = t.get();
            EXPECT_TRUE(sync->syncOEM());
            EXPECT_EQ(text(*t, "logoName"), QString::fromLatin1(c.name));
        } else {
            auto t = table<bkwCategory2CursorAdapter>(c.pk);
            sync->oLocal = t.get();
            EXPECT_TRUE(sync->syncCategory());
            EXPECT_EQ(text(*t, "photo"), QString::fromLatin1(c.name));
        }
    }
    // Six records with one source still give six files: categories and brands do not share a
    // resized picture.
    EXPECT_EQ(resizedFiles().size(), 6) << resizedFiles().join(' ').toStdString();

    // Products keep the base name of their name, UPC and SKU.
    product(7, "Blue Widget 2.0", "", "BW-20");
    product(123, "", "", "");
    product(8, "Blue Widget", "0123", "BW-1");
    Engine<bkwImageSync> names;
    const std::pair<int64_t, const char*> products[] = {
        {7, "Blue-Widget-2-0-BW-20"}, {123, "-bkp123-"}, {8, "Blue-Widget-0123"}};
    for (const auto& [pk, expected] : products) {
        auto t = table<bkwProductCursorAdapter>(pk);
        names->oLocal = t.get();
        EXPECT_EQ(names->getProductImageName(), QString::fromLatin1(expected));
    }
}

TEST_F(ImageSync, MembersSharingASourceResizeItOnce)
{
    const QString src = picture("boot.jpg", 2000, 1000);
    product(31, "Boot 8", "", "BT.8", src);
    product(32, "Boot 9", "", "BT-9", src);
    // Both members must go through this one engine, because the source resized last is remembered
    // on it.
    Engine<bkwImageSync> sync;
    auto first = table<bkwProductCursorAdapter>(31);
    sync->oLocal = first.get();
    EXPECT_TRUE(sync->syncSKU());
    // The full stop of a SKU ends the stem, as the image service reads names.
    EXPECT_EQ(text(*first, "photoImageName"), QStringLiteral("bt-sku.jpg"));
    // The limit here is 1280, so 2000 x 1000 is scaled by 0.64.
    EXPECT_EQ(sizeOf(QStringLiteral("bt-sku.jpg")), QSize(1280, 640));
    EXPECT_EQ(sync->cLastSKUImageSource, src);

    auto second = table<bkwProductCursorAdapter>(32);
    sync->oLocal = second.get();
    EXPECT_FALSE(sync->syncSKU()) << "the first member made the file for both";
    EXPECT_EQ(resizedFiles(), QStringList{QStringLiteral("bt-sku.jpg")});

    // A remote picture stays while its source is there and nothing changed;
    // it goes with its source.
    insertRow("product", {"pk", "sku", "photoImageSource", "photoImageName", "photoChanged"},
              {Value(int64_t(33)), Value("R1"), Value(src.toStdString()),
               Value("https://cdn.example.test/r1.jpg"), Value(false)});
    // A new engine remembers no source, so it is set by hand below. Row 33 then looks like a later
    // member whose source has already been handled.
    Engine<bkwImageSync> other;
    auto remote = table<bkwProductCursorAdapter>(33);
    other->oLocal = remote.get();
    other->cLastSKUImageSource = src;
    EXPECT_FALSE(other->syncSKU());
    EXPECT_EQ(text(*remote, "photoImageName"), QStringLiteral("https://cdn.example.test/r1.jpg"));
    // Only the source file changes between the two calls; engine, cursor and row stay the same.
    QFile::remove(sources + src);
    // False does not mean the row was left alone: this call empties both the name and the source.
    EXPECT_FALSE(other->syncSKU());
    EXPECT_EQ(text(*remote, "photoImageName"), QString());
    EXPECT_EQ(text(*remote, "photoImageSource"), QString());
    EXPECT_FALSE(remote->getValue(QStringLiteral("photoChanged")).toBool());
}

TEST_F(ImageSync, PhotoRowsTakeTheSizesOfTheMultiImageSetting)
{
    product(7, "Blue Widget 2.0", "", "BW-20");
    const QString src = picture("p2.jpg", 2000, 1000);
    photo(41, 7, 1, picture("p1.jpg", 50, 50));
    // The zoom flag is set for all three cases, yet a separate zoom file is expected only with
    // multi-image off. Photo 41 is there so that the right row has to be found by its ordinal.
    photo(42, 7, 2, src, true);
    auto owner = table<bkwProductCursorAdapter>(7);
    struct Case {
        const char* what;
        bool multi;
        bool upload;
        // The comparison depends on order: the full stop sorts before the underscore, so the plain
        // file comes before its _zoom partner.
        QStringList files;  // resized, in name order
        const char* name;
        QSize size;
    };
    const Case cases[] = {
        {"upload class, multi-image on", true, true, {"blue-widget-2-0-bw-20-image2.jpg"},
         "blue-widget-2-0-bw-20-image2.jpg", {1280, 640}},
        {"base class, multi-image on", true, false, {"blue-widget-2-0-bw-20-alt2.jpg"},
         "blue-widget-2-0-bw-20-alt2.jpg", {1280, 640}},
        {"base class, zoom photo, multi-image off", false, false,
         {"blue-widget-2-0-bw-20-alt2.jpg", "blue-widget-2-0-bw-20-alt2_zoom.jpg"}, "blue-widget-2-0-bw-20-alt2.jpg",
         {400, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is compared as a whole below, so files from the previous case would make this
        // one fail.
        for (const QString& f : resizedFiles()) QFile::remove(resized + f);
        oWebApp->set("lUseMultiImage", Value(c.multi));
        auto rows = photos(7, 2);
        bool answer = false;
        if (c.upload) {
            Engine<bcImageSyncWebDAV> sync;
            sync->oLocal = owner.get();
            // oLocal holds the owning product, which gives the file its base name, while the photo
            // row to update is passed as the argument.
            answer = sync->syncAlt(rows.get());
        } else {
            Engine<bkwImageSync> sync;
            sync->oLocal = owner.get();
            answer = sync->syncAlt(rows.get());
        }
        EXPECT_TRUE(answer);
        EXPECT_EQ(resizedFiles(), c.files);
        EXPECT_EQ(text(*rows, "imageName"), QString::fromLatin1(c.name));
        EXPECT_EQ(sizeOf(QString::fromLatin1(c.name)), c.size);
    }
    // Relies on the multi-image-off case being last, as its files are still in the folder. After a
    // failure the zoom file may not exist, so the check is skipped.
    if (!HasFailure()) {
        // The zoom file is the large one.
        EXPECT_EQ(sizeOf(QStringLiteral("blue-widget-2-0-bw-20-alt2_zoom.jpg")), QSize(1280, 640));
    }
}

TEST_F(ImageSync, AMissingSourceEmptiesTheNamesAndClearsTheFlag)
{
    // Inserted directly because category() sets neither a photo name nor a true flag, and both
    // must be there to be seen emptied and cleared.
    insertRow("category2", {"pk", "name", "photoSource", "photo", "photoChanged", "webFKTree"},
              {Value(int64_t(5)), Value("Garden"), Value("gone.jpg"), Value("garden-5-catphoto.jpg"), Value(true),
               Value(1)});
    product(7, "Blue Widget", "", "BW");
    photo(41, 7, 1, QStringLiteral("gone.jpg"));
    Engine<bkwImageSync> sync;
    auto cat = table<bkwCategory2CursorAdapter>(5);
    sync->oLocal = cat.get();
    // The two methods answer differently for a missing source: syncCategory() returns true after
    // emptying the row, syncAlt() below returns false.
    EXPECT_TRUE(sync->syncCategory());
    EXPECT_EQ(text(*cat, "photoSource"), QString());
    EXPECT_EQ(text(*cat, "photo"), QString());
    EXPECT_FALSE(cat->getValue(QStringLiteral("photoChanged")).toBool());

    auto owner = table<bkwProductCursorAdapter>(7);
    sync->oLocal = owner.get();
    auto rows = photos(7, 1);
    EXPECT_FALSE(sync->syncAlt(rows.get()));
    EXPECT_FALSE(rows->getValue(QStringLiteral("changed")).toBool());
    EXPECT_EQ(text(*rows, "imageSource"), QString());
    EXPECT_TRUE(resizedFiles().isEmpty());
}

TEST_F(ImageSync, SyncChoosesItsBranchByTheWebClass)
{
    insertRow("SUBCATEGORY", {"pk", "name", "imageSource", "imageChanged"},
              {Value(int64_t(3)), Value("Rakes"), Value(picture("r.jpg", 20, 20).toStdString()), Value(false)});
    auto sub = table<bkwSubcategoryCursorAdapter>(3);
    bcSubcategory web;
    {
        Engine<bkwImageSync> sync;
        sync->oLocal = sub.get();
        sync->oWeb = &web;
        // Without a connection sync() stops before preparing anything, so the folder must still be
        // empty.
        EXPECT_FALSE(sync->sync()) << "not connected";
        EXPECT_TRUE(resizedFiles().isEmpty());
        ASSERT_TRUE(sync->connect());
        EXPECT_TRUE(sync->sync());
        EXPECT_EQ(text(*sub, "imageName"), QStringLiteral("rakes-3-thumb.jpg")) << "the subcategory branch";
        // A plain QObject matches no branch, so sync() answers false even when connected.
        QObject unknown;
        sync->oWeb = &unknown;
        EXPECT_FALSE(sync->sync());
    }
    // The upload class sends no subcategory pictures and prepares none.
    for (const QString& f : resizedFiles()) QFile::remove(resized + f);
    // Puts the row back as it was before the first engine. Otherwise the name left by that engine
    // would hide whether the upload class writes one.
    sub->replace(QStringLiteral("imageName"), Value(""));
    sub->replace(QStringLiteral("imageChanged"), Value(false));
    Engine<bcImageSyncWebDAV> upload;
    // Lets sync() run without connect(), so the result below comes from the branch and not from
    // the connection check.
    upload->lIgnoreConnected = true;
    upload->oLocal = sub.get();
    upload->oWeb = &web;
    // Having nothing to prepare counts as success: the answer is true while row and folder stay as
    // they were.
    EXPECT_TRUE(upload->sync());
    EXPECT_TRUE(resizedFiles().isEmpty());
    EXPECT_EQ(text(*sub, "imageName"), QString());
    EXPECT_FALSE(sub->getValue(QStringLiteral("imageChanged")).toBool());
}

TEST_F(ImageSync, ThePhotoTableFollowsTheLocalParent)
{
    Engine<bkwImageSync> sync;
    auto products = make<bkwProductCursorAdapter>();
    sync->oLocal = products.get();
    QObject* photo = sync->getObjectRef(QStringLiteral("photo"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->property("cParent").toString().trimmed(), QStringLiteral("PRODUCT"));
    auto families = make<bkwFamilyCursorAdapter>();
    // The same engine is asked again after the swap, so the parent has to be worked out anew and
    // not kept from the first request.
    sync->oLocal = families.get();
    EXPECT_EQ(sync->getObjectRef(QStringLiteral("photo"))->property("cParent").toString().trimmed(),
              QStringLiteral("FAMILY"));
}

TEST_F(ImageSync, TheFactoryKeysMakeTheEngines)
{
    // Two keys lead to the same base class, and bcImageSync gives the upload class. The template
    // backup is in the list because it must also be a bkwImageSync, which the cast below checks.
    const std::pair<const char*, const char*> keys[] = {{"imageSync", "bkwImageSync"},
                                                        {"bkwImageSync", "bkwImageSync"},
                                                        {"bcImageSync", "bcImageSyncWebDAV"},
                                                        {"bcTemplateBackup", "bcTemplateBackup"}};
    for (const auto& [key, cls] : keys) {
        QObject* made = bkObjectFactory::instance().make(QString::fromLatin1(key));
        ASSERT_NE(made, nullptr) << key;
        // Compares the exact class, which the cast cannot do, as it also accepts derived classes.
        EXPECT_STREQ(made->metaObject()->className(), cls);
        auto* engine = qobject_cast<bkwImageSync*>(made);
        ASSERT_NE(engine, nullptr) << key;
        EXPECT_EQ(engine->cSizedFolder, resized) << "initialised as made";
        // The object comes from the factory as a bare pointer, so each round releases its own.
        bk::MemberKit::release(made);
    }
}

TEST_F(ImageSync, TheResizedFolderIsMadeWhenItIsMissing)
{
    const QString src = picture("a.jpg", 40, 40);
    category(12, "Garden", src);
    // Removed before the engine exists, so the folder can come back either when the engine is set
    // up or when it writes the picture.
    ASSERT_TRUE(QDir(resized).removeRecursively());
    Engine<bkwImageSync> sync;
    auto t = table<bkwCategory2CursorAdapter>(12);
    sync->oLocal = t.get();
    EXPECT_TRUE(sync->syncCategory());
    EXPECT_TRUE(isResized(text(*t, "photo"))) << text(*t, "photo").toStdString();
}
