/*
 * Drives five back-office option groups through their widgets and compares what the user sees with
 * what reaches the settings. A test calls useProfile, which publishes oBackOfficeApp, and then
 * make, which deletes the previous group and shows a new one; choose, click and type then play the
 * user. Results are read from the widgets, from the profile through setting, and from the
 * application object, which outlives both within a test. The rules on enabling, hiding and entry
 * stand in a table of lambdas that one test runs row by row, resetting the shared objects in
 * between.
 */
#include "BackOfficeGroupsSupport.h"

#include <QTest>

using namespace groupstest;

namespace {

// Adds nothing to the fixture; TEST_F takes the suite name from the class, so these tests report
// as FiveGroups while the fixture stays free for other suites.
class FiveGroups : public BackOfficeGroups {};

// Every group shows the profile's and the application's settings as they
// stand at their defaults, through the bindings and lists it is made of.
TEST_F(FiveGroups, ShowTheStoredSettingsOnTheirPages)
{
    // Each pair in shown is a control name and the text expected in it, whichever store it comes
    // from: WEBTAX, for one, is put on the application object by appDefaults. An empty tabs list
    // stands for a group without a page frame, for which tabs() returns an empty list.
    const struct {
        const char* profileKey;
        const char* cls;
        std::vector<std::pair<const char*, const char*>> shown;
        QStringList tabs;
    } cases[] = {
        {"backOfficeARS",
         "bkwBackOfficeARSOptions",
         {{"cboBasePrice", "Price1"}, {"cboKeywords", "Style"}, {"cboSKU", "ItemCode"},
          {"cboNominateField", "Web Store Item"}, {"cboCategoryName", "desc"}, {"cboSubcategoryName", "desc"},
          {"cboOption1Field", "Color"}, {"cboOption2Field", "Size"}, {"cboOption3Field", "Color after comma"},
          {"txtCustTax", "WEBTAX"}, {"txtCustNonTax", "WEBNOTAX"}, {"txtShippingItem", "SHIPPING"},
          {"txtTerms", "Web Payment"}, {"txtSalesOrderPrefix", "W"}},
         {"Data", "Options", "Sales Order"}},
        {"backOfficeAscend", "bkwBackOfficeAscendOptions", {{"cboImportExt", "CSV"}, {"lblImportExt", "Import file extension"}}, {}},
        {"backOfficeAXiS",
         "bkwBackOfficeAxisOptions",
         {{"txtStoreID", "1"}, {"cboBackOfficeName", "Short Description"}, {"cboNominateField", "Is Web"},
          {"cboPriceField", "Web Price"}, {"cboLinkFamiliesBy", "Short Description"}},
         {"General", "Other"}},
        {"backOfficeCelerant", "bkwBackOfficeCelerantOptions", {{"cboUPCMap", "First 12/13"}, {"cboSKU", "ProductNumber"}},
         {"Connection", "Settings"}},
        {"backOfficeKeystroke",
         "bkwBackOfficeKeystrokeOptions",
         {{"txtClerkNumber", "0"}, {"txtKeystrokeData", "data"}, {"txtSalesOrderPrefix", "W"}, {"txtShippingItem", "SHIPPING"}},
         {}},
    };
    for (const auto& c : cases) {
        // A failed EXPECT does not end the loop, so the trace names the class it belongs to. A
        // failed make does end the test, because the lines after it dereference group.
        SCOPED_TRACE(c.cls);
        useProfile(c.profileKey);
        ASSERT_TRUE(make(QString::fromLatin1(c.cls)));
        // Compares the class name of the made object itself, so a factory that handed back a base
        // class or a substitute would be noticed.
        EXPECT_EQ(QString::fromLatin1(group->metaObject()->className()), QString::fromLatin1(c.cls));
        EXPECT_EQ(tabs(), c.tabs);
        // text() tries a line edit, then a combo box, then a label, which lets one table cover all
        // three, such as lblImportExt beside cboImportExt.
        for (const auto& [name, value] : c.shown) EXPECT_EQ(text(name), QString::fromUtf8(value)) << name;
    }
}

// A two-column list shows the first column and stores the second.
TEST_F(FiveGroups, TwoColumnListsStoreTheSecondColumn)
{
    // In the first row the user sees "UDF C3" while the profile's cNominateField has to receive
    // itemUDFC3.
    const struct {
        const char* profileKey;
        const char* cls;
        const char* list;
        const char* shown;
        const char* setting;
        const char* stored;
    } cases[] = {
        {"backOfficeARS", "bkwBackOfficeARSOptions", "cboNominateField", "UDF C3", "cNominateField", "itemUDFC3"},
        {"backOfficeAXiS", "bkwBackOfficeAxisOptions", "cboBackOfficeName", "Manufacturer #", "cBackOfficeName",
         "manufacturerReference"},
        {"backOfficeAXiS", "bkwBackOfficeAxisOptions", "cboLinkFamiliesBy", "Receipt Description", "cLinkFamiliesBy",
         "productDescription"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        useProfile(c.profileKey);
        ASSERT_TRUE(make(QString::fromLatin1(c.cls)));
        // choose emits activated itself after setting the index, since setCurrentIndex alone does
        // not send the signal a user's pick would.
        choose(c.list, QString::fromUtf8(c.shown));
        EXPECT_EQ(setting(c.setting).toString(), QString::fromLatin1(c.stored));
        // The first group is deleted here, so the new one can find the choice only in the stored
        // value: itemUDFC3 has to lead back to "UDF C3".
        make(QString::fromLatin1(c.cls));
        EXPECT_EQ(text(c.list), QString::fromUtf8(c.shown)) << "read back from the stored value";
    }
}

// The rules of the five groups, each case from a fresh profile and group.
struct EdgeCase {
    const char* label;
    const char* profileKey;
    const char* cls;
    std::function<void(BackOfficeGroups&)> before; // settings stored before the group is made
    std::function<void(BackOfficeGroups&)> act;    // what the user does
    // Runs straight after act on the same group. A failed ASSERT in a lambda returns from that
    // lambda only, so the remaining cases still run.
    std::function<void(BackOfficeGroups&)> check;
};

// A missing control gives false, but control() has already recorded a failure, so
// EXPECT_FALSE(enabled(...)) cannot pass quietly on a wrong name.
bool enabled(BackOfficeGroups& t, const char* name)
{
    QWidget* w = t.control<QWidget>(name);
    return w && w->isEnabled();
}

// Asks isHidden rather than isVisible: a control on a page that is not in front is invisible
// through its parent, yet was not hidden itself. A missing control counts as hidden, with the
// failure recorded by control().
bool hidden(BackOfficeGroups& t, const char* name)
{
    QWidget* w = t.control<QWidget>(name);
    return !w || w->isHidden();
}

// The lambdas capture nothing and get the fixture as an argument, because this table is built
// before a fixture exists.
const EdgeCase kEdgeCases[] = {
    {"Web Store Item disables and empties Contains", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) {
         // The default choice is the web store flag, under which the box is already disabled.
         // Storing a user field first gives the later pick something to change.
         t.setSetting("cNominateField", QStringLiteral("itemUDFC2"));
         t.setSetting("cNominateString", QStringLiteral("RED"));
     },
     [](BackOfficeGroups& t) {
         // Confirms the starting state, so that the disabled and empty box found by check is the
         // effect of the pick.
         EXPECT_TRUE(enabled(t, "txtNominateString"));
         EXPECT_EQ(t.text("txtNominateString"), QStringLiteral("RED"));
         t.choose("cboNominateField", QStringLiteral("Web Store Item"));
     },
     [](BackOfficeGroups& t) {
         EXPECT_FALSE(enabled(t, "txtNominateString"));
         EXPECT_FALSE(enabled(t, "lblNominateString"));
         EXPECT_EQ(t.text("txtNominateString"), QString());
         // The emptying has to reach the profile as well as the box; arsWeb below is the stored
         // value behind "Web Store Item".
         EXPECT_EQ(t.setting("cNominateString").toString(), QString());
         EXPECT_EQ(t.setting("cNominateField").toString(), QStringLiteral("arsWeb"));
     }},
    {"a user field enables Contains and keeps its text", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) { t.setSetting("cNominateString", QStringLiteral("BLUE")); },
     [](BackOfficeGroups& t) {
         EXPECT_FALSE(enabled(t, "txtNominateString")) << "the stored choice is the web store flag";
         t.choose("cboNominateField", QStringLiteral("UDF C1"));
     },
     [](BackOfficeGroups& t) {
         EXPECT_TRUE(enabled(t, "txtNominateString"));
         EXPECT_TRUE(enabled(t, "lblNominateString"));
         // BLUE was stored while the web store flag was the choice and is still there. The text
         // goes when the user picks the flag, not when a group opens with it.
         EXPECT_EQ(t.text("txtNominateString"), QStringLiteral("BLUE"));
         EXPECT_EQ(t.setting("cNominateString").toString(), QStringLiteral("BLUE"));
     }},
    {"No to the sale-price question keeps it on", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) {
         // The box has to start ticked, so that the click unticks it; ticking raises no question.
         // The setting belongs to the application object, hence setProperty and not setSetting.
         t.application.setProperty("lUseBackOfficeSalePrice", true);
         t.recorder.answer = false;
     },
     [](BackOfficeGroups& t) { t.click("chkUseBackOfficeSalePrice"); },
     [](BackOfficeGroups& t) {
         // Stops this lambda if no question came, since the next lines index element 0.
         ASSERT_EQ(t.recorder.questions.size(), 1);
         EXPECT_EQ(t.recorder.questions[0],
                   QStringLiteral("Turning off this feature will cause any previously \r\nactivated ARS promotions to "
                                  "remain in effect. They \r\nwill not be automatically deactivated unless this \r\n"
                                  "feature is turned on in the future.\r\n\r\nDo you wish to turn off ARS promotion "
                                  "integration?"));
         EXPECT_FALSE(t.recorder.noIsDefault[0]) << "Yes is the default button";
         // A click toggles the box, so after No both the tick and the setting have to be back at
         // true.
         EXPECT_TRUE(t.control<QAbstractButton>("chkUseBackOfficeSalePrice")->isChecked());
         EXPECT_TRUE(t.application.property("lUseBackOfficeSalePrice").toBool());
     }},
    {"Yes to the sale-price question turns it off", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) { t.application.setProperty("lUseBackOfficeSalePrice", true); },
     [](BackOfficeGroups& t) { t.click("chkUseBackOfficeSalePrice"); },
     [](BackOfficeGroups& t) {
         // The answer is Yes here because the loop sets recorder.answer to true before each case.
         EXPECT_EQ(t.recorder.questions.size(), 1);
         EXPECT_FALSE(t.control<QAbstractButton>("chkUseBackOfficeSalePrice")->isChecked());
         EXPECT_FALSE(t.application.property("lUseBackOfficeSalePrice").toBool());
     }},
    {"ticking the sale price asks nothing", "backOfficeARS", "bkwBackOfficeARSOptions", [](BackOfficeGroups&) {},
     [](BackOfficeGroups& t) { t.click("chkUseBackOfficeSalePrice"); },
     [](BackOfficeGroups& t) {
         EXPECT_TRUE(t.recorder.questions.isEmpty());
         EXPECT_TRUE(t.application.property("lUseBackOfficeSalePrice").toBool());
     }},
    {"no marketplace field without marketplace fields", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) { t.setSetting("cMarketplacePrice", QStringLiteral("Price3")); },
     [](BackOfficeGroups&) {},
     [](BackOfficeGroups& t) {
         EXPECT_TRUE(hidden(t, "cboMarketplacePrice"));
         EXPECT_TRUE(hidden(t, "lblMarketplacePrice"));
         // Hiding the field must not cost its value: Price3 is still stored after a group was made
         // without showing it.
         EXPECT_EQ(t.setting("cMarketplacePrice").toString(), QStringLiteral("Price3"));
     }},
    {"the marketplace field with marketplace fields", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups& t) {
         t.setSetting("cMarketplacePrice", QStringLiteral("Price3"));
         t.application.setProperty("lShowMarketplace", true);
     },
     [](BackOfficeGroups&) {},
     [](BackOfficeGroups& t) {
         EXPECT_FALSE(hidden(t, "cboMarketplacePrice"));
         EXPECT_EQ(t.text("cboMarketplacePrice"), QStringLiteral("Price3"));
     }},
    {"freight disables the shipping item and keeps it", "backOfficeARS", "bkwBackOfficeARSOptions",
     [](BackOfficeGroups&) {}, [](BackOfficeGroups& t) { t.click("chkUseHeaderShipping"); },
     [](BackOfficeGroups& t) {
         EXPECT_TRUE(t.setting("lUseHeaderShipping").toBool());
         EXPECT_FALSE(enabled(t, "txtShippingItem"));
         EXPECT_EQ(t.text("txtShippingItem"), QStringLiteral("SHIPPING"));
         // The second click unticks the box again, which shows that the disabling is reversible
         // while the group is open.
         t.click("chkUseHeaderShipping");
         EXPECT_TRUE(enabled(t, "txtShippingItem"));
     }},
    {"an API path loses its blanks and one final slash", "backOfficeAXiS", "bkwBackOfficeAxisOptions",
     [](BackOfficeGroups&) {}, [](BackOfficeGroups& t) { t.type("txtAPIPath", QStringLiteral(" http://x/api/ ")); },
     [](BackOfficeGroups& t) {
         EXPECT_EQ(t.setting("cAPIPath").toString(), QStringLiteral("http://x/api"));
         EXPECT_EQ(t.text("txtAPIPath"), QStringLiteral("http://x/api"));
     }},
    {"an API path ending in two slashes keeps one", "backOfficeAXiS", "bkwBackOfficeAxisOptions",
     [](BackOfficeGroups&) {}, [](BackOfficeGroups& t) { t.type("txtAPIPath", QStringLiteral("http://x/api//")); },
     [](BackOfficeGroups& t) { EXPECT_EQ(t.setting("cAPIPath").toString(), QStringLiteral("http://x/api/")); }},
    {"an empty Link Families by shows the product name choice", "backOfficeAXiS", "bkwBackOfficeAxisOptions",
     [](BackOfficeGroups& t) {
         // Both lists show "Short Description" at their defaults. A different product name makes
         // it certain that the text shown comes from that other setting.
         t.setSetting("cBackOfficeName", QStringLiteral("manufacturerReference"));
         t.setSetting("cLinkFamiliesBy", QString());
     },
     [](BackOfficeGroups&) {},
     [](BackOfficeGroups& t) {
         EXPECT_EQ(t.text("cboLinkFamiliesBy"), QStringLiteral("Manufacturer #"));
         EXPECT_EQ(t.setting("cLinkFamiliesBy").toString(), QString()) << "shown, not stored";
     }},
    {"the clerk number takes five digits and no letter", "backOfficeKeystroke", "bkwBackOfficeKeystrokeOptions",
     [](BackOfficeGroups&) {},
     [](BackOfficeGroups& t) {
         auto* box = t.control<QLineEdit>("txtClerkNumber");
         // The box opens with "0", which would use up one of the five digits.
         box->clear();
         // Keys are sent one by one because setText is not checked by a validator. Of "1a23456"
         // the a is refused, 1 to 5 fill the box and the 6 finds no room.
         QTest::keyClicks(box, QStringLiteral("1a23456"));
         // Typing alone neither presses Enter nor moves the focus, so the end of the entry is
         // signalled by hand.
         emit box->editingFinished();
     },
     [](BackOfficeGroups& t) {
         EXPECT_EQ(t.text("txtClerkNumber"), QStringLiteral("12345"));
         EXPECT_EQ(t.setting("nClerkNumber").toInt(), 12345);
     }},
};

