// The image table on the native back end: ordinals, thumbnails, change
// flags, files, and the product's delete cascade that reaches them.

#include "ProductCases.h"

#include "../base/NativeCatalog.h"
#include "bkObjectFactory.h"
#include "bkwCustomFieldCursorAdapter.h"
#include "getProductImageName.h"
#include "SqliteDatabase.h"

#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace productstest;
namespace fs = std::filesystem;

namespace {

using Photos = Owned<bkwPhotoCursorAdapter>;

// Covers the image table, and with it the custom fields and the product delete that reach its rows
// and files. The fixture makes two real image folders in its own directory, points the
// application's settings at them, and plants images under product 7. Tests then open an adapter
// for that owner, act on it, and compare the cursor, the stored rows and the files on disk.
// Settings live in the shared application object and rows stay between the cases of one test, so
// loops over cases clear the tables and set the options before they open an adapter.
class ImageTable : public catalogtest::CatalogBase {
public:
    void SetUp() override
    {
        catalogtest::CatalogBase::SetUp();
        // The slash at the end matters, since tests build file paths by adding a bare file name to
        // these strings.
        sources = dir.file("Source Images") + "/";
        resized = dir.file("Resized Images") + "/";
        fs::create_directories(sources);
        fs::create_directories(resized);
        oApp->set("cSourceImagesFolder", bk::Value(sources));
        oApp->set("cResizedImagesFolder", bk::Value(resized));
        oApp->set("lAllowThumbnailSelect", bk::Value(false));
    }
    // Images of product 7 with these ordinals (pk 21, 22, ...), unflagged and unchanged.
    std::vector<int64_t> plantImages(const std::vector<int>& ordinals, const std::vector<bool>& thumbs = {})
    {
        plant(*this, {{7, "OWN", {}}});
        std::vector<int64_t> pks;
        for (std::size_t i = 0; i < ordinals.size(); ++i) {
            const int64_t pk = 21 + int64_t(i);
            // Images past the end of thumbs are stored unflagged, so {true} with three ordinals
            // flags only pk 21. The changed column is written as false, so a true found later
            // comes from the code under test.
            insertRow("photo", {"pk", "parent", "fk", "ordinal", "useAsThumbnail", "changed"},
                      {bk::Value(pk), bk::Value("PRODUCT"), bk::Value(7), bk::Value(ordinals[i]),
                       bk::Value(i < thumbs.size() && thumbs[i]), bk::Value(false)});
            pks.push_back(pk);
        }
        return pks;
    }
    Photos owner7()
    {
        auto p = make<bkwPhotoCursorAdapter>();
        // The kind is given in lower case with spaces around it although the rows hold PRODUCT, so
        // each test that uses this helper also relies on the adapter tidying the value.
        p->setCParent(QStringLiteral(" product "));
        p->setNFK(7);
        // A negative count means the read failed; zero is a valid answer for an owner without
        // images.
        EXPECT_GE(p->query(), 0) << p->cErrorText().toStdString();
        return p;
    }
    // Reads the table and not the adapter's cursor, so it shows what was really written. The
    // values come sorted, which proves that the numbering has no gaps or repeats but not which
    // image holds which number.
    std::vector<int64_t> storedOrdinals()
    {
        std::vector<int64_t> out;
        bk::CursorPtr c = store().select("select ordinal from photo where fk = 7 order by ordinal");
        for (bk::RecNo r = 1; r <= c->reccount(); ++r) out.push_back(c->value(r, 0).toInt());
        return out;
    }
    // Only the file's existence matters to the tests. The temporary stream closes at the end of
    // the statement, so the file is complete before the next step looks at it.
    static void touch(const std::string& path) { std::ofstream(path) << "x"; }

    std::string sources, resized;
};

// The end of the cursor is tested first, so a pointer past the last row counts as not being on the
// image.
bool onRow(bkwPhotoCursorAdapter& p, int64_t pk) { return !p.eof() && p.getValue(QStringLiteral("pk")).toInt() == pk; }

// Reads one image's flag from the cursor without disturbing the caller: it notes the record
// number, seeks the key, reads, and goes back. The callers pass planted keys; the result of the
// seek is not checked.
bool flag(bkwPhotoCursorAdapter& p, int64_t pk, const char* field)
{
    const int64_t back = p.recno();
    p.seek(bk::Value(pk), QStringLiteral("pk"));
    const bool on = p.getValue(QString::fromLatin1(field)).toBool();
    p.goto_(bk::Value(back));
    return on;
}

} // namespace

