// The supplier category map form over the catalogue on the test PostgreSQL
// and the real supplier catalogue classes reading its tables in a second
// database.

#include "../FormsTestSupport.h"

#include "../../dropship/CacheCatalog.h"

#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkHostCallButton.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkGridCells.h"
#include "bkwCategoryCacheMapForm.h"
#include "registerDropshipClasses.h"

#include <QLabel>

namespace {

using namespace formstest;

// Feeds 1 AcuSport, 2 Sports South, 3 ParkDesigns (switched off) and 4
// Vault Hunters, for which the remote configuration has no switch. Feed 1's
// tree: Guns > Rifles > Bolt Action, with Optics beside Guns; feed 2 one
// category. The map already holds feed 1's Guns, mapped and a firearm, and a
// row of a supplier category that left the feed.
class MapForm : public FormsFixture<cachetest::CacheCatalog> {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        bk::dropship::registerClasses();
        cacheDb().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
                       "(2, 'Sports South', 'SS', true), (3, 'ParkDesigns', 'PD', true), (4, 'Vault Hunters', 'VHX', true)");
        cacheDb().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
                       "(1, 0, 1, 'Guns', 'Guns'), (2, 1, 1, 'Rifles', '     Guns:Rifles'), "
                       "(3, 2, 1, 'Bolt Action', '          Guns:Rifles:Bolt Action'), (4, 0, 1, 'Optics', 'Optics'), "
                       "(5, 0, 2, 'Knives', 'Knives'), (6, 0, 3, 'Benches', 'Benches')");
        for (const auto& [pk, name, full] : {std::tuple{1, "Firearms", "Firearms"}, {2, "Rifles", "Firearms:Rifles"},
                                             {3, "Scopes", "Scopes"}})
            insertRow("category2", {"pk", "name", "fullname", "fkparent", "webfktree"},
                      {bk::Value(int64_t(pk)), bk::Value(name), bk::Value(full), bk::Value(int64_t(pk == 2 ? 1 : 0)),
                       bk::Value(int64_t(1))});
        insertRow("CATEGORYCACHEMAP", {"fkcachefeed", "fkcachecategory", "fkcategory", "isfflshiponly"},
                  {bk::Value(int64_t(1)), bk::Value(int64_t(1)), bk::Value(int64_t(1)), bk::Value(true)});
        insertRow("CATEGORYCACHEMAP", {"fkcachefeed", "fkcachecategory", "fkcategory", "isfflshiponly"},
                  {bk::Value(int64_t(1)), bk::Value(int64_t(99)), bk::Value(int64_t(3)), bk::Value(false)});
        remote.setProperty("lFeedACUEnabled", true);
        remote.setProperty("lFeedSSEnabled", true);
        remote.setProperty("lFeedPDEnabled", false);
        m_remote.emplace("oRemoteConfig", bk::QObjectAdapter::wrap(&remote));
    }
    void TearDown() override
    {
        FormsFixture::TearDown();
        m_remote.reset();
    }
    bkwCategoryCacheMapForm* openMap()
    {
        auto* f = qobject_cast<bkwCategoryCacheMapForm*>(
            bkObjectFactory::createInstance(QStringLiteral("bkwCategoryCacheMapForm"), {}));
        EXPECT_NE(f, nullptr);
        if (f) {
            opened << f;
            QObject::connect(f->oWait, &QLineEdit::textChanged, f, [this](const QString& t) { bar << t; });
        }
        return f;
    }
    void chooseFeed(bkwCategoryCacheMapForm* f, qint64 feed)
    {
        const int i = f->cboFeed->findData(feed);
        ASSERT_GE(i, 0);
        f->cboFeed->setCurrentIndex(i);
        emit f->cboFeed->activated(i);
    }
    // The rows the grid shows as "supplier path | own path | firearm".
    QStringList gridRows(bkwCategoryCacheMapForm* f)
    {
        QStringList rows;
        const QAbstractItemModel* m = f->grdSelect->model();
        for (int r = 0; r < m->rowCount(); ++r)
            rows << QStringLiteral("%1 | %2 | %3")
                        .arg(m->index(r, 0).data().toString().trimmed(), m->index(r, 1).data().toString().trimmed(),
                             m->index(r, 2).data(Qt::EditRole).toBool() ? QStringLiteral("F") : QString());
        return rows;
    }
    std::string storedMap(int64_t feed)
    {
        std::string out;
        bk::CursorPtr c = store().select("SELECT fkCacheCategory, fkCategory, isFFLShipOnly FROM CATEGORYCACHEMAP WHERE "
                                         "fkCacheFeed = " + std::to_string(feed) + " ORDER BY fkCacheCategory");
        for (bk::RecNo r = 1; r <= c->reccount(); ++r)
            out += std::to_string(c->value(r, 0).toInt()) + ">" + std::to_string(c->value(r, 1).toInt()) +
                   (c->value(r, 2).toBool() ? "F " : " ");
        return out;
    }

    QObject remote;
    std::optional<bk::GlobalScope> m_remote;
};

