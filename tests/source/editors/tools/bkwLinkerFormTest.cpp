// The record linkers over a catalogue on the native back end: what each side
// lists, the labels and previews, what Link writes (and, when the web save is
// refused, that it writes nothing), and the dialog closing after the last
// pair.

#include "EditorsTestSupport.h"

#include "bkCursorAdapter.h"
#include "bkGridCells.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkwLinkerForm.h"
#include "bkwSmallControls.h"

#include <QPointer>

using namespace editorstest;
using bk::Value;

namespace {

// Plants back-office and web rows in the catalogue, opens a linker dialog over them, and reads the
// tables back with SQL to see what the Link button did. Where a side holds several rows, choose()
// makes one current on that side first, because Link works on the current pair. The app object,
// the store and the recorded service messages are shared by the dialog and the checks, so tests
// that loop over cases delete their rows, and clear the messages they compare, between cases. A
// dialog that survives its test goes through release(); one that has linked its last pair closes
// itself and must not be touched again.
class Linkers : public EditorsTest {
protected:
    // The system name goes in after the base set-up and before any dialog opens. The label test
    // puts its own names over it case by case.
    void SetUp() override
    {
        EditorsTest::SetUp();
        oApp->set("cPOSSystem", Value("QuickBooks"));
    }
    // A product as the back office brought it (posPK, no web key) or as the
    // web store brought it (a web key, no posPK).
    void backOfficeProduct(int64_t pk, const char* posPK, const char* sku, const char* upc, const char* name,
                           int64_t family = 0)
    {
        // A productNumber of 0 stands for no web key. The family defaults to 0, a product on its
        // own; a non-zero family makes it a family member, which the linker does not offer.
        row("product", {"pk", "posPK", "productNumber", "attributeID", "fkFamily", "sku", "upc", "name"},
            {Value(pk), Value(posPK), Value(int64_t(0)), Value(int64_t(0)), Value(family), Value(sku), Value(upc),
             Value(name)});
    }
    void webProduct(int64_t pk, int64_t webKey, const char* sku, const char* upc, const char* name)
    {
        // posPK is stored as an empty string rather than null, so a check that a row stayed
        // unlinked compares with "".
        row("product", {"pk", "posPK", "productNumber", "attributeID", "fkFamily", "sku", "upc", "name"},
            {Value(pk), Value(""), Value(webKey), Value(int64_t(0)), Value(int64_t(0)), Value(sku), Value(upc),
             Value(name)});
    }
    void category(int64_t pk, const char* posPK, int64_t webKey, const char* name)
    {
        // Takes both keys, and the caller picks the side by leaving one of them blank: posPK
        // "CAT-1" with web key 0 is a back-office row, posPK "" with web key 41 is a web row.
        row("category", {"pk", "posPK", "categoryID", "name"}, {Value(pk), Value(posPK), Value(webKey), Value(name)});
    }
    std::string text(const std::string& sql) { return stored(sql).isNull() ? "<none>" : stored(sql).toString(); }
    // Null becomes -1, so a check for a count or key of 0 cannot be met by a null result.
    int64_t number(const std::string& sql) { return stored(sql).isNull() ? -1 : int64_t(stored(sql).toDouble()); }
    // The row of that pk made current through the side's grid, as a click would.
    static void choose(bkwLinkerForm* f, int sideRow, int64_t pk)
    {
        // The view is walked from the top while r counts its rows, and r is then used as the
        // grid's row number. This holds only as long as the grid lists the rows in the view's
        // order.
        bkCursorAdapter* view = f->side(sideRow);
        bkSelectionGrid* grid = sideRow == 1 ? f->grdBackOffice : f->grdWeb;
        view->goTop();
        for (int r = 0; !view->eof(); ++r, view->skip()) {
            if (int64_t(view->getValue(QStringLiteral("pk")).toDouble()) == pk) {
                grid->selectRow(r);
                break;
            }
        }
        // Catches a pk that is not on that side, where the loop runs off the end, and a selection
        // that did not move the view. A fatal assertion leaves only this helper, so the calling
        // test still goes on after the failure is recorded.
        ASSERT_EQ(int64_t(view->getValue(QStringLiteral("pk")).toDouble()), pk);
    }
    void release(bkwLinkerForm* f)
    {
        // Accepts null. No event loop is running here, so the posted deletions are delivered by
        // hand; otherwise a released dialog could live on into the next case.
        if (f) bk::MemberKit::release(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(Linkers, LinkingAProductGivesTheWebRecordTheBackOfficeIdentity)
{
    // An empty web name takes the back-office name, while a name already on the web record is
    // kept.
    const struct {
        const char* webName;
        const char* named; // the web record's name after the link
    } cases[] = {{"", "Red shoe"}, {"Shoe, red (web)", "Shoe, red (web)"}};
    // Keeps counting across the cases so that no pk is used twice: the first case links 1 with 2
    // and plants 3 and 4, the second links 5 with 6 and plants 7 and 8. The web keys under test
    // are therefore 902 and 906.
    int64_t pk = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.webName);
        const int64_t bo = ++pk, web = ++pk;
        backOfficeProduct(bo, "POS-7", "SH-1", "0123", "Red shoe");
        webProduct(web, 900 + web, "sh1-web", "", c.webName);
        // A second pair, so that the dialog stays open.
        backOfficeProduct(++pk, "POS-8", "ZZ-9", "", "Other");
        webProduct(++pk, 800, "zz9", "", "Other web");
        services.messages.clear();
        auto* f = dialog<bkwProductLinkerForm>(QStringLiteral("bkwProductLinkerForm"));
        ASSERT_NE(f, nullptr);
        // Both sides list two rows, so the pair has to be chosen; the current row on opening need
        // not be the one wanted.
        choose(f, 1, bo);
        choose(f, 2, web);
        EXPECT_EQ(f->txtBackOffice->text(), QStringLiteral("SKU/UPC: SH-1/0123 - Red shoe"));
        // The preview shows the web record as it will be after the link: the stored SKU is
        // "sh1-web" with no UPC, yet the text already carries SH-1/0123 from the back office.
        EXPECT_EQ(f->txtWexmora->text(), QStringLiteral("SKU/UPC: SH-1/0123 - ") + QString::fromUtf8(c.named));
        press(f->ctrOKCancel->cmdOK);
        const std::string where = " from product where pk = " + std::to_string(web);
        EXPECT_EQ(text("select posPK" + where), "POS-7");
        EXPECT_EQ(text("select sku" + where), "SH-1");
        EXPECT_EQ(text("select upc" + where), "0123");
        EXPECT_EQ(text("select name" + where), c.named);
        EXPECT_EQ(number("select productNumber" + where), 900 + web) << "the web key stays";
        EXPECT_FALSE(storedTime("select lastSave" + where).isEmpty()) << "due for the next push";
        // The back-office row is gone because its identity now lives in the web row; keeping both
        // would leave two products with the same posPK.
        EXPECT_EQ(number("select count(*) from product where pk = " + std::to_string(bo)), 0);
        EXPECT_EQ(services.messages, (QStringList{QStringLiteral("Linking..."), QStringLiteral("Link complete.")}));
        // Two back-office rows were listed and one was linked, so the count in the label must have
        // been refreshed to one.
        EXPECT_TRUE(f->lblBackOffice->text().endsWith(QStringLiteral("(1 record)")));
        release(f);
        // Rows left behind would be offered in the next case too, and its back-office label would
        // then count two records after the link instead of one.
        store().exec("delete from product");
    }
}

TEST_F(Linkers, TheLastLinkClosesTheDialog)
{
    category(1, "CAT-1", 0, "Boots");
    category(2, "", 41, "");
    category(3, "", 42, "Hats");
    services.messages.clear();
    // The dialog deletes itself during this test, so it is held by a QPointer, which turns null at
    // that moment where a plain pointer would dangle.
    QPointer<bkwCategoryLinkerForm> f = dialog<bkwCategoryLinkerForm>(QStringLiteral("bkwCategoryLinkerForm"));
    ASSERT_NE(f.data(), nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Category Linker"));
    // Only the web side needs a choice, as the back office has a single row. Web row 2 is the
    // nameless one.
    choose(f, 2, 2);
    EXPECT_EQ(f->txtWexmora->text(), QStringLiteral("Boots")) << "a nameless web record shows the back-office name";
    screenshot(f, QStringLiteral("bkwCategoryLinkerForm"));
    press(f->ctrOKCancel->cmdOK);
    EXPECT_EQ(services.messages, (QStringList{QStringLiteral("Linking..."), QStringLiteral("All links complete.")}));
    // Delivers the pending deletion; without it the pointer could still be set when it is checked
    // on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "closed after the back-office side ran empty";
    EXPECT_EQ(text("select posPK from category where pk = 2"), "CAT-1");
    EXPECT_EQ(text("select name from category where pk = 2"), "Boots");
    EXPECT_EQ(number("select categoryID from category where pk = 2"), 41);
    EXPECT_EQ(number("select count(*) from category where pk = 1"), 0);
    EXPECT_EQ(text("select posPK from category where pk = 3"), "") << "the other web row untouched";
}

TEST_F(Linkers, TheLabelsNameTheBackOfficeAndCountTheRows)
{
    // The system name is matched without regard to case and shown in its display spelling, an
    // unlisted name such as Celerant is shown as it stands, and the word "record" takes its plural
    // from two rows on.
    const struct {
        const char* system;
        int backOfficeRows;
        const char* label;
    } cases[] = {{"quickbookspos", 1, "QuickBooks POS (1 record)"},
                 {"QuickBooksPOS", 2, "QuickBooks POS (2 records)"},
                 {"Celerant", 2, "Celerant (2 records)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        oApp->set("cPOSSystem", Value(c.system));
        // Back-office rows take pk 1 and 2, clear of the web row's 10.
        for (int i = 1; i <= c.backOfficeRows; ++i)
            backOfficeProduct(i, "P", ("S" + std::to_string(i)).c_str(), "", "n");
        webProduct(10, 5, "W", "", "w");
        auto* f = dialog<bkwProductLinkerForm>(QStringLiteral("bkwProductLinkerForm"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->lblBackOffice->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(f->lblWeb->text(), QStringLiteral("BigCommerce (1 record)"));
        // This label names the system without a count, so it is built from backOfficeName(), while
        // the counted label above is compared with fixed text.
        EXPECT_EQ(f->lblTxtBackOffice->text(),
                  QStringLiteral("Link ") + bkwLinkerForm::backOfficeName(QString::fromLatin1(c.system)) +
                      QStringLiteral(" record:"));
        EXPECT_EQ(f->lblTxtWeb->text(), QStringLiteral("with BigCommerce record:"));
        EXPECT_EQ(f->ctrOKCancel->cmdOK->text(), QStringLiteral("&Link"));
        EXPECT_EQ(f->ctrOKCancel->cmdCancel->text(), QStringLiteral("&Close"));
        if (c.backOfficeRows == 2) screenshot(f, QStringLiteral("bkwProductLinkerForm"));
        release(f);
        store().exec("delete from product");
    }
}

TEST_F(Linkers, AnEmptySideGivesNoDialog)
{
    // Each case empties a different side. In the first the web row is there but the back-office
    // product belongs to family 77; in the second the product is eligible but there is nothing to
    // link it with.
    const struct {
        const char* why;
        bool family; // the only back-office product is a family member
        bool web;
    } cases[] = {{"family member only", true, true}, {"no web record", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        backOfficeProduct(1, "POS-1", "FM-1", "", "Member", c.family ? 77 : 0);
        if (c.web) webProduct(2, 5, "W", "", "w");
        services.messages.clear();
        EXPECT_EQ(dialog<bkwProductLinkerForm>(QStringLiteral("bkwProductLinkerForm")), nullptr);
        EXPECT_EQ(services.messages, QStringList{QStringLiteral("No records available to link.")});
        // Both cases plant pk 1, so the table has to be empty again before the next one.
        store().exec("delete from product");
    }
}

TEST_F(Linkers, ARefusedWebSaveKeepsBothRows)
{
    backOfficeProduct(1, "POS-1", "SH-1", "0123", "Red shoe");
    webProduct(2, 901, "web", "", "");
    // The trigger aborts updates but not deletes. If Link removed the back-office row in spite of
    // the failed save, the row would really be gone and the check on pk 1 would show it.
    store().exec("create trigger refuse_link before update on product begin select raise(abort, 'product locked'); end");
    services.messages.clear();
    auto* f = dialog<bkwProductLinkerForm>(QStringLiteral("bkwProductLinkerForm"));
    ASSERT_NE(f, nullptr);
    // Nothing is chosen first, since each side has one row.
    press(f->ctrOKCancel->cmdOK);
    // Fatal, because the second message is indexed straight afterwards.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[1].startsWith(QStringLiteral("Link failed: "))) << services.messages[1].toStdString();
    EXPECT_EQ(text("select posPK from product where pk = 1"), "POS-1");
    EXPECT_EQ(text("select posPK from product where pk = 2"), "");
    EXPECT_EQ(text("select sku from product where pk = 2"), "web");
    EXPECT_EQ(f->side(1)->count(), 1) << "the dialog still offers the pair";
    // Looks at the dialog's own row and not the table: a posPK left in its buffer would make the
    // view disagree with what is stored.
    EXPECT_EQ(bk::editors::trimmedText(f->side(2)->getValue(QStringLiteral("posPK"))), QString());
    store().exec("drop trigger refuse_link");
    // Once the table takes writes again the same pair links.
    press(f->ctrOKCancel->cmdOK);
    EXPECT_EQ(text("select posPK from product where pk = 2"), "POS-1");
    EXPECT_EQ(number("select count(*) from product where pk = 1"), 0);
    // The second press linked the last pair, so the dialog is closing by itself. It is not
    // released here; only its deletion is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