TEST_F(ImageTable, OrdinalsThumbnailsAndChangeFlags)
{
    struct Case {
        const char* name;
        std::vector<int> ordinals;
        std::vector<bool> thumbs;
        bool allowChoice;
        // Acts on the owner's cursor; answers nothing, checks itself.
        std::function<void(ImageTable&, bkwPhotoCursorAdapter&, const std::vector<int64_t>&)> run;
    };
    const Case cases[] = {
        {"the first image", {}, {}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>&) {
             // new_ alone fills in the owner and the place from the adapter's scope; nothing is
             // set by hand before the save.
             p.new_();
             EXPECT_EQ(p.getValue(QStringLiteral("ordinal")).toInt(), 1);
             EXPECT_EQ(p.getValue(QStringLiteral("fk")).toInt(), 7);
             EXPECT_EQ(bk::rtrim(p.getValue(QStringLiteral("parent")).toString()), "PRODUCT");
             ASSERT_TRUE(p.save());
             // With the users' choice off, the image in first place is the thumbnail, so a single
             // image gets the flag at its save.
             EXPECT_TRUE(t.stored("select useAsThumbnail from photo").toBool());
             EXPECT_TRUE(t.stored("select changed from photo").toBool());
         }},
        {"a gap at the first place is filled", {2, 3}, {}, false,
         [](ImageTable&, bkwPhotoCursorAdapter& p, const std::vector<int64_t>&) {
             // With 2 and 3 taken the new image gets 1, not 4. As it is then the first image, it
             // has the thumbnail flag even before any save.
             p.new_();
             EXPECT_EQ(p.getValue(QStringLiteral("ordinal")).toInt(), 1);
             EXPECT_TRUE(p.getValue(QStringLiteral("useAsThumbnail")).toBool());
         }},
        {"delete the first of three", {1, 2, 3}, {true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             p.goTop();
             ASSERT_TRUE(p.delete_());
             // Ordinals 2 and 3 close up to 1 and 2 in the table as part of the delete, without a
             // separate call.
             EXPECT_EQ(t.storedOrdinals(), (std::vector<int64_t>{1, 2}));
             EXPECT_TRUE(onRow(p, pk[1])) << "on the image that followed";
         }},
        {"delete the last", {1, 2, 3}, {true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>&) {
             p.goBottom();
             ASSERT_TRUE(p.delete_());
             EXPECT_EQ(t.storedOrdinals(), (std::vector<int64_t>{1, 2}));
             // No image follows the last one, so the pointer ends past the rows. The loop in the
             // next case depends on this to stop.
             EXPECT_TRUE(p.eof());
         }},
        {"repeated deletes from the top empty the owner", {1, 2, 3}, {true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>&) {
             p.goTop();
             int n = 0;
             // The bound of 5 is more than the three images need; it ends the loop if the pointer
             // should never reach the end.
             while (!p.eof() && n < 5) {
                 ASSERT_TRUE(p.delete_());
                 ++n;
             }
             EXPECT_EQ(n, 3);
             EXPECT_TRUE(t.storedOrdinals().empty());
         }},
        {"UP on the last image", {1, 2, 3}, {true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>&) {
             p.goBottom();
             // UP moves an image towards the higher ordinals, so the last one has nowhere to go
             // and the call answers false without renumbering.
             EXPECT_FALSE(p.reorder(QStringLiteral("UP")));
             EXPECT_EQ(t.storedOrdinals(), (std::vector<int64_t>{1, 2, 3}));
         }},
        {"up on the first swaps it with the second", {1, 2, 3}, {true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             p.goTop();
             // The direction is accepted in lower case and with spaces around it. Image 21 goes
             // from 1 to 2 and image 22 from 2 to 1.
             EXPECT_TRUE(p.reorder(QStringLiteral(" up ")));
             EXPECT_EQ(t.stored("select ordinal from photo where pk = " + std::to_string(pk[0])).toInt(), 2);
             EXPECT_EQ(t.stored("select ordinal from photo where pk = " + std::to_string(pk[1])).toInt(), 1);
             EXPECT_TRUE(flag(p, pk[1], "useAsThumbnail")) << "the new first carries the thumbnail";
             EXPECT_FALSE(flag(p, pk[0], "useAsThumbnail"));
         }},
        {"with the users' choice the first flagged keeps it", {1, 2, 3}, {false, true, true}, true,
         [](ImageTable&, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             // Images 22 and 23 are both flagged, and only the first of them may keep it. Image 23
             // loses its flag and is marked changed, while image 21 had nothing to lose and stays
             // unmarked.
             p.setOrdinals();
             EXPECT_FALSE(flag(p, pk[0], "useAsThumbnail"));
             EXPECT_TRUE(flag(p, pk[1], "useAsThumbnail"));
             EXPECT_FALSE(flag(p, pk[2], "useAsThumbnail"));
             EXPECT_TRUE(flag(p, pk[2], "changed"));
             EXPECT_FALSE(flag(p, pk[0], "changed"));
         }},
        {"with the users' choice and none flagged none gets it", {1, 2}, {}, true,
         [](ImageTable&, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             // Where users choose, a missing choice is respected: the first image is not flagged
             // in their place.
             p.setOrdinals();
             EXPECT_FALSE(flag(p, pk[0], "useAsThumbnail"));
             EXPECT_FALSE(flag(p, pk[1], "useAsThumbnail"));
         }},
        {"saving one image marks the owner's images changed", {1, 2, 3}, {true}, true,
         [](ImageTable&, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             p.seek(bk::Value(pk[1]), QStringLiteral("pk"));
             p.replace(QStringLiteral("description"), bk::Value("alt"));
             ASSERT_TRUE(p.save());
             // Only image 22 was edited, yet 21 and 23 must be marked too, so the cursor's other
             // rows have to follow the save.
             for (int64_t k : pk) EXPECT_TRUE(flag(p, k, "changed")) << k;
         }},
        {"ordinal 0 sorts last under the sku tag", {0, 1, 2}, {}, false,
         [](ImageTable&, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             p.setOrder(QStringLiteral("sku"));
             p.goBottom();
             // Image 21 has ordinal 0 and would come first by plain number. Under this order it
             // stands at the bottom, behind 1 and 2.
             EXPECT_TRUE(onRow(p, pk[0]));
         }},
        {"without the choice a flag on the second image goes at its save", {1, 2}, {true, true}, false,
         [](ImageTable& t, bkwPhotoCursorAdapter& p, const std::vector<int64_t>& pk) {
             p.seek(bk::Value(pk[1]), QStringLiteral("pk"));
             // The choice is off here, so only the first image may carry the flag, and saving the
             // second one is enough to clear it.
             ASSERT_TRUE(p.save());
             EXPECT_FALSE(t.stored("select useAsThumbnail from photo where pk = " + std::to_string(pk[1])).toBool());
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case plants product 7 and the keys from 21 again, so the rows of the case before
        // have to go first.
        store().exec("delete from photo");
        store().exec("delete from product");
        // Set before the adapter is opened, so the whole case runs under one rule.
        oApp->set("lAllowThumbnailSelect", bk::Value(k.allowChoice));
        const std::vector<int64_t> pks = plantImages(k.ordinals, k.thumbs);
        auto p = owner7();
        // An ASSERT inside a case leaves only that lambda, so the remaining cases still run.
        k.run(*this, *p, pks);
    }
}

TEST_F(ImageTable, EachKindOfOwnerIsCheckedWhenTheKindChanges)
{
    plantImages({1, 2});
    // The family has the same key 7 as the product. Two rows for one kind and one for the other
    // show that the kind, and not just the key, selects the images.
    insertRow("photo", {"pk", "parent", "fk", "ordinal"}, {bk::Value(40), bk::Value("FAMILY"), bk::Value(7), bk::Value(1)});
    auto p = make<bkwPhotoCursorAdapter>();
    p->setNFK(7);
    // A refused kind is followed by a valid one twice in the sequence, so a refusal must not spoil
    // the object for later reads, and product read a second time must still find its two rows.
    struct Step {
        const char* kind;
        int rows; // -1: refused
    };
    // One object, the kind switched between reads, back and forth.
    for (const Step& k : {Step{"product", 2}, Step{"family", 1}, Step{"nosuchtable", -1}, Step{"product", 2},
                          Step{"category2", -1}, Step{"family", 1}}) {
        SCOPED_TRACE(k.kind);
        p->setCParent(QString::fromLatin1(k.kind));
        if (k.rows >= 0) {
            EXPECT_EQ(p->query(), k.rows);
            continue;
        }
        try {
            // The refusal comes as an exception, not as a negative count, and its text is checked
            // so that some other error does not pass for it.
            p->query();
            ADD_FAILURE() << "an owner without a SKU was read";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("No owner table"), std::string::npos) << e.what();
        }
    }
}

