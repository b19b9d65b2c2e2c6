// The catalogue's calls that open a picker, answered by the real dialogs:
// the category picker by key with show(1), and the product lookup the
// product table makes with itself.

#include "EditorsTestSupport.h"

#include "CatalogPickers.h"
#include "bkListBox.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkwCatalogPickers.h"
#include "bkwCategory2CursorAdapter.h"
#include "bkwProductCursorAdapter.h"
#include "bkwProductLookupForm.h"

#include <QPointer>
#include <QTest>

using namespace editorstest;
using bk::Value;

namespace {

class PickerTwins : public EditorsTest {
protected:
    // Saves one category and returns its key, which a later call can pass as the parent; 0 puts it
    // at the top level. It uses EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    int64_t addCategory(bkwCategory2CursorAdapter& t, const std::string& name, int64_t parent = 0)
    {
        t.new_();
        t.replace(QStringLiteral("name"), Value(name));
        t.replace(QStringLiteral("fkParent"), Value(parent));
        EXPECT_TRUE(t.save()) << t.cErrorText().toStdString();
        return t.getPK();
    }
};

} // namespace

TEST_F(PickerTwins, CategoryTableAnswersWhatThePersonChose)
{
    auto t = CatalogWorld::make<bkwCategory2CursorAdapter>();
    const int64_t apparel = addCategory(*t, "Apparel");
    const int64_t shoes = addCategory(*t, "Shoes", apparel);
    // Row 1 is Shoes, listed after its parent, and its name comes back with the whole path,
    // "Apparel:Shoes". Cancel with a row selected and OK with none both have to answer key 0 and
    // an empty name.
    const struct {
        const char* what;
        int row; // -1: none chosen
        bool cancel;
        qint64 pk;
        QString name;
    } cases[] = {
        {"a row with OK", 1, false, shoes, QStringLiteral("Apparel:Shoes")},
        {"a row, then Cancel", 1, true, 0, QString()},
        {"no row with OK", -1, false, 0, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QPointer<bkwCategoryPicker>> made;
        // The picker is modal, so the calls below return only once it is closed. The answers are
        // therefore prepared beforehand and given from inside this callback each time a picker is
        // shown.
        bk::test::WhenShown<bkwCategoryPicker> person([&](bkwCategoryPicker* shown) {
            made.emplace_back(shown);
            EXPECT_EQ(shown->lstPicker->count(), 2);
            if (c.row >= 0) shown->lstPicker->setCurrentRow(c.row);
            // The cast gives both branches of the conditional one common type, the button base
            // class that press can take.
            press(c.cancel ? static_cast<QAbstractButton*>(shown->ctrOKCancel->cmdCancel) : shown->ctrOKCancel->cmdOK);
        });
        EXPECT_EQ(t->getFullNameWithPicker(), c.name);
        EXPECT_EQ(t->getPKWithPicker(), c.pk);
        // The same choice is asked for a third way, without the table, so the two table calls and
        // the free function must agree.
        const bk::catalog::CategoryChoice choice = bk::catalog::pickCategory(m_session.id());
        EXPECT_EQ(choice.pk, c.pk);
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(person.times, 3) << "a new dialog, shown modally, each time";
        // The pickers are deleted by posted events, which have to be delivered before the pointers
        // can be seen to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& p : made) EXPECT_TRUE(p.isNull()) << "each ended once its answer was read";
    }
}

TEST_F(PickerTwins, ProductTableLooksUpBySkuThroughTheDialog)
{
    for (auto [pk, sku, name] : {std::tuple{4, "PICK", "Picked"}, std::tuple{5, "PICKLE", "Jar"}})
        row("product", {"pk", "sku", "name"}, {Value(int64_t(pk)), Value(sku), Value(name)});
    auto p = CatalogWorld::make<bkwProductCursorAdapter>();
    p->setLAllProducts(true);
    p->query();
    // "pick" fits the start of both SKUs and must answer 0, though PICK equals it but for case.
    // "pickl" fits only PICKLE and answers its key 5. The full PICKLE answers 0 because of the
    // Cancel.
    const struct {
        const char* typed;
        bool cancel;
        qint64 pk;
    } cases[] = {{"pick", false, 0}, {"pickl", false, 5}, {"PICKLE", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        bk::test::WhenShown<bkwProductLookupForm> person([&](bkwProductLookupForm* shown) {
            EXPECT_EQ(shown->property("oCursor").value<QObject*>(), p.get()) << "made with the product table";
            QTest::keyClicks(shown->txtSKU, QString::fromLatin1(c.typed));
            // When the typed text leaves OK disabled, Cancel is pressed instead, as the dialog
            // must be closed in some way for the lookup to return.
            if (c.cancel || !shown->ctrOKCancel->cmdOK->isEnabled()) press(shown->ctrOKCancel->cmdCancel);
            else press(shown->ctrOKCancel->cmdOK);
        });
        EXPECT_EQ(p->getPKByLookup(), c.pk);
        EXPECT_EQ(person.times, 1);
    }
}
