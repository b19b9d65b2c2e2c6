#pragma once

// The custom-field file tests: a catalogue on the native back end, the
// framework's and this subsystem's classes known to the factory, an
// application whose messages and questions are recorded, and files written
// into the test's own folder.

#include "AppServices.h"
#include "ModalDriver.h"
#include "NativeCatalog.h"
#include "registerExchangeClasses.h"
#include "registerUiClasses.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

namespace cfexchangetest {

class RecordingServices : public bk::AppServices {
public:
    int messageBox(const QString& text, const QString&, int, int) override
    {
        messages << text.trimmed();
        return 1;
    }
    bool yesNo(const QString& text, int, bool) override
    {
        questions << text;
        return answerYes;
    }
    QStringList messages, questions;
    bool answerYes = true;
};

class ExchangeTest : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        catalogtest::CatalogBase::SetUp();
        bk::ui::registerClasses();
        bk::exchange::registerClasses();
        bk::AppServices::install(&services);
        oApp->set("cWebApp", bk::Value("BigCommerce"));
    }
    void TearDown() override
    {
        bk::AppServices::install(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalogtest::CatalogBase::TearDown();
    }
    // A file of the test's folder with exactly these bytes.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir::current().filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    void row(const std::string& table, const std::vector<std::string>& cols, const std::vector<bk::Value>& values)
    {
        insertRow(table, cols, values);
    }
    // The window drawn offscreen into the screenshots folder.
    static void screenshot(QWidget* w, const QString& name)
    {
        const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
        QDir().mkpath(folder);
        w->QWidget::show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
        w->QWidget::hide();
    }

    RecordingServices services;
};

} // namespace cfexchangetest