// An owner's images read again and again as rows come and go, written by
// another program or on the table's own connection, and as the table's
// columns change: each read finds the owner's rows and answers with the
// columns the table has, also for an owner above every key.
TEST_F(ImageTable, AnOwnersImagesAreFoundWhateverWasWrittenBeforeTheRead)
{
    auto p = make<bkwPhotoCursorAdapter>();
    p->setCParent(QStringLiteral("product"));
    // Writes through this reference use the adapter's own connection, while insertRow plays the
    // other program. The steps use both ways because either kind of write may make something
    // remembered from an earlier read out of date.
    bk::SqliteDatabase& own = p->connection();
    // Asks the table afresh at each call, since one step adds a column. The condition where 0
    // returns no rows but still gives the full field list of the join.
    const auto columns = [&] {
        return store()
            .select("select photo.*, product.sku from photo left join product on photo.fk = product.pk where 0")
            ->schema()
            .fieldList();
    };
    const auto image = [](int64_t fk) {
        return std::vector<bk::Value>{bk::Value("PRODUCT"), bk::Value(fk), bk::Value(1)};
    };
    const std::string row = "insert into photo (parent, fk, ordinal) values (?1, ?2, ?3)";
    struct Step {
        const char* what;
        std::function<void()> before;
        int64_t owner;
        int rows;
    };
    // The steps build on each other and nothing is cleared between them. Owner 51 shows why: it is
    // read as empty while 50 is the highest key, then a row is added under it, and the next read
    // must find that row and not repeat the empty answer.
    const Step steps[] = {
        {"an empty table", [] {}, 5, 0},
        {"an empty table read again", [] {}, 6, 0},
        {"a row under the owner from another program", [&] { insertRow("photo", {"parent", "fk", "ordinal"}, image(6)); }, 6, 1},
        {"a row under a higher key on the table's connection", [&] { own.exec(row, image(50)); }, 9, 0},
        {"an owner above every key", [] {}, 51, 0},
        {"a row under that owner on the table's connection", [&] { own.exec(row, image(51)); }, 51, 1},
        {"an owner above every key once more", [] {}, 52, 0},
        {"a column added to the table", [&] { own.execScript("ALTER TABLE photo ADD COLUMN extra TEXT"); }, 60, 0},
        {"a key of text among the keys",
         [&] {
             insertRow("photo", {"parent", "fk", "ordinal"}, {bk::Value("PRODUCT"), bk::Value("x"), bk::Value(1)});
             own.exec(row, image(70));
         },
         70, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The write comes before the new key and the read, so each query faces a table that has
        // changed since the last one.
        s.before();
        p->setNFK(s.owner);
        EXPECT_EQ(p->query(), s.rows) << p->cErrorText().toStdString();
        ASSERT_TRUE(p->cursor());
        // Checked for empty reads too: an owner without images must still answer with the table's
        // present columns, in the same order.
        EXPECT_EQ(p->cursor()->schema().fieldList(), columns());
        EXPECT_TRUE(p->eof() == (s.rows == 0));
    }
    // Makes sure that the added column really reached the list; without this, two lists that both
    // lacked it would agree above.
    EXPECT_NE(columns().find("EXTRA"), std::string::npos);
}

// A new owner's read that finds no rows answers a table in the state a
// first read gives, whatever was done to the answer before it (tags, order,
// filter, a row added and taken back), and leaves an answer that someone
// still holds as it was.
TEST_F(ImageTable, ANewOwnersEmptyReadStartsFromNothingWhateverWasDoneToTheLastOne)
{
    // One adapter lives through all steps, so whatever it keeps from one empty answer to the next
    // is put to the test.
    auto p = make<bkwPhotoCursorAdapter>();
    p->setCParent(QStringLiteral("product"));
    bk::CursorPtr held;
    struct Step {
        const char* what;
        std::function<void(bk::Cursor&)> before;
    };
    // Each entry changes the answer of the previous read; the read after it must show no trace of
    // the change. The plain step after the held one covers the return to the normal state once the
    // reader has let go.
    const Step steps[] = {
        {"nothing done to it", [](bk::Cursor&) {}},
        {"a tag of its own added", [](bk::Cursor& c) { c.addTag("extra", "pk"); }},
        {"a tag taken away", [](bk::Cursor& c) { c.deleteTag("imageName"); }},
        {"a tag put in with another key", [](bk::Cursor& c) { c.addTag("webPK", "upper(imageName)"); }},
        {"an order descending", [](bk::Cursor& c) { c.setOrder("pk", true); }},
        {"a filter", [](bk::Cursor& c) { c.setFilter("ordinal > 0"); }},
        {"held by a reader", [&](bk::Cursor& c) { held = c.shared_from_this(); }},
        {"nothing done to it once more", [](bk::Cursor&) {}},
        {"a row added and taken back",
         [](bk::Cursor& c) {
             c.append();
             c.revertAll();
         }},
    };
    std::vector<bk::TagInfo> heldTags;
    // Each step takes the next key, so the nine steps read owners 101 to 109, none of which has
    // images.
    int64_t owner = 100;
    p->setNFK(owner);
    ASSERT_EQ(p->query(), 0) << p->cErrorText().toStdString();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ASSERT_TRUE(p->cursor());
        s.before(*p->cursor());
        // The tags are noted after the step's change and before the next read, so they describe
        // the held cursor as its reader last saw it.
        if (held) heldTags = held->tags();
        p->setNFK(++owner);
        ASSERT_EQ(p->query(), 0) << p->cErrorText().toStdString();
        // A first read of the same owner by an adapter of its own.
        auto first = make<bkwPhotoCursorAdapter>();
        first->setCParent(QStringLiteral("product"));
        first->setNFK(owner);
        // This adapter has no earlier answer to build on, so its cursor is the measure for the
        // reused one.
        ASSERT_EQ(first->query(), 0);
        const bk::CursorPtr c = p->cursor(), fresh = first->cursor();
        ASSERT_TRUE(c && fresh);
        // The order of the tags counts as well as their contents, and so does their number:
        // std::equal with both ends given is false for lists of different length.
        const auto sameTags = [](const std::vector<bk::TagInfo>& a, const std::vector<bk::TagInfo>& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const bk::TagInfo& x, const bk::TagInfo& y) {
                return x.name == y.name && x.keyExpr == y.keyExpr && x.forExpr == y.forExpr &&
                       x.descending == y.descending && x.keyType == y.keyType;
            });
        };
        EXPECT_TRUE(sameTags(c->tags(), fresh->tags()));
        EXPECT_EQ(p->order(), first->order());
        EXPECT_EQ(c->filter(), "");
        EXPECT_EQ(c->reccount(), 0);
        EXPECT_TRUE(p->eof());
        EXPECT_EQ(c->schema().fieldList(), fresh->schema().fieldList());
        if (held) {
            // While a reader holds the old cursor the next read must bring another object, since
            // emptying or resetting the same one would change it under the reader.
            EXPECT_NE(held.get(), c.get());
            EXPECT_TRUE(sameTags(held->tags(), heldTags));
            // Letting go here means that only one step runs with a reader, and the later ones test
            // the unheld case again.
            held.reset();
        }
    }
    // A row added to the last answer is the table's first.
    const bk::CursorPtr c = p->cursor();
    ASSERT_TRUE(c);
    auto first = make<bkwPhotoCursorAdapter>();
    first->setCParent(QStringLiteral("product"));
    first->setNFK(owner);
    ASSERT_EQ(first->query(), 0);
    // Row ids are compared between the two adapters and not with a fixed number. The row appended
    // and reverted in the last step must not have used up an id.
    EXPECT_EQ(c->rowId(c->append()), first->cursor()->rowId(first->cursor()->append()));
    // Both appended rows are taken back, so neither is left pending when the adapters go.
    c->revertAll();
    first->cursor()->revertAll();
}

