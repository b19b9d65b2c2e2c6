/*
 * Runs the photo maintenance job on a test catalogue and checks which photo rows and image files
 * are left. Each test inserts owners and photo rows, writes matching files into a source and a
 * resized folder, calls runJob(), and then looks at the table, the disk and the traces. The job
 * learns the folders from properties that SetUp sets on the application object, so these must be
 * in place before it runs.
 */
#include "AppServices.h"
#include "MemberKit.h"
#include "NativeCatalog.h"
#include "bkObjectFactory.h"
#include "bkwMaint.h"
#include "registerMaintenanceClasses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using bk::Value;

class TracingServices : public bk::AppServices {
public:
    // The origin is put in front of the message, so a filter can match either.
    void trace(const QString& message, const QString& origin, bool, bool) override { traces << origin + ": " + message; }
    QStringList traces;
};

class PhotoUpkeep : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        CatalogBase::SetUp();
        bk::maintenance::registerClasses();
        bk::AppServices::install(&services);
        // Both paths end in a slash because the helpers append file names to them directly.
        sources = QString::fromStdString(dir.file("images/source/"));
        resized = QString::fromStdString(dir.file("images/resized/"));
        QDir().mkpath(sources);
        QDir().mkpath(resized);
        oApp->set("cSourceImagesFolder", Value(sources.toStdString()));
        oApp->set("cResizedImagesFolder", Value(resized.toStdString()));
        oApp->set("cXMLPath", Value(dir.file("logs/")));
    }
    void TearDown() override
    {
        bk::AppServices::install(nullptr);
        CatalogBase::TearDown();
    }
    // Makes the job through the factory, checks its type, calls doMaintenance by name and releases
    // it. The checked result only means that the method was found and called; what the job did is
    // left to the tests.
    void runJob()
    {
        QObject* job = bkObjectFactory::instance().make(QStringLiteral("maintPhoto"));
        ASSERT_NE(qobject_cast<bkwMaint*>(job), nullptr);
        EXPECT_TRUE(QMetaObject::invokeMethod(job, "doMaintenance", Q_ARG(bool, false)));
        bk::MemberKit::release(job);
    }
    // Inserts an active row whose name equals its sku and returns its pk. The fixed columns and
    // values both go in at the front, so each extra column stays paired with its value. The pk is
    // looked up by sku, so a sku must be used only once per table.
    qint64 owner(const std::string& table, const std::string& sku, std::vector<std::string> cols = {},
                 std::vector<Value> values = {})
    {
        cols.insert(cols.begin(), {"sku", "name", "active"});
        values.insert(values.begin(), {Value(sku), Value(sku), Value(true)});
        insertRow(table, cols, values);
        return stored("select pk from " + table + " where sku = '" + sku + "'").toInt();
    }
    // A photo row with both its files written; the names are the files'.
    void photo(const std::string& parent, qint64 fk, const std::string& name, int ordinal)
    {
        // The name "member" gives member.src.jpg in the source folder and member.jpg in the
        // resized one. No row starts as thumbnail, so one found set later was set by the job.
        insertRow("photo", {"parent", "fk", "imageSource", "imageName", "ordinal", "useAsThumbnail"},
                  {Value(parent), Value(int64_t(fk)), Value(name + ".src.jpg"), Value(name + ".jpg"), Value(ordinal),
                   Value(false)});
        touch(sources + QString::fromStdString(name) + ".src.jpg");
        touch(resized + QString::fromStdString(name) + ".jpg");
    }
    static void touch(const QString& file)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    // Image names must be unique within a test, as two rows of one name would count as not kept.
    bool kept(const std::string& name)
    {
        return stored("select count(*) from photo where imageName = '" + name + ".jpg'").toInt() == 1;
    }
    // The two files must share one fate: if just one of them is left, that is a failure in itself.
    bool filesKept(const std::string& name)
    {
        const bool source = QFile::exists(sources + QString::fromStdString(name) + ".src.jpg");
        const bool prepared = QFile::exists(resized + QString::fromStdString(name) + ".jpg");
        EXPECT_EQ(source, prepared) << name;
        return source && prepared;
    }

    TracingServices services;
    QString sources, resized;
};

} // namespace