TEST_F(FiveGroups, RulesOfEnablingVisibilityAndEntry)
{
    for (const auto& c : kEdgeCases) {
        SCOPED_TRACE(c.label);
        // The recorder and the application object serve the whole test. Without these resets a
        // sale price left on, or a question recorded, by one case would decide the next.
        recorder.questions.clear();
        recorder.noIsDefault.clear();
        recorder.answer = true;
        for (const auto& [name, value] : appDefaults()) application.setProperty(name, value);
        useProfile(c.profileKey);
        // Has to follow useProfile, since setSetting writes to the current profile, and to precede
        // make, so that the group opens on these values.
        c.before(*this);
        ASSERT_TRUE(make(QString::fromLatin1(c.cls)));
        c.act(*this);
        c.check(*this);
    }
}

TEST_F(FiveGroups, SecretsAreMaskedAndFoldersGetTheirSeparator)
{
    useProfile("backOfficeCelerant");
    make(QStringLiteral("bkwBackOfficeCelerantOptions"));
    EXPECT_EQ(control<QLineEdit>("txtSQLPassword")->echoMode(), QLineEdit::Password);
    useProfile("backOfficeAXiS");
    make(QStringLiteral("bkwBackOfficeAxisOptions"));
    EXPECT_EQ(control<QLineEdit>("txtAPIPassword")->echoMode(), QLineEdit::Password);
    useProfile("backOfficeARS");
    make(QStringLiteral("bkwBackOfficeARSOptions"));
    type("txtGetDir", QStringLiteral("/data/ars"));
    // This folder belongs to the application object, not to the profile; "/data/ars" is stored as
    // "/data/ars/" once the box is left.
    EXPECT_EQ(application.property("cPOSDataPath").toString(), QStringLiteral("/data/ars/"));
}

TEST_F(FiveGroups, Screenshots)
{
    // The marketplace field is hidden at the default, so this brings it into the ARS picture.
    application.setProperty("lShowMarketplace", true);
    const std::pair<const char*, const char*> groups[] = {
        {"backOfficeARS", "ARS"},           {"backOfficeAscend", "Ascend"},       {"backOfficeAXiS", "Axis"},
        {"backOfficeCelerant", "Celerant"}, {"backOfficeKeystroke", "Keystroke"},
    };
    for (const auto& [key, system] : groups) {
        useProfile(key);
        ASSERT_TRUE(make(QStringLiteral("bkwBackOffice") + QString::fromLatin1(system) + QStringLiteral("Options")));
        // Writes one picture for each page, with blanks taken out of the tab text, as in
        // backOffice-ARS-SalesOrder.png; a group without pages gives a single file such as
        // backOffice-Ascend.png.
        screenshots(QString::fromLatin1(system));
    }
}

} // namespace