TEST_F(ImageTable, DeleteErasesOnlyFilesInsideTheImageFolders)
{
    const std::string outside = dir.file("outside.jpg");
    const std::string elsewhere = dir.file("elsewhere.jpg");
    touch(outside);
    touch(elsewhere);
    touch(sources + "own.jpg");
    touch(resized + "own-image1.jpg");
    // The thumbnail is named after the image's key: the single image planted below gets pk 21. No
    // column of the row mentions this file, so the delete has to work out the name itself.
    touch(resized + "Image21_Thumb.jpg");
    struct Case {
        const char* name;
        std::string source, prepared;
        std::vector<std::string> gone, kept;
    };
    // From the source folder ../outside.jpg leads exactly to the file planted above, so a delete
    // that simply joined the folder and the name would erase it. The last case stores a full path
    // instead of a relative one.
    const Case cases[] = {
        {"its own files", "own.jpg", "own-image1.jpg",
         {sources + "own.jpg", resized + "own-image1.jpg", resized + "Image21_Thumb.jpg"}, {}},
        {"a climb out of the folder", "../outside.jpg", "../../outside.jpg", {}, {outside}},
        {"a path of its own", elsewhere, "", {}, {elsewhere}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        store().exec("delete from photo");
        store().exec("delete from product");
        plantImages({1});
        // The names are set straight in the table before the adapter opens, so the adapter reads
        // them as stored data and no save has a chance to alter them.
        store().exec("update photo set imageSource = ?1, imageName = ?2", {bk::Value(k.source), bk::Value(k.prepared)});
        auto p = owner7();
        p->goTop();
        ASSERT_TRUE(p->delete_());
        // The row goes in each case, also where its file has to stay: a path outside the folders
        // does not stop the delete.
        EXPECT_EQ(stored("select count(*) from photo").toInt(), 0);
        for (const std::string& f : k.gone) EXPECT_FALSE(fs::exists(f)) << f;
        for (const std::string& f : k.kept) EXPECT_TRUE(fs::exists(f)) << f;
    }
}

TEST_F(ImageTable, AddImageCopiesUnderTheOwnersNameAndMeasures)
{
    plant(*this, {{7, "BW-20", {{"name", bk::Value("Blue Widget 2.0")}}}});
    const std::string picture = dir.file("pick.png");
    // The picture is larger than the size expected below, so the test can tell the prepared copy's
    // measures from those of the file picked.
    QImage(1600, 600, QImage::Format_RGB32).save(QString::fromStdString(picture));
    auto p = owner7();
    auto owner = bk::Record::make();
    owner->set("name", bk::Value("Blue Widget 2.0"));
    owner->set("upc", bk::Value(""));
    owner->set("sku", bk::Value("BW-20"));
    // A missing file and a missing owner record are both refused, and the count below shows that
    // neither attempt leaves a row behind.
    EXPECT_FALSE(p->addImage(QString::fromStdString(dir.file("missing.png")), owner));
    EXPECT_FALSE(p->addImage(QString::fromStdString(picture), nullptr));
    EXPECT_EQ(stored("select count(*) from photo").toInt(), 0);
    ASSERT_TRUE(p->addImage(QString::fromStdString(picture), owner)) << p->cErrorText().toStdString();
    const std::string name = stored("select imageSource from photo").toString();
    // Only the start of the name is fixed, and rfind from position 0 tests just that. The empty
    // UPC is passed over, so the name is followed by the SKU.
    EXPECT_EQ(name.rfind("Blue-Widget-2-0-BW-20", 0), 0u) << name;
    EXPECT_TRUE(fs::exists(sources + name));
    // 1600 x 600 is halved to 800 x 300, which keeps the proportions; the stored measures are
    // those of the reduced picture.
    EXPECT_EQ(stored("select imageSourceWidth from photo").toInt(), 800);
    EXPECT_EQ(stored("select imageSourceHeight from photo").toInt(), 300);
    EXPECT_EQ(stored("select ordinal from photo").toInt(), 1);
}

TEST_F(ImageTable, AddImageTakesTheSizeItsCallerReadForThatSaveOnly)
{
    plant(*this, {{7, "BW-20", {{"name", bk::Value("Blue Widget 2.0")}}}});
    const std::string picture = dir.file("pick.png");
    QImage(1600, 600, QImage::Format_RGB32).save(QString::fromStdString(picture));
    auto owner = bk::Record::make();
    owner->set("name", bk::Value("Blue Widget 2.0"));
    owner->set("upc", bk::Value(""));
    owner->set("sku", bk::Value("BW-20"));
    // A size the caller read stands for the copy's picture, which is not
    // read again (40 x 20 is not what the file holds, so it shows which won).
    const struct {
        const char* name;
        // A default QSize is invalid in Qt, which stands here for a caller that has read no size.
        QSize read;
        int width, height;
    } cases[] = {
        {"measured from the copy", QSize(), 800, 300},
        {"the caller's reading", QSize(40, 20), 40, 20},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Only the images are cleared; product 7 was planted once and serves both cases.
        store().exec("delete from photo");
        auto p = owner7();
        ASSERT_TRUE(p->addImage(QString::fromStdString(picture), owner, false, k.read)) << p->cErrorText().toStdString();
        EXPECT_EQ(stored("select imageSourceWidth from photo").toInt(), k.width);
        EXPECT_EQ(stored("select imageSourceHeight from photo").toInt(), k.height);
        // Any later save measures the stored picture itself.
        p->replace(QStringLiteral("description"), bk::Value(std::string("edited")));
        // In the second case this save turns 40 x 20 back into 800 x 300, so the caller's size
        // must not be kept in the adapter after addImage. In the first case the numbers stay as
        // they are.
        ASSERT_TRUE(p->save()) << p->cErrorText().toStdString();
        EXPECT_EQ(stored("select imageSourceWidth from photo").toInt(), 800);
        EXPECT_EQ(stored("select imageSourceHeight from photo").toInt(), 300);
    }
}

namespace {
// A web image after its upload: its key and the store's URLs of its sizes.
class WebImage : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 nWebPK MEMBER m_key)
public:
    // Stands in for the web object's record. Only two of its URLs are given, and the field names
    // match the columns of the image table that the test reads.
    Q_INVOKABLE QVariant getRecord()
    {
        auto r = bk::Record::make();
        r->set("URLstandard", bk::Value("https://cdn.example/s.jpg"));
        r->set("URLzoom", bk::Value("https://cdn.example/z.jpg"));
        return QVariant::fromValue(r);
    }
    // Read through the property nWebPK, so the adapter needs to know only a QObject and not this
    // class.
    qint64 m_key = 91;
};
} // namespace

