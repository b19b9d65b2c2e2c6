#pragma once

// The custom-field file tests: the editors' world with its host editor (a
// catalogue on the native back end, an application whose messages and
// questions are recorded) with this subsystem's classes known to the
// factory too, and files written into the test's own folder.

#include "host/HostTestSupport.h"
#include "ControlKit.h"
#include "bkProgress.h"
#include "registerDataClasses.h"
#include "registerExchangeClasses.h"

#include <QFile>

namespace cfexchangetest {

using editorstest::RecordingServices;

class ExchangeTest : public editorstest::HostTest {
protected:
    void SetUp() override
    {
        editorstest::HostTest::SetUp();
        bk::data::registerClasses();
        bk::exchange::registerClasses();
        // The application's progress window is the shell's; the framework's
        // own stands in for it under the class the class lookup names.
        bk::ui::registerKit<bkProgress>(QStringLiteral("bkwProgress"));
        // Its pause on showing returns at once.
        bk::ui::setPauseScale(0);
    }
    void TearDown() override
    {
        bk::ui::setPauseScale(1);
        editorstest::HostTest::TearDown();
    }
    // One value as the database holds it.
    bk::Value sql(const std::string& select) { return catalogtest::CatalogWorld::stored(select); }
    // A file of the test's folder with exactly these bytes.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir::current().filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
};

} // namespace cfexchangetest
