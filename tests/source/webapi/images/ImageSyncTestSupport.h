#pragma once

// A catalogue on the native back end with source and resized image folders,
// for the image preparation and upload tests.

#include "NativeCatalog.h"
#include "WebApiTestSupport.h"

#include "bkwCategory2CursorAdapter.h"
#include "bkwOEMCursorAdapter.h"
#include "bkwPhotoCursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwSubcategoryCursorAdapter.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <filesystem>

namespace imagetest {

// An engine made as the factory makes it, released when the test is done
// with it (or earlier, through release, to run its clean-up).
template <typename T>
struct Engine {
    T* p;
    Engine() : p(webapitest::makeObject<T>()) {}
    ~Engine() { release(); }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    void release()
    {
        if (p) p->release();
        p = nullptr;
    }
    T* operator->() const { return p; }
};

class ImageCatalog : public catalogtest::CatalogBase {
public:
    void SetUp() override
    {
        webapitest::ensureFactory();
        catalogtest::CatalogBase::SetUp();
        sources = QString::fromStdString(dir.file("Source Images")) + "/";
        resized = QString::fromStdString(dir.file("Resized Images")) + "/";
        QDir().mkpath(sources);
        QDir().mkpath(resized);
        oApp->set("cSourceImagesFolder", bk::Value(sources.toStdString()));
        oApp->set("cResizedImagesFolder", bk::Value(resized.toStdString()));
        oApp->set("cImageBackgroundColor", bk::Value("FF0000"));
        oApp->set("lAllowThumbnailSelect", bk::Value(false));
    }

    // A picture of that size in the source folder, in the format its name gives.
    QString picture(const QString& name, int w, int h, QColor colour = Qt::blue)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(colour);
        EXPECT_TRUE(img.save(sources + name)) << name.toStdString();
        return name;
    }
    QSize sizeOf(const QString& resizedName) const { return QImage(resized + resizedName).size(); }
    bool isResized(const QString& name) const { return !name.isEmpty() && QFileInfo(resized + name).isFile(); }
    QStringList resizedFiles() const { return QDir(resized).entryList(QDir::Files, QDir::Name); }

    template <typename T>
    catalogtest::Owned<T> table(int64_t pk)
    {
        auto t = make<T>();
        EXPECT_EQ(t->queryByPK(pk), 1);
        return t;
    }
    static QString text(bkRecordInterface& t, const char* field)
    {
        const bk::Value v = t.getValue(QString::fromLatin1(field));
        return v.isText() ? QString::fromStdString(bk::rtrim(v.text())) : QString();
    }

    QString sources, resized;
};

} // namespace imagetest
