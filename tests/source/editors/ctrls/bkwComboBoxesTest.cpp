// The drop-down lists: the configurable ones over the control table, the
// text-template names, and the fixed ones with the conditions under which
// they exist.

#include "EditorsTestSupport.h"

#include "Cursor.h"
#include "DataSession.h"
#include "bkwChoiceComboBoxes.h"
#include "bkwTemplateComboBox.h"
#include "bkwTextTemplateComboBox.h"

using namespace editorstest;
using bk::Value;

namespace {

// Supplies the rows the configurable combos look up, and reads a combo back either as its texts or
// as the codes behind them.
class Combos : public EditorsTest {
protected:
    // The control table holds exactly these rows, in this order.
    void controlRows(const std::vector<std::tuple<const char*, const char*, const char*>>& rows)
    {
        // A new catalogue already ships lists for these combos, so without the delete the cases
        // that expect no choices would find the shipped row.
        store().exec("delete from control", {});
        // Keys rise in the order given, which settles what "the first of two rows" means.
        int64_t pk = 1;
        for (const auto& [cls, lib, list] : rows)
            row("control", {"pk", "class", "classLib", "rowSource"},
                {Value(pk++), Value(cls), Value(lib), Value(list)});
    }
    // The parameter is a non-const reference, so a plain temporary cannot be passed. Callers write
    // *std::make_unique<T>() instead: that is an lvalue, and the combo lives until the full
    // expression ends.
    template <typename T>
    static QStringList items(T& combo)
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
        return out;
    }
    template <typename T>
    static QVariantList codes(T& combo)
    {
        QVariantList out;
        for (int i = 0; i < combo.count(); ++i) out << combo.itemData(i);
        return out;
    }
};

} // namespace

