// Every key and every row of the shipped class-lookup table, under the
// classes the program itself registers: each key resolves to a class that
// can be made, each row names one.

#include "Globals.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "TextCompare.h"
#include "bkwObjectFactory.h"
#include "procutils.h"
#include "registerClasses.h"
#include "registerDataClasses.h"
#include "registerShellClasses.h"
#include "registerSubsystems.h"
#include "registerUiClasses.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <set>

namespace {

// The registrations a run of the program makes, and nothing more: the
// start-up's own (framework and shell), then the entry program's; the
// program's factory over the shipped tables, and the application object.
class KeyWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_CONFIG_HOME", (root.path() + QStringLiteral("/user")).toLocal8Bit());
        bk::setCommonFoldersRoot(root.path() + QStringLiteral("/shared"));
        bk::core::registerClasses();
        bk::data::registerClasses();
        bk::ui::registerClasses();
        bk::shell::registerClasses();
        registerSubsystemClasses();
        factory = std::make_unique<bkwObjectFactory>();
        ASSERT_TRUE(factory->init());
        factoryScope.emplace("oFactory", bk::QObjectAdapter::wrap(factory.get()));
        app.reset(factory->make(QStringLiteral("Wexmora")));
        ASSERT_NE(app, nullptr);
        appScope.emplace("oApp", bk::QObjectAdapter::wrap(app.get()));
        table = bk::loadReferenceTable(std::string(WEXMORA_TABLES_DIR) + "/classFactory.csv");
        ASSERT_GT(table->reccount(), 0);
    }
    void TearDown() override
    {
        appScope.reset();
        app.reset();
        factoryScope.reset();
        factory.reset();
    }
    QString field(bk::RecNo r, const char* name) const
    {
        return QString::fromStdString(bk::rtrim(table->value(r, name).text())).trimmed();
    }

    QTemporaryDir root;
    std::unique_ptr<bkwObjectFactory> factory;
    std::unique_ptr<QObject> app;
    std::optional<bk::GlobalScope> factoryScope, appScope;
    bk::CursorPtr table;
};

} // namespace

TEST_F(KeyWalk, EveryRowOfTheLookupTableNamesARegisteredClass)
{
    for (bk::RecNo r = 1; r <= table->reccount(); ++r) {
        const QString cls = field(r, "class");
        SCOPED_TRACE((field(r, "searchKey") + QStringLiteral(" -> ") + cls).toStdString());
        EXPECT_FALSE(cls.isEmpty()) << "a row that names no class";
        EXPECT_TRUE(bkObjectFactory::isRegistered(cls));
    }
}

// In a run the application object exists, so the rows for it are the ones
// that apply: every key of the table makes an object of a registered class.
TEST_F(KeyWalk, EveryKeyResolvesToARegisteredClassInARun)
{
    std::set<QString> walked;
    for (bk::RecNo r = 1; r <= table->reccount(); ++r) {
        const QString key = field(r, "searchKey");
        if (!walked.insert(key.toUpper()).second) continue;
        SCOPED_TRACE(key.toStdString());
        QString cls, lib, module;
        ASSERT_TRUE(bkObjectFactory::parseCreationText(factory->getClass(key), cls, lib, module)) << "resolves to no class";
        EXPECT_TRUE(bkObjectFactory::isRegistered(cls)) << "resolves to " << cls.toStdString() << ", which is not registered";
    }
    EXPECT_GT(walked.size(), 200u);
}
