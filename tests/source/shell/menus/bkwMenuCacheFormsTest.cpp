// Drop Ship > "AcuSport Product Cache" from the main window with the
// drop-ship switch and both feed switches on: the real form manager opens
// the real supplier form over a native catalogue, the supplier catalogue on
// the test PostgreSQL.

#include "MenuWorld.h"

#include "NativeStore.h"
#include "../../dropship/SupplierServer.h"

#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkwCacheForm.h"
#include "bkwFormMgr.h"

#include <QApplication>
#include <QDir>

using menutest::MenuWorld;
using menutest::NativeStore;

namespace {

class CacheFormsMenu : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        const std::string why = suppliers.open();
        if (!why.empty()) GTEST_SKIP() << why;
        catalogue.file.open(catalogue, catalogue.dir.file("data/cacheforms"));
        catalogue.insertRow("product", {"sku", "name", "upc"},
                            {bk::Value("R-1"), bk::Value("Our rifle"), bk::Value("012345678905")});
        suppliers.addFeed(1, "AcuSport", "Acu");
        suppliers.addFeed(2, "Sports South", "SS");
        suppliers.db().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES (1, 0, 1, 'Guns', 'Guns')");
        suppliers.db().exec("INSERT INTO Product (pk, fkFeed, fkCategory, active, isDropShippable, sku, upc, name, "
                            "oemName, quantity, retailPrice) VALUES "
                            "(1, 1, 1, true, true, 'ACU-100', '012345678905', 'Bolt rifle', 'Ridge', 4, 499.99), "
                            "(2, 1, 1, true, true, 'ACU-200', '036000291452', 'Rifle scope', 'Optix', 2, 150), "
                            "(3, 1, 1, true, true, 'ACU-300', '111111111111', 'Sling', 'Ridge', 8, 20)");
    }
    void TearDown() override
    {
        if (manager) manager->closeAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_forms.reset();
        manager.reset();
        if (catalogue.file.scope) catalogue.file.close(catalogue);
        suppliers.close();
        MenuWorld::TearDown();
    }

    cachetest::SupplierServer suppliers;
    NativeStore catalogue;
    std::unique_ptr<bkFormMgr> manager;
    std::optional<bk::GlobalScope> m_forms;
};

TEST_F(CacheFormsMenu, TheDropShipPadOpensTheAcuSportFormOverTheCatalogue)
{
    open({{"cDatabase", QString::fromStdString(catalogue.file.path)}, {"cCompanyName", QStringLiteral("Ridgeline")}}, {},
         {{"lDropShipEnabled", true}, {"lFeedACUEnabled", true}, {"lFeedSSEnabled", true}});
    manager.reset(qobject_cast<bkFormMgr*>(factory->make(QStringLiteral("FormMgr"))));
    ASSERT_NE(manager, nullptr);
    m_forms.emplace("oForms", bk::QObjectAdapter::wrap(manager.get()));
    ASSERT_TRUE(choose(popup("_cache"), QStringLiteral("AcuSport Product Cache")));

    bkwCacheForm* cache = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<bkwCacheAcuSportForm*>(w)) cache = c;
    ASSERT_NE(cache, nullptr) << boxTexts().join('|').toStdString();
    EXPECT_EQ(cache->windowTitle(), QStringLiteral("AcuSport Product Cache"));
    // The menu's category-map command closes the forms by this name.
    EXPECT_TRUE(cache->name().startsWith(QStringLiteral("bkwCache")));
    cache->resize(760, 480);
    cache->chkAll->click();
    EXPECT_EQ(cache->oCursor()->nFilterCount(), 3);
    // The rifle is in the catalogue already: only the other two tick.
    cache->selectAllRows();
    EXPECT_EQ(cache->nSelected(), 2);
    EXPECT_EQ(cache->cmdCreate->text(), QStringLiteral("Add 2 &Products to Ridgeline Catalog"));
    cache->grdSelect->selectRow(2);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cache->grab().toImage().save(folder + QStringLiteral("/shell_dropship_cache_list.png")));
}

} // namespace
