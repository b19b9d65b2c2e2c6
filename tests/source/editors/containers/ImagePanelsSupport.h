#pragma once

// The image panels' world: a product editor that holds the product and its
// photo table, folders of source, resized and chosen pictures in the test's
// temporary folder, a file dialog answered by the test and the base image
// name of the web layer's image engine stood in for.

#include "host/HostTestSupport.h"

#include "bkCursorAdapter.h"
#include "QObjectAdapter.h"
#include "bkObjectFactory.h"
#include "bkwImage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <deque>

namespace imagetest {

using bk::test::press;

using bk::Value;

// What the person picks in the next file dialogs, one answer per show; no
// answer left is a Cancel.
struct FileAnswer {
    QString folder;
    QStringList names;
};

class ScriptedFileDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString cTitleBarText MEMBER title)
    Q_PROPERTY(bool lAllowMultiSelect MEMBER multi)
    Q_PROPERTY(QString cFilePath MEMBER folder)
    Q_PROPERTY(QStringList aFileNames MEMBER names)
    Q_PROPERTY(int nFileCount MEMBER count)
public:
    static inline std::deque<FileAnswer> answers;
    static inline int shows = 0;
    static inline QStringList filters, titles;
    static inline bool lastMulti = false;
    static void reset()
    {
        answers.clear();
        shows = 0;
        filters.clear();
        titles.clear();
    }

    Q_INVOKABLE void addFilter(const QString& description, const QString& pattern) { filters << description + QLatin1Char('|') + pattern; }
    Q_INVOKABLE bool showDialog()
    {
        ++shows;
        titles << title;
        lastMulti = multi;
        if (answers.empty()) return false;
        const FileAnswer a = answers.front();
        answers.pop_front();
        folder = a.folder + QLatin1Char('/');
        names = a.names;
        count = int(names.size());
        return count > 0;
    }
    QString title, folder;
    QStringList names;
    bool multi = false;
    int count = 0;
};

// The web layer's image engine, for the one answer the panels need of it.
class ImageNameStandIn : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE QString getProductImageName(const bk::RecordPtr& record)
    {
        return QStringLiteral("Red-shoe-") + (record ? bk::editors::trimmedText(record->getProperty("sku")) : QString());
    }
};

// A product editor with its photo table, which the editor's own Save leaves
// to the image panel.
class ImageHost : public bkMaintForm {
    Q_OBJECT
public:
    explicit ImageHost(QString key = QStringLiteral("product")) : m_key(std::move(key)) { setHideOnClose(false); }
    bkCursorAdapter* photos() const { return cursorAdapter(QStringLiteral("bkphoto")); }
    // The photo table set to the current product and read again, handed to
    // the list panel.
    Q_INVOKABLE QObject* refreshImageCursor(QObject* list, bool keepPosition = false)
    {
        bkCursorAdapter* p = photos();
        const qint64 pk = cursorAdapter()->getPK();
        p->setProperty("cParent", m_key.toUpper());
        p->setProperty("nFK", pk);
        p->query();
        if (list && bk::QObjectAdapter::hasMethod(list, "setupList"))
            bk::QObjectAdapter::invoke(list, "setupList", {bk::QObjectAdapter::wrap(p)});
        return p;
    }

protected:
    void addCursorAdapters() override
    {
        addCursorAdapter(m_key);
        addCursorAdapter(QStringLiteral("photo"), {}, {}, false, true, true);
    }

private:
    QString m_key;
};