TEST_F(ImageTable, SaveSyncTakesTheUrlsAndTheOwnersWebKey)
{
    plantImages({1});
    // The owner's web key lives in the product row. It is set before the images are read, because
    // saveSync has to bring it into the image's webFKProduct.
    store().exec("update product set productNumber = 4400 where pk = 7");
    auto p = owner7();
    p->goTop();
    WebImage web;
    p->saveSync(&web);
    // The cursor is closed before the table is read, so the checks see stored values and not the
    // adapter's own row.
    p->cursorClose();
    EXPECT_EQ(stored("select webPK from photo").toInt(), 91);
    EXPECT_EQ(stored("select webFKProduct from photo").toInt(), 4400);
    EXPECT_EQ(stored("select URLstandard from photo").toString(), "https://cdn.example/s.jpg");
    EXPECT_EQ(stored("select URLzoom from photo").toString(), "https://cdn.example/z.jpg");

    // Without an owner the URLs and the key only.
    store().exec("update photo set webFKProduct = 0, URLzoom = ''");
    auto loose = make<bkwPhotoCursorAdapter>();
    // Reading all images leaves the adapter without an owner, although the row itself still points
    // at product 7.
    loose->setLAllPhotos(true);
    loose->query();
    loose->goTop();
    loose->saveSync(&web);
    loose->cursorClose();
    // The 0 written above must remain: without an owner in the adapter, the product's web key is
    // not looked up through the row.
    EXPECT_EQ(stored("select webFKProduct from photo").toInt(), 0);
    EXPECT_EQ(stored("select URLzoom from photo").toString(), "https://cdn.example/z.jpg");
}

