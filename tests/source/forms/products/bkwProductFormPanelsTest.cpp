// The editor panels hosted by the product form: what they ask of their host
// (the quantity box, lSaveQty, the collection list, the brand's templates)
// answered by the real form.

#include "ProductFormSupport.h"

#include "bkTextBox.h"
#include "bkwStockPanels.h"

#include <QTest>

namespace {

using namespace producttest;

class HostedPanels : public ProductFormTest {};

TEST_F(HostedPanels, TheThresholdPanelReadsTheQuantityBoxAndMarksTheQuantityForTheSave)
{
    catalogue();
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    f->show();
    f->pgfProduct->setCurrentWidget(f->pagePrice);
    auto* threshold = qobject_cast<bkwThreshold*>(f->ctrThreshold);
    ASSERT_NE(threshold, nullptr);
    f->txtQuantity->selectAll();
    QTest::keyClicks(f->txtQuantity, QStringLiteral("10"));
    threshold->txtThreshold->selectAll();
    QTest::keyClicks(threshold->txtThreshold, QStringLiteral("3"));
    QTest::keyClick(threshold->txtThreshold, Qt::Key_Return);
    EXPECT_EQ(threshold->txtAvailable->text(), QStringLiteral("7"));
    ASSERT_TRUE(f->save());
    // The panel set lSaveQty during the save; the post-save used and cleared it.
    EXPECT_FALSE(f->lSaveQty());
    EXPECT_EQ(storedTime("select lastQtySave from product where pk = 1"), clock);
    f->hide();
}

TEST_F(HostedPanels, TheCollectionPanelIsOfferedThePreferredCollections)
{
    catalogue();
    remote->set("lCollectionEnabled", bk::Value(true));
    store().exec("update product set fkCollectionType = 3 where pk = 2", {});
    bkwProductForm* f = editing(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->ctrCollection, nullptr);
    const QVariantList rows = f->aCollectionList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].toList().value(0).toString().trimmed(), QStringLiteral("Blue Hat"));
    EXPECT_EQ(rows[0].toList().value(1).toLongLong(), 2);
}

} // namespace