class ImagePanels : public editorstest::HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        sources = folder("Source Images");
        resized = folder("Resized Images");
        picks = folder("picks");
        global = folder("global");
        oApp->set("cSourceImagesFolder", Value((sources + QLatin1Char('/')).toStdString()));
        oApp->set("cResizedImagesFolder", Value((resized + QLatin1Char('/')).toStdString()));
        oApp->set("lAllowThumbnailSelect", Value(true));
        services.setSourceImagesFolder(sources + QLatin1Char('/'));
        services.setGlobalPath(global + QLatin1Char('/'));
        ScriptedFileDialog::reset();
        bkObjectFactory::registerClass<bkwImage>(QStringLiteral("bkwImage"), [] { return new bkwImage(bk::ImageSettings::fromServices()); });
        bkObjectFactory::registerClass(QStringLiteral("commonDialog"), [](const QVariantList&) -> QObject* { return new ScriptedFileDialog; });
        bkObjectFactory::registerClass(QStringLiteral("bkwImageSync"), [](const QVariantList&) -> QObject* { return new ImageNameStandIn; });
        for (const char* name : {"a.jpg", "b.png", "c.jpg"}) picture(picks + QLatin1Char('/') + QString::fromLatin1(name));
        picture(picks + QStringLiteral("/d.webp"));
        QFile txt(picks + QStringLiteral("/notes.txt"));
        EXPECT_TRUE(txt.open(QIODevice::WriteOnly));
        txt.write("not a picture");
    }

    QString folder(const char* name)
    {
        const QString f = QString::fromStdString(dir.file(name));
        QDir().mkpath(f);
        return f;
    }
    // A picture wider than high, in the format its extension names.
    static void picture(const QString& file, QSize size = QSize(120, 80), QColor colour = Qt::darkCyan)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QByteArray format = QFileInfo(file).suffix().toUpper().toLatin1();
        EXPECT_TRUE(image.save(file, format == "JPG" ? "JPEG" : format.constData())) << file.toStdString();
    }

    // Product 7 (SKU SH-7) open for editing in the image host, its photos read.
    std::unique_ptr<ImageHost> imageHost(int64_t pk = 7)
    {
        if (stored("product", "pk", pk).isNull()) product(pk, {"sku"}, {Value("SH-" + std::to_string(pk))});
        auto h = std::make_unique<ImageHost>();
        EXPECT_TRUE(h->init());
        h->find(qlonglong(pk), QStringLiteral("pk"));
        h->edit();
        h->refreshImageCursor(nullptr);
        return h;
    }
    // Photos of product 7 stored as another program would, their pictures
    // in the source folder: pk 21, 22, ... at ordinals 1, 2, ...; ordinal 1
    // the thumbnail.
    std::vector<int64_t> plantPhotos(int n, int64_t pk = 7)
    {
        if (stored("product", "pk", pk).isNull()) product(pk, {"sku"}, {Value("SH-" + std::to_string(pk))});
        std::vector<int64_t> keys;
        for (int i = 0; i < n; ++i) {
            const int64_t key = 21 + i;
            const QString name = QStringLiteral("shoe%1.jpg").arg(i + 1);
            picture(sources + QLatin1Char('/') + name, QSize(120 + 20 * i, 80), QColor::fromHsv(60 * i, 200, 200));
            row("photo", {"pk", "parent", "fk", "ordinal", "useAsThumbnail", "imageSource", "description"},
                {Value(key), Value("PRODUCT"), Value(pk), Value(i + 1), Value(i == 0), Value(name.toStdString()),
                 Value("photo " + std::to_string(i + 1))});
            keys.push_back(key);
        }
        return keys;
    }
    // (pk, ordinal, thumbnail) of the stored photos of the product by ordinal.
    std::vector<std::tuple<int64_t, int64_t, bool>> storedPhotos(int64_t pk = 7)
    {
        const bk::CursorPtr rows =
            store().select("select pk, ordinal, useAsThumbnail from photo where fk = " + std::to_string(pk) + " order by ordinal, pk");
        std::vector<std::tuple<int64_t, int64_t, bool>> out;
        for (bk::RecNo r = 1; rows && r <= rows->reccount(); ++r)
            out.emplace_back(rows->value(r, 0).toInt(), rows->value(r, 1).toInt(), rows->value(r, 2).toBool());
        return out;
    }
    // A field of the host's buffered record.
    static QString hostText(bkMaintForm& h, const char* alias, const char* name)
    {
        bk::CursorPtr c = h.privateSession()->find(alias);
        return c && !c->eof() ? bk::editors::trimmedText(c->get(name)) : QString();
    }
    QString storedText(const char* field, int64_t pk) { return bk::editors::trimmedText(stored("photo", field, pk)); }

    QString sources, resized, picks, global;
};

} // namespace imagetest