TEST(ProductImageName, FirstTwoNonEmptyCandidates)
{
    struct Case {
        const char* name;
        const char* upc;
        const char* sku;
        const char* expected;
    };
    // The candidates are name, UPC, SKU and a fallback from alias and key, and the first two that
    // are not empty are joined by a dash. Mug has all three, so its SKU is left out. Other
    // characters become dashes and a run of them becomes one: the accented letter, the spaces and
    // the & between Caf and Co give a single dash. Skipped leading candidates leave one dash in
    // front, as in -M-1-5-bkp42.
    const Case cases[] = {
        {"Blue Widget 2.0", "", "BW-20", "Blue-Widget-2-0-BW-20"},
        {"Mug", "0123", "M-1", "Mug-0123"},
        {"", "", "M,1+5%", "-M-1-5-bkp42"},
        {"Caf\xc3\xa9 & Co.", "", "", "Caf-Co-bkp42"},
        {"", "", "", "-bkp42-"},
    };
    // Gives the function an object with a known alias. With bkproduct and pk 42 the fallback is
    // bkp42, which makes the expected names fixed.
    class Local : public bkRecordInterface {
    public:
        Local() { setAlias(QStringLiteral("bkproduct")); }
    } local;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        auto r = bk::Record::make();
        r->set("name", bk::Value(k.name));
        r->set("upc", bk::Value(k.upc));
        r->set("sku", bk::Value(k.sku));
        r->set("pk", bk::Value(42));
        EXPECT_EQ(bk::catalog::getProductImageName(r, &local).toStdString(), k.expected);
    }
    auto r = bk::Record::make();
    // The name is cut to 100 characters before the SKU is added, so a long name cannot push the
    // SKU out.
    r->set("name", bk::Value(std::string(120, 'n')));
    r->set("sku", bk::Value("S"));
    EXPECT_EQ(bk::catalog::getProductImageName(r).toStdString(), std::string(100, 'n') + "-S");
    // With neither fields nor an object to take an alias from, the function makes up a token. Its
    // text is not fixed, so only the leading dash and the length of 11 can be checked.
    auto onlyToken = bk::Record::make();
    const QString token = bk::catalog::getProductImageName(onlyToken);
    EXPECT_TRUE(token.startsWith(QStringLiteral("-"))) << token.toStdString();
    EXPECT_EQ(token.size(), 1 + 9 + 1) << "three skipped candidates and a nine-character token";
}

// ---------------------------------------------------------------- custom fields

TEST_F(ImageTable, CustomFieldScopeValuesAndArrays)
{
    auto cf = make<bkwCustomFieldCursorAdapter>();
    // Kind and key are the scope of the read and also the defaults for new rows, so both are set
    // before the query.
    cf->setCParent(QStringLiteral("product"));
    cf->setNFKParent(7);
    cf->query();
    EXPECT_EQ(cf->cParent(), QStringLiteral("PRODUCT"));
    // The names are chosen to separate a whole-word match from a plain prefix: Color Family and
    // Colors both begin with Color.
    for (auto [name, text] : {std::pair{"Color", "Red"}, std::pair{"Color", "Blue"}, std::pair{"Colors", "Green"},
                              std::pair{"Color Family", "Warm"}})
        ASSERT_TRUE(cf->addCustomField(QString::fromLatin1(name), QString::fromLatin1(text)));
    EXPECT_EQ(stored("select count(*) from CustomField where parent = 'PRODUCT' and fkParent = 7").toInt(), 4)
        << "the scope gives new rows their parent";
    // Goes into the table behind the open cursor, under a family that shares the key 7. Calls that
    // look at the owner's fields must not see it, while those that look at the whole table must.
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {bk::Value("FAMILY"), bk::Value(7), bk::Value("Size"), bk::Value("XL")});

    // The second argument counts matches from 1 and defaults to the first. Color has Red, then
    // Blue, so 2 gives Blue.
    EXPECT_EQ(cf->getCFValue(QStringLiteral("Color"), 2), QStringLiteral("Blue"));
    EXPECT_EQ(bk::rtrim(cf->getValue(QStringLiteral("text")).toString()), "Blue") << "the pointer is on it";
    EXPECT_EQ(cf->getCFValue(QStringLiteral("color")), QStringLiteral("Red"));
    EXPECT_EQ(cf->getCFValue(QStringLiteral("Color"), 3), QStringLiteral("Warm")) << "Color Family, not Colors";
    // Only three fields match Color, so asking for a fourth gives an empty text and no error.
    EXPECT_EQ(cf->getCFValue(QStringLiteral("Color"), 4), QString());
    EXPECT_EQ(cf->getCFValue(QStringLiteral("Size")), QString()) << "another parent's field";

    QVariantList names;
    // The list is drawn from all parents, since the family's Size is in it. Color is stored twice
    // but listed once, and the names come sorted.
    cf->getNameArray(names);
    EXPECT_EQ(names, (QVariantList{QStringLiteral("Color"), QStringLiteral("Color Family"), QStringLiteral("Colors"),
                                   QStringLiteral("Size")}));
    QVariantList texts;
    // Here the name works as a plain prefix, unlike in getCFValue: Green from Colors is included.
    // The texts are sorted and not in the order they were added.
    cf->getTextArray(texts, QStringLiteral("Color"));
    EXPECT_EQ(texts, (QVariantList{QStringLiteral("Blue"), QStringLiteral("Green"), QStringLiteral("Red"),
                                   QStringLiteral("Warm")}));
    // The list still holds four texts from the call before; they are replaced. When nothing
    // matches, the answer is one element with the value false, so callers cannot take an empty
    // list as the sign.
    cf->getTextArray(texts, QStringLiteral("color"));
    EXPECT_EQ(texts, (QVariantList{false})) << "the name compares with its case";

    auto family = bk::Record::make();
    family->set("pk", bk::Value(7));
    // Beginnings are enough for both arguments: Si finds Size and X finds XL.
    EXPECT_TRUE(cf->isFaceted(family, QStringLiteral("Si"), QStringLiteral("X")));
    // Color exists under key 7 only for the product. The scope of cf is still PRODUCT, so the call
    // has to ask for the family's fields by itself.
    EXPECT_FALSE(cf->isFaceted(family, QStringLiteral("Color"), QStringLiteral("")));

    auto all = make<bkwCustomFieldCursorAdapter>();
    all->setLAllFields(true);
    all->setNFKParent(9);
    all->query();
    // Four fields of the product and one of the family, although the parent key is set to 9, which
    // no field has: reading all fields ignores the key.
    EXPECT_EQ(all->reccount(), 5);
    all->new_();
    EXPECT_EQ(all->getValue(QStringLiteral("fkParent")).toInt(), 0) << "no default key with every parent's fields";
    // The new row served only to show its defaults and is given up without being stored.
    all->cancel();
}

// ---------------------------------------------------------------- the product's delete

