#pragma once

// The fixture of the control tests: the object kit's fixture with the
// framework's classes known to the factory and every pause cut to nothing.

#include "ControlKit.h"
#include "ObjectKitTestSupport.h"
#include "registerUiClasses.h"

#include <QDir>
#include <QFile>
#include <QWidget>

namespace uitest {

class UiTest : public kit::KitTest {
protected:
    void SetUp() override
    {
        kit::KitTest::SetUp();
        bk::ui::registerClasses();
        bk::ui::setPauseScale(0);
        // The program's reference tables with the fixtures' class lookup.
        const QString folder = tmp.qpath() + QStringLiteral("/tables");
        QDir().mkpath(folder);
        for (const QString& source : {QStringLiteral(WEXMORA_FIXTURES_DIR "/classlookup"),
                                      QStringLiteral(WEXMORA_FIXTURES_DIR "/../../tables")}) {
            for (const QString& f : QDir(source).entryList(QDir::Files))
                QFile::copy(source + QLatin1Char('/') + f, folder + QLatin1Char('/') + f);
        }
        bk::ReferenceTables::setFolder(folder.toStdString());
    }
    void TearDown() override
    {
        bk::ui::setPauseScale(1);
        kit::KitTest::TearDown();
    }
};

} // namespace uitest
