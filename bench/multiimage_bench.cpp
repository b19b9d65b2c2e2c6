// The image list of an item with 200 photos whose thumbnails are missing:
// the list builds every thumbnail through the image tool, beside a plain
// loop that scales and saves the same 200 pictures with QImage alone.

#include "CatalogBenchWorld.h"
#include "SqliteDatabase.h"
#include "bkObjectFactory.h"
#include "bkwImage.h"
#include "bkwPhotoCursorAdapter.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"
#include "wxMultiImage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

using namespace bk;

namespace {

// Times wxMultiImage::setupList filling its list for one product against a loop that makes the
// same number of thumbnails directly. The shared Fixture writes the source pictures and their
// photo rows, registers the image tool and keeps a separate output folder for each side. Before a
// pass each benchmark empties its own folder, so thumbnails are built again and not found on disk.
// The best passes go through globals to runComparing.
constexpr int kPhotos = 200;

struct Fixture : benchsupport::CatalogBenchWorld {
    QString sources, resized, plain;
    Fixture()
    {
        // The folders end in a slash because file names are simply appended to them, here, in
        // dropThumbnails and in the plain loop.
        sources = QString::fromStdString((dir.path / "Source Images").string()) + QLatin1Char('/');
        resized = QString::fromStdString((dir.path / "Resized Images").string()) + QLatin1Char('/');
        plain = QString::fromStdString((dir.path / "plain").string()) + QLatin1Char('/');
        for (const QString& f : {sources, resized, plain}) QDir().mkpath(f);
        oApp->set("cSourceImagesFolder", Value(sources.toStdString()));
        oApp->set("cResizedImagesFolder", Value(resized.toStdString()));
        ui::registerClasses();
        editors::registerClasses();
        // The image tool by its key, whether or not the class lookup is loaded.
        for (const char* key : {"image", "bkwImage"})
            bkObjectFactory::registerClass<bkwImage>(QString::fromLatin1(key), [this] {
                // Runs when the factory makes a tool, and reads the folder through the captured
                // fixture. The fixture therefore has to outlive such calls, which its static
                // storage provides.
                ImageSettings s;
                s.cSourceImagesFolder = sources;
                return new bkwImage(s);
            });

        SessionScope scope(session);
        SqliteDatabase& db = connection();
        SqliteDatabase::Transaction tx(db);
        db.exec("INSERT INTO product (pk, sku, name) VALUES (7, 'SH-7', 'Red shoe')", {});
        for (int i = 0; i < kPhotos; ++i) {
            // Camera-sized pictures, each a little different.
            QImage picture(800, 600, QImage::Format_RGB32);
            // The hue is i degrees, and with 200 photos it runs from 0 to 199 without repeating.
            picture.fill(QColor::fromHsv(i % 360, 160, 200));
            // The plain loop rebuilds this name from the index, so the two patterns must stay the
            // same.
            const QString name = QStringLiteral("photo%1.jpg").arg(i);
            picture.save(sources + name, "JPEG", 90);
            // The row holds the bare file name, without its folder. Parent 'PRODUCT' and key 7 are
            // what the list benchmark later asks the adapter for.
            db.exec("INSERT INTO photo (parent, fk, ordinal, imageSource) VALUES ('PRODUCT', 7, ?1, ?2)",
                    {Value(i + 1), Value(name.toStdString())});
        }
        tx.commit();
        checkpoint();
    }
    void dropThumbnails(const QString& folder)
    {
        for (const QString& f : QDir(folder).entryList(QDir::Files)) QFile::remove(folder + f);
    }
};

// Built on the first call, which comes from inside a benchmark and so after main has created the
// application.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

double g_listBest = benchsupport::kNotTimed;
double g_plainBest = benchsupport::kNotTimed;

void BM_ImageListWithMissingThumbnails(benchmark::State& state)
{
    Fixture& f = fixture();
    SessionScope scope(f.session);
    auto* photos = new bkwPhotoCursorAdapter;
    if (!photos->init()) {
        state.SkipWithError("the photo table could not be made");
        return;
    }
    photos->setCParent(QStringLiteral("PRODUCT"));
    photos->setNFK(7);
    if (photos->query() != kPhotos) state.SkipWithError("wrong photo count");
    wxMultiImage panel;
    for (auto _ : state) {
        // The deletion is part of the library's own iteration time but not of g_listBest, whose
        // clock starts at t0 below.
        f.dropThumbnails(f.resized);
        const auto t0 = std::chrono::steady_clock::now();
        panel.setupList(photos);
        benchsupport::keepBest(g_listBest, t0);
        // The panel is reused from pass to pass, so the count also shows that old entries were
        // dropped: otherwise the second pass would give 400. Only the file for the adapter's
        // current key is looked up, as a sample.
        if (panel.lstImage->count() != kPhotos || !QFile::exists(wxMultiImage::thumbnailFile(photos->getPK())))
            state.SkipWithError("the list is incomplete");
    }
    photos->release();
    benchsupport::countRows(state, kPhotos);
}

void BM_PlainQImageLoop(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        f.dropThumbnails(f.plain);
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kPhotos; ++i) {
            const QImage picture(f.sources + QStringLiteral("photo%1.jpg").arg(i));
            // The width sets the scale of an 800 x 600 picture: 50 / 800 brings the height to
            // about 37, inside the 50 x 50 box.
            picture.scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(f.plain + QStringLiteral("image%1-thumb.jpg").arg(i), "JPG");
        }
        benchsupport::keepBest(g_plainBest, t0);
    }
    benchsupport::countRows(state, kPhotos);
}

BENCHMARK(BM_ImageListWithMissingThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_PlainQImageLoop)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plug-in when the application object is made, so this has to come
    // first. A platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    return benchsupport::runComparing(argc, argv, kPhotos, g_listBest, "image list with missing thumbnails", g_plainBest,
                                      "plain QImage scale-and-save loop", "1.5x");
}