namespace {

// Stand-ins for the link classes another part of the catalogue brings.
class SubcatLinks : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent MEMBER m_kind)
    Q_PROPERTY(qint64 nParentPK MEMBER m_key)
public:
    SubcatLinks() { useTable(QStringLiteral("SubcatLink")); }
    // Walks the rows that the last query brought, so kind and key must be set and queried before.
    // On a match the pointer stays on the matching row.
    Q_INVOKABLE bool isLinked(const QVariant& subcategory)
    {
        goTop();
        for (; !eof(); skip(1))
            if (getValue(QStringLiteral("fkSubcategory")).toInt() == subcategory.toLongLong()) return true;
        return false;
    }

protected:
    void setupSelectCmd() override
    {
        // The command is built from the properties as they stand when it is set up, so a changed
        // owner takes effect only through a new query.
        m_selectCmd = QStringLiteral("select * from SubcatLink where parent = '%1' and fkParent = %2").arg(m_kind).arg(m_key);
    }
    QString m_kind;
    qint64 m_key = 0;
};

class CollectionLinks : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent MEMBER m_kind)
    Q_PROPERTY(qint64 nFKParent MEMBER m_key)
public:
    // The owner's key is named nFKParent in this class and nParentPK in the one above. The delete
    // under test sets these properties by name, so the difference has to be kept.
    CollectionLinks() { useTable(QStringLiteral("collProdLink")); }

protected:
    void setupSelectCmd() override
    {
        m_selectCmd =
            QStringLiteral("select * from collProdLink where parent = '%1' and fkParent = %2").arg(m_kind).arg(m_key);
    }
    QString m_kind;
    qint64 m_key = 0;
};

// Whether the factory makes an object for the key now.
bool makeable(const char* key)
{
    // getClass answers an expression with the class name in single quotes; the section between the
    // first and the second quote is that name. The check is on the registered class and does not
    // make an object.
    const QString cls = bkObjectFactory::instance().getClass(QString::fromLatin1(key)).section(QLatin1Char('\''), 1, 1);
    return bkObjectFactory::isRegistered(cls);
}

void standIn(const char* key, std::function<QObject*()> make)
{
    // An existing class keeps its key, so the tests use the real link class wherever there is one.
    // The maker is copied into the lambda because the registration outlives this call.
    if (!makeable(key))
        bkObjectFactory::registerClass(QString::fromLatin1(key), [make](const QVariantList& v) -> QObject* {
            auto* o = qobject_cast<bkCursorAdapter*>(make());
            // On failure the object is freed here, as nobody else has a pointer to it.
            if (!o->init(v)) {
                delete o;
                return nullptr;
            }
            return o;
        });
}

} // namespace

TEST_F(ImageTable, ProductDeleteRemovesItsDependentRowsAndFiles)
{
    standIn("subcatLink", [] { return new SubcatLinks(); });
    // This also plants product 7, so the list below holds only the other products.
    plantImages({1, 2});
    plant(*this, {{8, "OTHER", {}}, {9, "COLLECTION", {{"fkCollectionType", bk::Value(1)}}},
                  {10, "MEMBER", {{"fkCollectionProduct", bk::Value(7)}, {"fkCollectionType", bk::Value(2)}}}});
    touch(sources + "a.jpg");
    touch(sources + "b.jpg");
    touch(resized + "a-image1.jpg");
    const std::string outside = dir.file("outside.jpg");
    touch(outside);
    store().exec("update photo set imageSource = 'a.jpg', imageName = 'a-image1.jpg' where pk = 21");
    // The second image points outside the folders, so one delete covers both a file that must go
    // and one that must stay.
    store().exec("update photo set imageSource = '../outside.jpg' where pk = 22");
    insertRow("photo", {"parent", "fk", "ordinal", "imageSource"}, {bk::Value("PRODUCT"), bk::Value(8), bk::Value(1), bk::Value("b.jpg")});
    // Product 8 gets the same set of rows as 7, so a delete that forgot to limit itself by key
    // would show in the counts at the end.
    for (int64_t owner : {7, 8}) {
        insertRow("CustomField", {"parent", "fkParent", "name", "text"},
                  {bk::Value("PRODUCT"), bk::Value(owner), bk::Value("Color"), bk::Value("Red")});
        insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("PRODUCT"), bk::Value(owner), bk::Value(3)});
        insertRow("SubcatLink", {"parent", "fkParent", "fkSubcategory"}, {bk::Value("PRODUCT"), bk::Value(owner), bk::Value(4)});
        insertRow("collProdLink", {"parent", "fkParent", "fkCollectionProduct"},
                  {bk::Value("PRODUCT"), bk::Value(owner), bk::Value(9)});
    }
    // A second field makes the custom field count 2, so removing only the first match would not be
    // enough.
    insertRow("CustomField", {"parent", "fkParent", "name", "text"},
              {bk::Value("PRODUCT"), bk::Value(7), bk::Value("Size"), bk::Value("L")});
    // Same key 7 but another kind: this link belongs to a family and must outlive the product.
    insertRow("CatLink", {"parent", "fkParent", "fkCategory"}, {bk::Value("FAMILY"), bk::Value(7), bk::Value(3)});

    // Counts the dependent rows of product 7 in a fixed order of tables, which the expected
    // vectors follow. The image table names its key column fk where the others have fkParent.
    auto everything = [&] {
        std::vector<int64_t> n;
        for (const char* t : {"CustomField", "CatLink", "SubcatLink", "collProdLink", "photo"})
            n.push_back(stored(std::string("select count(*) from ") + t + " where parent = 'PRODUCT' and " +
                               (std::string(t) == "photo" ? "fk" : "fkParent") + " = 7")
                            .toInt());
        return n;
    };
    const std::vector<int64_t> before = everything();
    EXPECT_EQ(before, (std::vector<int64_t>{2, 1, 1, 1, 2}));

    // While the collection links' class is missing nothing at all goes.
    if (!makeable("collProdLink")) {
        auto p = make<bkwProductCursorAdapter>();
        p->setLAllProducts(true);
        p->query();
        ASSERT_TRUE(p->seek(bk::Value(7), QStringLiteral("pk")));
        EXPECT_FALSE(p->delete_());
        EXPECT_TRUE(p->cErrorText().contains(QStringLiteral("collProdLink"))) << p->cErrorText().toStdString();
        // The other link classes are available, so their rows could have gone before the missing
        // one was noticed. Equal counts show that the delete is refused as a whole, and the file
        // check below extends this to the disk.
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(stored("select count(*) from product where pk = 7").toInt(), 1);
        EXPECT_TRUE(fs::exists(sources + "a.jpg"));
    }
    standIn("collProdLink", [] { return new CollectionLinks(); });

    auto p = make<bkwProductCursorAdapter>();
    p->setLAllProducts(true);
    p->query();
    ASSERT_TRUE(p->seek(bk::Value(7), QStringLiteral("pk")));
    ASSERT_TRUE(p->delete_()) << p->cErrorText().toStdString();
    // One zero for each of the five tables, in the order that everything counts them.
    EXPECT_EQ(everything(), (std::vector<int64_t>(5, 0)));
    EXPECT_EQ(stored("select count(*) from product where pk = 7").toInt(), 0);
    EXPECT_FALSE(fs::exists(sources + "a.jpg"));
    EXPECT_FALSE(fs::exists(resized + "a-image1.jpg"));
    EXPECT_TRUE(fs::exists(outside)) << "a file outside the folders stays";
    EXPECT_TRUE(fs::exists(sources + "b.jpg")) << "another product's image";
    EXPECT_EQ(stored("select count(*) from CatLink where parent = 'FAMILY'").toInt(), 1);
    // Each table still has exactly one row for product 8; these are the twins planted in the loop
    // above.
    for (const char* t : {"CustomField", "CatLink", "SubcatLink", "collProdLink", "photo"})
        EXPECT_EQ(stored(std::string("select count(*) from ") + t + " where " +
                         (std::string(t) == "photo" ? "fk" : "fkParent") + " = 8")
                      .toInt(),
                  1)
            << t;
    EXPECT_EQ(stored("select fkCollectionProduct from product where pk = 10").toInt(), 7)
        << "a member pointing at the product stays";
}

