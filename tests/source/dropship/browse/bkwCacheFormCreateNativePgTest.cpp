// Supplier products made into products of a catalogue file on the native
// back end, the supplier catalogue on the test PostgreSQL: the same single
// transaction per product over the file's own transactions.

#include "CacheCreateWorld.h"

#include "../SupplierServer.h"

#include "Globals.h"
#include "bkRuntimeError.h"
#include "bkwCacheForm.h"
#include "registerDropshipClasses.h"

namespace {

using namespace formstest;
using bk::Value;

class CacheCreateOnFile : public FormsTest, protected cachecreate::CreateWorld {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string noServer = suppliers.open();
        if (!noServer.empty()) GTEST_SKIP() << noServer;
        bk::dropship::registerClasses();
        cachecreate::fillSuppliers(suppliers.db());
        cachecreate::fillCatalogue(*this);
        remote.setProperty("lFeedACUEnabled", true);
        m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
        auto settings = std::dynamic_pointer_cast<bk::Record>(bk::Globals::get("oConfigDropShip").object());
        ASSERT_TRUE(settings);
        const std::string why = start(suppliers.db(), *this, services, app, remote, *settings);
        ASSERT_TRUE(why.empty()) << why;
    }
    void TearDown() override
    {
        cachecreate::onLinkSave() = nullptr;
        FormsTest::TearDown();
        m_remote.reset();
        suppliers.close();
    }
    Made madeFor(int64_t cacheProduct) { return CreateWorld::madeFor(*this, cacheProduct); }

    cachetest::SupplierServer suppliers;
    QObject remote;
    std::optional<bk::GlobalScope> m_remote;
};

TEST_F(CacheCreateOnFile, EachProductIsWrittenWholeOrNotAtAll)
{
    auto* f = made<bkwCacheForm>("bkwCacheAcuSportForm");
    ASSERT_NE(f, nullptr);
    f->resize(760, 520);
    f->show();
    f->chkAll->click();
    cachecreate::onLinkSave() = [](int64_t cacheProduct) {
        if (cacheProduct == 4) throw bkRuntimeError(1105, "Error writing to file.");
    };
    // The catalogue has the rifle: the scope, the knife and the saver tick.
    f->selectAllRows();
    ASSERT_EQ(f->nSelected(), 3);
    Shown seen;
    auto person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 2);
    EXPECT_EQ(madeFor(2), (Made{1, 1, 1, 1}));
    EXPECT_EQ(madeFor(3), (Made{1, 1, 0, 0}));
    EXPECT_EQ(madeFor(4), (Made{0, 0, 0, 0}));
    EXPECT_EQ(services.messages, QStringList{"2 products created, 1 failed"});
    EXPECT_EQ(QDir(images.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(tempImages().isEmpty());

    // Only the one left ticks now; alone, the dialog shows its cost.
    cachecreate::onLinkSave() = nullptr;
    services.messages.clear();
    person.reset();
    f->selectAllRows();
    ASSERT_EQ(f->nSelected(), 1);
    person = answer(seen);
    EXPECT_EQ(f->createAllProducts(), 1);
    EXPECT_EQ(seen.costText, QStringLiteral("$ 10.00"));
    EXPECT_EQ(madeFor(4), (Made{1, 1, 0, 0}));
    EXPECT_DOUBLE_EQ(stored("select basePrice from product where fkCacheProduct = 4").toDouble(), 20);
    EXPECT_TRUE(services.messages.isEmpty()) << services.messages.join('|').toStdString();
}

} // namespace