TEST_F(Combos, ControlTableRowsGiveTheConfigurableLists)
{
    // A row matches when its class and library, ignoring case and trailing blanks, equal the
    // combo's own or are a prefix of them: "bkwProduct" in "bkw" serves bkwProductTemplateComboBox
    // in bkwCCtrls. Both columns have to match.
    const struct {
        const char* what;
        std::vector<std::tuple<const char*, const char*, const char*>> rows;
        // A matching row puts the empty choice first. "A,B" and " ,A,B " both end as "", "A", "B",
        // so a list that starts with a comma gets no second blank. Without a match not even the
        // empty choice is there.
        QStringList choices;
    } cases[] = {
        {"a list A,B", {{"bkwProductTemplateComboBox", "bkwCCtrls", "A,B"}}, {"", "A", "B"}},
        {"a leading comma is kept", {{"bkwProductTemplateComboBox", "bkwCCtrls", " ,A,B "}}, {"", "A", "B"}},
        {"the first of two rows", {{"bkwProductTemplateComboBox", "bkwCCtrls", "First"},
                                   {"bkwProductTemplateComboBox", "bkwCCtrls", "Second"}}, {"", "First"}},
        {"case and blanks", {{"BKWPRODUCTTEMPLATECOMBOBOX  ", "BKWCCTRLS  ", "X"}}, {"", "X"}},
        {"a prefix of the class", {{"bkwProduct", "bkw", "P"}}, {"", "P"}},
        {"another class", {{"bkwCategoryTemplateComboBox", "bkwCCtrls", "C"}}, {}},
        {"another library", {{"bkwProductTemplateComboBox", "bkwOther", "C"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controlRows(c.rows);
        // A new combo for each case, made after its rows are in place, so no items carry over.
        bkwProductTemplateComboBox combo;
        // Finding no row is not a failure: init succeeds and the tooltip is set for an empty list
        // too.
        ASSERT_TRUE(combo.init());
        EXPECT_EQ(items(combo), c.choices);
        EXPECT_EQ(combo.toolTip(),
                  QStringLiteral("The list of values for this control is configurable. Contact Wexmora support for assistance."));
    }
}

// A new catalogue ships one list for each configurable combo.
TEST_F(Combos, NewCatalogueSeedsEachConfigurableList)
{
    // controlRows is not called in this test, so the combos read the rows the catalogue came with.
    bkwAvailabilityDescriptionComboBox availability;
    bkwCategoryTemplateComboBox category;
    bkwProductTemplateComboBox product;
    for (bkwTemplateComboBox* combo : std::initializer_list<bkwTemplateComboBox*>{&availability, &category, &product}) {
        SCOPED_TRACE(combo->metaObject()->className());
        ASSERT_TRUE(combo->init());
        // More than 2 means the empty choice and at least two real entries.
        EXPECT_GT(combo->count(), 2);
        EXPECT_EQ(combo->itemText(0), QString()) << "the empty choice first";
    }
    // Different lists show that each class finds its own row.
    EXPECT_NE(items(category), items(product));
}

TEST_F(Combos, TextTemplateNamesFollowTheOpenTable)
{
    // Checked before the table is opened, since the names come from the open cursor and not from
    // the store.
    EXPECT_EQ(bkwTextTemplateComboBox().count(), 0) << "no table open: no names";
    for (auto [pk, name] : {std::pair{1, "Warranty"}, std::pair{2, "Care"}})
        row("textTemplate", {"pk", "name", "active"}, {Value(int64_t(pk)), Value(name), Value(true)});
    // The order counts: rows first, then the table is made and queried, and only then is the combo
    // initialised on the open cursor.
    QObject* table = bkObjectFactory::instance().make(QStringLiteral("textTemplate"));
    ASSERT_TRUE(table);
    bk::editors::queryTable(table);
    bk::CursorPtr cursor = m_session.find("bktexttemplate");
    ASSERT_TRUE(cursor) << "open under its alias";
    bkwTextTemplateComboBox combo;
    ASSERT_TRUE(combo.init());
    EXPECT_EQ(items(combo), (QStringList{"Warranty", "Care"}));
    // Items count from 0 and records from 1, and this list has no empty choice in front, so index
    // 1 is record 2, "Care".
    combo.setCurrentIndex(1);
    EXPECT_EQ(cursor->current(), 2) << "the chosen template is the table's current row";
    // The new row goes to the store only. It reaches the combo once the table is queried again and
    // the combo refreshed.
    row("textTemplate", {"pk", "name", "active"}, {Value(int64_t(3)), Value("Sizing"), Value(true)});
    bk::editors::queryTable(table);
    combo.refresh();
    EXPECT_EQ(items(combo).size(), 3) << "requeried on refresh";
    // The test asked the factory for the table, so it also gives it back, after the last use of
    // the combo.
    bk::MemberKit::release(table);
}

TEST_F(Combos, FixedListsAndTheStoresThatOfferThem)
{
    EXPECT_EQ(items(*std::make_unique<cboGoogleAttribute>()), (QStringList{"Size", "Color", "None"}));
    EXPECT_EQ(items(*std::make_unique<bkwGoogleAgeGroupComboBox>()), (QStringList{"None", "Adult", "Kids"}));
    EXPECT_EQ(items(*std::make_unique<bkwGoogleGenderComboBox>()), (QStringList{"None", "Female", "Male", "Unisex"}));
    for (const char* store : {"BigCommerce", "Shopify", "B2BWave"}) {
        SCOPED_TRACE(store);
        oApp->set("cWebApp", Value(store));
        // Both combos exist for BigCommerce alone. The store has to be set before they are made,
        // because it decides whether the dialog helper gets an object or null.
        const bool offered = std::string(store) == "BigCommerce";
        EXPECT_EQ(bool(dialog<bkwAvailabilityComboBox>(QStringLiteral("bkwAvailabilityComboBox"))), offered);
        EXPECT_EQ(bool(dialog<bkwAttributeDisplayTypeComboBox>(QStringLiteral("bkwAttributeDisplayTypeComboBox"))), offered);
    }
    // The loop ends on B2BWave, where these combos are not offered, so the store is set back
    // before they are initialised directly.
    oApp->set("cWebApp", Value("BigCommerce"));
    bkwAvailabilityComboBox availability;
    ASSERT_TRUE(availability.init());
    EXPECT_EQ(items(availability), (QStringList{"available", "disabled", "preorder"}));
    // Three lines separated by CR LF, as many as there are choices.
    EXPECT_EQ(availability.toolTip().split(QStringLiteral("\r\n")).size(), 3);
    bkwAttributeDisplayTypeComboBox display;
    ASSERT_TRUE(display.init());
    EXPECT_EQ(items(display), (QStringList{"Radio", "Rectangle", "Select (dropdown)"}));
    // The value is the stored code, not the text on screen: "RT" selects "Rectangle".
    display.setProperty("value", QStringLiteral("RT"));
    EXPECT_EQ(display.currentText(), QStringLiteral("Rectangle"));

    bkwCouponDiscountTypeComboBox coupon;
    coupon.setProperty("value", QStringLiteral("percentage_discount"));
    EXPECT_EQ(coupon.currentText(), QStringLiteral("Percentage off each item in the order"));
    // Measures the codes, not the texts. The longest is "percentage_discount" with 10 + 1 + 8 = 19
    // characters, so a longer code added later fails here.
    int longest = 0;
    for (const QVariant& c : codes(coupon)) longest = std::max(longest, int(c.toString().size()));
    EXPECT_EQ(longest, 19) << "fills the coupon's type field";
}

TEST_F(Combos, FflFeesShowDollarsAndStoreTheirNumber)
{
    // Has to come before the switch is turned on in the next line; afterwards the combo is
    // offered.
    EXPECT_FALSE(dialog<bkwFFLFeeComboBox>(QStringLiteral("bkwFFLFeeComboBox"))) << "FFL features off";
    oApp->set("lEnableFFLFeatures", Value(true));
    // The fees are in place before init, which turns them into texts. A fee of zero still gets its
    // entry, "$0.00".
    oWebApp->set("nFFLTransferFee1", Value(0.0));
    oWebApp->set("nFFLTransferFee2", Value(12.5));
    oWebApp->set("nFFLTransferFee3", Value(30.0));
    bkwFFLFeeComboBox fees;
    ASSERT_TRUE(fees.init());
    EXPECT_EQ(items(fees), (QStringList{"$0.00", "$12.50", "$30.00"}));
    // The code is the number of the fee, not its amount, so a stored 2 shows whatever the second
    // fee is at the time, here $12.50.
    EXPECT_EQ(codes(fees), (QVariantList{1, 2, 3}));
    fees.setProperty("value", 2);
    EXPECT_EQ(fees.currentText(), QStringLiteral("$12.50"));
    EXPECT_EQ(fees.property("value").toInt(), 2);
}