TEST_F(ImageTable, LinkedCustomFieldsGoWithTheProductInLinkedMode)
{
    standIn("subcatLink", [] { return new SubcatLinks(); });
    standIn("collProdLink", [] { return new CollectionLinks(); });
    ASSERT_TRUE(makeable("cfLink"));
    plant(*this, {{7, "OWN", {}}, {8, "OTHER", {}}});
    // In linked mode a field is three rows: a name, a text under that name, and a link from the
    // owner to the text. Both products link to the same text, so deleting one product must remove
    // only its own link.
    insertRow("cfname", {"pk", "name"}, {bk::Value(1), bk::Value("Color")});
    insertRow("cftext", {"pk", "fkCFName", "text"}, {bk::Value(1), bk::Value(1), bk::Value("Red")});
    for (int64_t owner : {7, 8}) {
        insertRow("CFLINK", {"parent", "fkParent", "fkCFText"}, {bk::Value("PRODUCT"), bk::Value(owner), bk::Value(1)});
        insertRow("CustomField", {"parent", "fkParent", "name", "text"},
                  {bk::Value("PRODUCT"), bk::Value(owner), bk::Value("Color"), bk::Value("Red")});
    }
    // Set before the adapter is made and used, since it decides which of the two sets of custom
    // field rows the delete removes.
    oApp->set("lUseLinkedCustomFields", bk::Value(true));
    auto p = make<bkwProductCursorAdapter>();
    p->query();
    ASSERT_TRUE(p->seek(bk::Value(7), QStringLiteral("pk")));
    ASSERT_TRUE(p->delete_()) << p->cErrorText().toStdString();
    EXPECT_EQ(stored("select count(*) from CFLINK where fkParent = 7").toInt(), 0);
    EXPECT_EQ(stored("select count(*) from CFLINK where fkParent = 8").toInt(), 1);
    // Both plain rows remain, even the one of the deleted product 7: the delete touches only the
    // tables of the mode in force.
    EXPECT_EQ(stored("select count(*) from CustomField").toInt(), 2) << "the other mode's rows are not this mode's";
    EXPECT_EQ(stored("select count(*) from product").toInt(), 1);
    // Returned to false because the application object is shared with other tests.
    oApp->set("lUseLinkedCustomFields", bk::Value(false));
}

TEST_F(ImageTable, SubcategoryOfTheProductOrItsFamily)
{
    standIn("subcatLink", [] { return new SubcatLinks(); });
    plant(*this, {{1, "ALONE", {}}, {2, "MEMBER", {{"fkFamily", bk::Value(6)}}}});
    insertRow("SubcatLink", {"parent", "fkParent", "fkSubcategory"}, {bk::Value("PRODUCT"), bk::Value(1), bk::Value(4)});
    insertRow("SubcatLink", {"parent", "fkParent", "fkSubcategory"}, {bk::Value("FAMILY"), bk::Value(6), bk::Value(5)});
    // The member has a link of its own to 4, besides its family's link to 5. The two differ so
    // that the answers below show which one was used.
    insertRow("SubcatLink", {"parent", "fkParent", "fkSubcategory"}, {bk::Value("PRODUCT"), bk::Value(2), bk::Value(4)});
    auto p = make<bkwProductCursorAdapter>();
    p->setLAllProducts(true);
    p->query();
    ASSERT_TRUE(p->seek(bk::Value(1), QStringLiteral("pk")));
    EXPECT_TRUE(p->isInSubcategory(4));
    EXPECT_FALSE(p->isInSubcategory(5));
    ASSERT_TRUE(p->seek(bk::Value(2), QStringLiteral("pk")));
    EXPECT_TRUE(p->isInSubcategory(5)) << "a member asks for its family";
    // The member's own link is not consulted at all: belonging to a family replaces the product's
    // links and does not add to them.
    EXPECT_FALSE(p->isInSubcategory(4));
}

#include "bkwPhotoCursorAdapterTest.moc"
