#pragma once

// The editors' tests: a catalogue on the native back end in the test's data
// session, the framework's and the editors' classes known to the factory,
// and an application whose messages and questions are recorded.

#include "AppServices.h"
#include "EditorKit.h"
#include "ModalDriver.h"
#include "NativeCatalog.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"

#include <QDir>
#include <QImage>
#include <QWidget>

namespace editorstest {

using bk::test::press;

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

class EditorsTest : public catalogtest::CatalogBase {
protected:
    void SetUp() override
    {
        catalogtest::CatalogBase::SetUp();
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::AppServices::install(&services);
        oApp->set("cWebApp", bk::Value("BigCommerce"));
    }
    void TearDown() override
    {
        bk::AppServices::install(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        catalogtest::CatalogBase::TearDown();
    }
    // A new object of that class through the factory, owned by the test.
    template <typename T>
    T* dialog(const QString& key, const QVariantList& values = {})
    {
        QObject* o = bkObjectFactory::instance().make(key, {}, {}, values);
        auto* t = qobject_cast<T*>(o);
        if (o && !t) bk::MemberKit::release(o);
        return t;
    }
    // One row of a catalogue table, written as another program would.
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

} // namespace editorstest