TEST_P(MapForm, OpensEmptyOfferingOnlyTheSuppliersSwitchedOn)
{
    bkwCategoryCacheMapForm* f = openMap();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Map Cache Categories"));
    EXPECT_EQ(f->nFKFeed(), 0);
    EXPECT_EQ(f->oCursor()->nFilterCount(), 0);
    EXPECT_TRUE(gridRows(f).isEmpty());
    // The switches' names are matched whatever their case; no switch is off.
    QStringList offered;
    for (int i = 0; i < f->cboFeed->count(); ++i)
        offered << f->cboFeed->itemText(i).trimmed() + QLatin1Char('=') + f->cboFeed->itemData(i).toString();
    EXPECT_EQ(offered, (QStringList{"AcuSport=1", "Sports South=2"}));
    EXPECT_EQ(f->aFeeds().size(), 2);
    EXPECT_EQ(f->cmdSync, nullptr);
    EXPECT_TRUE(f->cmdAdd->isHidden());
    EXPECT_TRUE(f->cmdDelete->isHidden());
    // The own categories for the edit page, full names and keys.
    QStringList own;
    for (const QVariant& row : f->aCategories()) own << row.toList().value(0).toString().trimmed();
    EXPECT_EQ(own, (QStringList{"Firearms", "Firearms:Rifles", "Scopes"}));
    EXPECT_EQ(f->lblCategory->text(), QStringLiteral("Ridgeline Category"));
}

TEST_P(MapForm, ChoosingASupplierCompletesItsMapAndListsItByPath)
{
    bkwCategoryCacheMapForm* f = openMap();
    ASSERT_NE(f, nullptr);
    chooseFeed(f, 1);
    EXPECT_EQ(f->nFKFeed(), 1);
    // New supplier categories unmapped and no firearms; the one gone lost
    // its row; another supplier's map untouched.
    EXPECT_EQ(storedMap(1), "1>1F 2>0 3>0 4>0 ");
    EXPECT_EQ(storedMap(2), "");
    EXPECT_EQ(gridRows(f), (QStringList{"Guns | Firearms | F", "Guns:Rifles |  | ", "Guns:Rifles:Bolt Action |  | ",
                                        "Optics |  | "}));
    EXPECT_TRUE(bar.contains(QStringLiteral("Refreshing...")));
    EXPECT_TRUE(f->oWait->isHidden());
    EXPECT_TRUE(f->updatesEnabled());
    // Another supplier: its own rows only, and they are made too.
    chooseFeed(f, 2);
    EXPECT_EQ(gridRows(f), QStringList{"Knives |  | "});
    EXPECT_EQ(storedMap(2), "5>0 ");
}

TEST_P(MapForm, ASavedMappingShowsInTheGridAtOnce)
{
    bkwCategoryCacheMapForm* f = openMap();
    ASSERT_NE(f, nullptr);
    f->show();
    chooseFeed(f, 1);
    f->oCursor()->skip(1); // Guns:Rifles
    f->edit();
    EXPECT_EQ(f->txtCacheCategory->text().trimmed(), QStringLiteral("Guns:Rifles"));
    EXPECT_TRUE(f->txtCacheCategory->isReadOnly());
    const int rifles = f->cboCategory->findData(qint64(2));
    ASSERT_GE(rifles, 0);
    f->cboCategory->setCurrentIndex(rifles);
    emit f->cboCategory->activated(rifles);
    f->chkFirearm->click();
    ASSERT_TRUE(f->save());
    EXPECT_EQ(storedMap(1), "1>1F 2>2F 3>0 4>0 ");
    EXPECT_EQ(gridRows(f), (QStringList{"Guns | Firearms | F", "Guns:Rifles | Firearms:Rifles | F",
                                        "Guns:Rifles:Bolt Action |  | ", "Optics |  | "}));
    screenshot(f, QStringLiteral("forms_category_cache_map_grid"));
    f->edit();
    screenshot(f, QStringLiteral("forms_category_cache_map_edit"));
    f->cancelEdit();
    // Released, not hidden, on close.
    QPointer<bkwCategoryCacheMapForm> gone = f;
    f->closeRequest();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

INSTANTIATE_TEST_SUITE_P(Drivers, MapForm, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
