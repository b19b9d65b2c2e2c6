// The supplier category picker over the real supplier catalogue classes,
// which read its tables in a second database on the test PostgreSQL: one
// feed's tree, and the pk the caller reads after OK or Cancel.

#include "../../dropship/CacheCatalog.h"

#include "AppServices.h"
#include "bkOKCancelButtons.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "bkwDropShipDialogs.h"
#include "bkwModalDialog.h"
#include "registerEditorsClasses.h"
#include "registerUiClasses.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QTreeWidgetItem>

namespace {

// Gives the dialogs a fixed company name, so nothing shown depends on the machine running the
// test.
class Services : public bk::AppServices {
public:
    QString cCompanyName() const override { return QStringLiteral("Wexmora Outfitters"); }
};

class CacheCategoryPicker : public cachetest::CacheCatalog {
protected:
    void SetUp() override
    {
        CacheCatalog::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it is
        // checked here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        bk::ui::registerClasses();
        bk::editors::registerClasses();
        bk::AppServices::install(&services);
        // Feed 1 gets Guns with Rifles below it, and Optics; feed 2 gets Knives. An fkParent of 0
        // marks a top category. Rifles has pk 2, the value the OK case expects to read back.
        cacheDb().exec("INSERT INTO feed (pk, name, shortName, active) VALUES (1, 'AcuSport', 'Acu', true), "
                       "(2, 'Sports South', 'SS', true)");
        cacheDb().exec("INSERT INTO Category (pk, fkParent, fkFeed, name, fullName) VALUES "
                       "(1, 0, 1, 'Guns', 'Guns'), (2, 1, 1, 'Rifles', '     Guns:Rifles'), "
                       "(4, 0, 1, 'Optics', 'Optics'), (5, 0, 2, 'Knives', 'Knives')");
    }
    void TearDown() override
    {
        // Dialogs waiting for deletion are destroyed here, while the services and the database
        // they may use are still in place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The services object is a member of the fixture, so the installed pointer is withdrawn
        // before the object goes.
        bk::AppServices::install(nullptr);
        CacheCatalog::TearDown();
    }
    DialogPtr open(qint64 feed)
    {
        return DialogPtr(bkObjectFactory::instance().make(QStringLiteral("cacheCategorySelection"), {}, {}, {feed}));
    }
    // Gives null when the factory returned nothing or another class, so the tests assert on it
    // before using the dialog.
    static bkwCacheCategorySelection* of(const DialogPtr& d) { return qobject_cast<bkwCacheCategorySelection*>(d.get()); }
    // Every node's text below the root, depth first.
    static QStringList below(QTreeWidgetItem* node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i) out << node->child(i)->text(0) << below(node->child(i));
        return out;
    }
    // Searches depth first below the node and returns the first match, or null. The text of the
    // starting node itself is not compared.
    static QTreeWidgetItem* named(QTreeWidgetItem* node, const QString& text)
    {
        for (int i = 0; i < node->childCount(); ++i) {
            if (node->child(i)->text(0) == text) return node->child(i);
            if (QTreeWidgetItem* deeper = named(node->child(i), text)) return deeper;
        }
        return nullptr;
    }

    Services services;
};

TEST_P(CacheCategoryPicker, ShowsOneFeedsTreeAndAnswersThePickedCategory)
{
    const struct {
        qint64 feed;
        QStringList nodes;
    } feeds[] = {{1, {QStringLiteral("Guns"), QStringLiteral("Rifles"), QStringLiteral("Optics")}},
                 {2, {QStringLiteral("Knives")}}};
    for (const auto& f : feeds) {
        SCOPED_TRACE(f.feed);
        DialogPtr d = open(f.feed);
        ASSERT_NE(of(d), nullptr);
        bkTreeview* tree = of(d)->ctrTree->tvSelect;
        ASSERT_EQ(tree->topLevelItemCount(), 1);
        QTreeWidgetItem* root = tree->topLevelItem(0);
        EXPECT_EQ(bkTreeview::nodeKey(root), QStringLiteral("Store"));
        QStringList shown = below(root);
        // Both lists are sorted, so the test checks which categories appear and not their order:
        // feed 1 compares as Guns, Optics, Rifles.
        shown.sort();
        QStringList expected = f.nodes;
        expected.sort();
        EXPECT_EQ(shown, expected) << "only that feed's categories";
        if (f.feed == 1) {
            of(d)->ctrTree->expandTreeview();
            const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
            QDir().mkpath(folder);
            // The qualified call picks the plain widget show, so the dialog goes on screen for the
            // picture without its own way of running.
            of(d)->QWidget::show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(of(d)->grab().toImage().save(folder + QStringLiteral("/bkwCacheCategorySelection.png")));
            of(d)->QWidget::hide();
        }
    }

    // Rifles is picked in the Cancel case too, so the 0 there comes from cancelling and not from
    // an empty selection. OK on the root also gives 0, which means the caller cannot tell the two
    // apart by the pk.
    const struct {
        const char* how;
        const char* node; // null: the root
        bool cancel;
        qint64 picked;
    } cases[] = {{"OK on Rifles", "Rifles", false, 2}, {"Cancel", "Rifles", true, 0}, {"OK on the root", nullptr, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        DialogPtr d = open(1);
        ASSERT_NE(of(d), nullptr);
        bkTreeview* tree = of(d)->ctrTree->tvSelect;
        QTreeWidgetItem* node = c.node ? named(tree->topLevelItem(0), QString::fromLatin1(c.node)) : tree->topLevelItem(0);
        ASSERT_NE(node, nullptr);
        // Has to come before the click, since the button acts on the current item.
        tree->setCurrentItem(node);
        // As a mouse click comes: through the button's clicked signal.
        QAbstractButton* button = c.cancel ? static_cast<QAbstractButton*>(of(d)->ctrOKCancel->cmdCancel)
                                           : static_cast<QAbstractButton*>(of(d)->ctrOKCancel->cmdOK);
        button->click();
        // Read after the click: the button hides the dialog but does not destroy it, and d still
        // owns it.
        EXPECT_EQ(of(d)->nCatPK(), c.picked);
        EXPECT_TRUE(of(d)->isHidden()) << "kept for the caller to read";
    }
}

// Runs the whole test once per database driver.
INSTANTIATE_TEST_SUITE_P(Drivers, CacheCategoryPicker, ::testing::Values("QPSQL", "QODBC"), pgtest::driverName);

} // namespace