// Which rows one run removes, with both their files, and which it keeps.
TEST_F(PhotoUpkeep, RemovesTheArchiveAndImagesOfGoneOwnersOnly)
{
    const qint64 family = owner("family", "F1");
    const qint64 product = owner("product", "P1");
    // A family member that does not sync as a product is not among the
    // product table's default rows, yet it owns its images.
    const qint64 member = owner("product", "M1", {"fkFamily", "alwaysSyncAsProduct"}, {Value(int64_t(family)), Value(false)});
    photo("PRODUCT", product, "product-a", 4);
    photo("PRODUCT", product, "product-b", 9);
    photo("PRODUCT", member, "member", 1);
    photo("FAMILY", family, "family", 1);
    // The sum lies above both product keys, so no row has it: with keys 1 and 2 it is 103.
    photo("PRODUCT", product + member + 100, "gone-product", 1);
    photo("FAMILY", family + 100, "gone-family", 1);
    // The owner given here exists, so this row can only go because its parent is ARCHIVE. The next
    // one adds blanks and lower case, which must not save it.
    photo("ARCHIVE", product, "archived", 1);
    photo(" archive ", 0, "archived-blank", 2);

    runJob();

    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"product-a", true}, {"product-b", true},     {"member", true},      {"family", true},
                 {"gone-product", false}, {"gone-family", false}, {"archived", false}, {"archived-blank", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kept(c.name), c.kept);
        EXPECT_EQ(filesKept(c.name), c.kept);
    }
    // The owner's images renumbered from 1, the first the thumbnail.
    EXPECT_EQ(stored("select ordinal from photo where imageName = 'product-a.jpg'").toInt(), 1);
    // Ordinals 4 and 9 become 1 and 2: the gaps close and the order stays.
    EXPECT_EQ(stored("select ordinal from photo where imageName = 'product-b.jpg'").toInt(), 2);
    EXPECT_TRUE(stored("select useAsThumbnail from photo where imageName = 'product-a.jpg'").toBool());
}

// An owner table that cannot be read keeps every image of that kind, and
// the trace names each row kept.
TEST_F(PhotoUpkeep, AFailedOwnerLookupKeepsTheRows)
{
    const qint64 product = owner("product", "P1");
    // No family row is ever inserted, so with a readable table both images would count as orphans.
    // That they stay is due to the failed lookup alone.
    photo("FAMILY", 7, "family-a", 1);
    photo("FAMILY", 8, "family-b", 1);
    photo("PRODUCT", product + 50, "gone-product", 1);
    store().exec("drop table family", {});

    runJob();

    EXPECT_TRUE(kept("family-a") && filesKept("family-a"));
    EXPECT_TRUE(kept("family-b") && filesKept("family-b"));
    EXPECT_FALSE(kept("gone-product")) << "the product table still answered";
    // Filtering by the message and then by parent and key must leave exactly one trace for each
    // row.
    for (const char* fk : {"FAMILY 7", "FAMILY 8"})
        EXPECT_EQ(services.traces.filter(QStringLiteral("its owner could not be looked up")).filter(QLatin1String(fk)).size(), 1)
            << services.traces.join('\n').toStdString();
}

// A stored name that leads out of the image folders erases nothing there,
// though the row of the gone owner goes.
TEST_F(PhotoUpkeep, NamesOutsideTheImageFoldersAreNotErased)
{
    // Two ways out of the folders are tried. From images/source/, the relative name climbs two
    // levels to elsewhere/source.jpg, while the resized name is an absolute path.
    const QString outsideSource = QString::fromStdString(dir.file("elsewhere/source.jpg"));
    const QString outsideResized = QString::fromStdString(dir.file("elsewhere/resized.jpg"));
    touch(outsideSource);
    touch(outsideResized);
    insertRow("photo", {"parent", "fk", "imageSource", "imageName", "ordinal"},
              {Value("ARCHIVE"), Value(int64_t(1)), Value("../../elsewhere/source.jpg"), Value(outsideResized.toStdString()),
               Value(1)});

    runJob();

    // The row must be gone even though neither of its files was erased.
    EXPECT_EQ(stored("select count(*) from photo").toInt(), 0);
    EXPECT_TRUE(QFile::exists(outsideSource));
    EXPECT_TRUE(QFile::exists(outsideResized));
}
