/*
 * Test bodies written as free functions over a CatalogWorld, so that fixtures of different back
 * ends can call the same expectations. A case makes its adapters through the world, writes rows
 * through them, and checks the adapter's own answers or the stored columns read with w.stored. The
 * unsynced case also depends on time: it moves w.clock by hand between the sync and the later
 * saves.
 */
#pragma once

// The customer and coupon tables' cases, run on each back end.

#include "../base/CatalogWorld.h"
#include "bkwCouponCursorAdapter.h"
#include "bkwCustomerCursorAdapter.h"

#include <set>
#include <string>

namespace customertest {

using catalogtest::CatalogWorld;
using catalogtest::at;

// gtest's ASSERT macros return without a value, so a function that returns the key has to use
// EXPECT, and the case carries on after a failed save. posPK is derived from the number, "KEYED"
// giving "POS-KEYED", and posKeyByCustomerNumber relies on that form.
inline int64_t addCustomer(bkwCustomerCursorAdapter& t, const std::string& number, int64_t webPK,
                           const std::string& email)
{
    t.new_();
    t.replace(QStringLiteral("customerNumber"), bk::Value(number));
    t.replace(QStringLiteral("posPK"), bk::Value("POS-" + number));
    t.replace(QStringLiteral("webPK"), bk::Value(webPK));
    t.replace(QStringLiteral("email"), bk::Value(email));
    EXPECT_TRUE(t.save()) << t.cErrorText().toStdString();
    return t.getPK();
}

// Works on an adapter of its own, so the filter is set before its query and the caller's cursor
// keeps its place. Numbers are right-trimmed against field padding, and the set makes row order
// irrelevant.
inline std::set<std::string> unsyncedNumbers(CatalogWorld& w)
{
    auto t = w.make<bkwCustomerCursorAdapter>();
    t->setLUnsyncedOnly(true);
    EXPECT_GE(t->query(), 0) << t->cErrorText().toStdString();
    std::set<std::string> out;
    for (t->goTop(); !t->eof(); t->skip()) out.insert(bk::rtrim(t->getValue(QStringLiteral("customerNumber")).toString()));
    return out;
}

// Saved customers are due for the web only with a web key or an e-mail
// address; a synced one is due again once saved after its sync.
inline void unsyncedNeedAWebKeyOrAnEmail(CatalogWorld& w)
{
    auto t = w.make<bkwCustomerCursorAdapter>();
    addCustomer(*t, "KEYED", 41, "");
    addCustomer(*t, "MAILED", 0, "a@example.com");
    addCustomer(*t, "NEITHER", 0, "");
    // Three blanks count as no address, so this row is expected to stay out just as NEITHER does.
    addCustomer(*t, "BLANKMAIL", 0, "   ");
    const int64_t synced = addCustomer(*t, "SYNCED", 42, "b@example.com");
    // saveSync takes no key, so the row to be marked is made current first.
    ASSERT_TRUE(t->seek(bk::Value(synced), QStringLiteral("PK")));
    w.clock = at(16, 0, 0);
    auto web = catalogtest::webObject({{"nWebPK", 42}, {"lRequestFailed", false}});
    t->saveSync(web.get());
    t->cursorClose();
    EXPECT_EQ(unsyncedNumbers(w), (std::set<std::string>{"KEYED", "MAILED"}));

    // Every row is saved again an hour after the sync, yet SYNCED alone joins the expected set:
    // KEYED and MAILED were due already, and NEITHER and BLANKMAIL still lack both key and
    // address.
    w.clock = at(17, 0, 0);
    auto again = w.make<bkwCustomerCursorAdapter>();
    ASSERT_GE(again->query(), 0);
    for (again->goTop(); !again->eof(); again->skip()) {
        again->replace(QStringLiteral("city"), bk::Value("Moved"));
        ASSERT_TRUE(again->save());
    }
    again->cursorClose();
    EXPECT_EQ(unsyncedNumbers(w), (std::set<std::string>{"KEYED", "MAILED", "SYNCED"}))
        << "NEITHER stays out however recently it was saved";
}

inline void posKeyByCustomerNumber(CatalogWorld& w)
{
    auto t = w.make<bkwCustomerCursorAdapter>();
    addCustomer(*t, "WEBTAX", 0, "");
    const int64_t other = addCustomer(*t, "WEBNOTAX", 0, "");
    // Letter case and surrounding blanks must not matter, while "WEB", a prefix of both stored
    // numbers, must find nothing.
    struct Case {
        const char* number;
        const char* posPK;
    } cases[] = {{"webtax", "POS-WEBTAX"}, {"  WebNoTax  ", "POS-WEBNOTAX"}, {"WEBTAX   ", "POS-WEBTAX"}, {"NOBODY", ""}, {"WEB", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(t->getPOSPK(QString::fromLatin1(c.number)).toString(), c.posPK) << c.number;
    // Moves to the second customer, so the two checks below can tell the current row's answer from
    // that of the first row. Three blanks count as an empty number.
    ASSERT_TRUE(t->seek(bk::Value(other), QStringLiteral("PK")));
    EXPECT_EQ(t->getPOSPK().toString(), "POS-WEBNOTAX") << "an empty number answers the current row";
    EXPECT_EQ(t->getPOSPK(QStringLiteral("   ")).toString(), "POS-WEBNOTAX");
}

inline void newRowsAndCoupons(CatalogWorld& w)
{
    auto t = w.make<bkwCustomerCursorAdapter>();
    // The defaults must be there before any save; cancel then drops the row, so no customer is
    // stored.
    t->new_();
    EXPECT_TRUE(t->getValue(QStringLiteral("active")).toBool());
    EXPECT_FALSE(t->getValue(QStringLiteral("firstSave")).isEmpty());
    t->cancel();

    auto c = w.make<bkwCouponCursorAdapter>();
    c->new_();
    c->replace(QStringLiteral("name"), bk::Value("Spring"));
    c->replace(QStringLiteral("type"), bk::Value("percentage_discount"));
    ASSERT_TRUE(c->save()) << c->cErrorText().toStdString();
    c->cursorClose();
    // Compared in full, so a field narrower than the 19 characters would cut the value and fail
    // here.
    EXPECT_EQ(w.stored("select type from coupon").toString(), "percentage_discount");
    EXPECT_EQ(std::string("percentage_discount").size(), 19u) << "the whole width of the field";
}

// A card number is masked as it enters the row by any route, and a pulled
// customer with the same card in full is not changed.
inline void cardNumbersNeverStoredInFull(CatalogWorld& w)
{
    auto t = w.make<bkwCustomerCursorAdapter>();
    auto pulled = bk::Record::make();
    pulled->set("customerNumber", bk::Value("C1"));
    pulled->set("posPK", bk::Value("P1"));
    pulled->set("creditCardNumber", bk::Value("4111111111111111"));
    t->new_();
    // setRecord is the first route into the row; insert and replace follow below. The mask is
    // expected before the save: 16 digits become 12 asterisks and the last four digits.
    t->setRecord(pulled);
    EXPECT_EQ(bk::rtrim(t->getValue(QStringLiteral("creditCardNumber")).toString()), "************1111");
    ASSERT_TRUE(t->save());
    // The record still holds the full number while the row holds the mask, so the comparison has
    // to treat the two as equal. The number ending in 2222 differs in its visible digits and does
    // count as a change.
    EXPECT_FALSE(t->isChanged(pulled)) << "the same card pulled in full again";
    pulled->set("creditCardNumber", bk::Value("4111111111112222"));
    EXPECT_TRUE(t->isChanged(pulled));

    auto second = bk::Record::make();
    second->set("customerNumber", bk::Value("C2"));
    second->set("creditCardNumber", bk::Value("5500 0000 0000 0004"));
    t->insert(second);
    ASSERT_TRUE(t->save());
    t->replace(QStringLiteral("creditCardNumber"), bk::Value("123"));
    EXPECT_EQ(bk::rtrim(t->getValue(QStringLiteral("creditCardNumber")).toString()), "123") << "four or fewer stay";
    // Replaces the unsaved "123". Fifteen digits give eleven asterisks and "0005", which is what
    // the stored column must show at the end.
    t->replace(QStringLiteral("creditCardNumber"), bk::Value("378282246310005"));
    ASSERT_TRUE(t->save());
    t->cursorClose();
    EXPECT_EQ(w.stored("select creditCardNumber from CUSTOMER where customerNumber = 'C1'").toString(),
              "************1111");
    EXPECT_EQ(w.stored("select creditCardNumber from CUSTOMER where customerNumber = 'C2'").toString(),
              "***********0005");
}

} // namespace customertest
