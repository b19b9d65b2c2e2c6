// The ship-to dealer dialog over a fields object of the test's own.

#include "AppServices.h"
#include "QObjectAdapter.h"
#include "Record.h"
#include "TextCompare.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "registerClasses.h"
#include "registerDropshipClasses.h"
#include "registerUiClasses.h"
#include "wxShipToFFLInfo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>

#include <gtest/gtest.h>

namespace {

using bk::Value;

// Takes the place of the application's message service and keeps the texts, so a test can compare
// them and no message waits for an answer. Wait notices are not kept, and the answer is 1 each
// time.
class Messages : public bk::AppServices {
public:
    int postMessage(const QString& text, bool waitNotice, int, int, bool) override
    {
        if (!waitNotice) said << text;
        return 1;
    }
    QStringList said;
};

// Members are destroyed in reverse order: the dialog goes before the record it works on, and both
// before the message service.
class ShipToFFL : public ::testing::Test {
protected:
    void SetUp() override
    {
        bk::core::registerClasses();
        bk::ui::registerClasses();
        bk::dropship::registerClasses();
        bk::AppServices::install(&messages);
    }
    void TearDown() override
    {
        // Objects waiting for deleteLater are deleted here, while the message service is still
        // installed. The service is then taken back, because it is a member of this fixture and
        // ends with it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        bk::AppServices::install(nullptr);
    }
    // A dealer's address as an order line's ship-to record holds it.
    static bk::RecordPtr dealer(bool withLicence)
    {
        auto r = bk::Record::make();
        if (withLicence) r->set("ffl", Value("1-23-456-07-8X-12345"));
        // Only the first entry names std::pair; the element type is deduced from it and the other
        // braces convert to it. The second address line is left empty, the one box Save does not
        // ask for.
        for (auto [name, value] : {std::pair{"fflDealerName", "Range Supply"}, {"address1", "12 Main St"},
                                   {"address2", ""}, {"city", "Dayton"}, {"state", "OH"}, {"zip", "45402"},
                                   {"phone", "937-555-0100"}})
            r->set(name, Value(value));
        return r;
    }
    DialogPtr open(const bk::RecordPtr& fields)
    {
        // The record travels as the only argument, wrapped in a QVariant. When the form refuses
        // its argument the factory gives null, and the DialogPtr is then empty.
        return DialogPtr(bkObjectFactory::createInstance(
            QStringLiteral("wxShipToFFLInfo"), {QVariant::fromValue(fields)}));
    }
    // The dialog over a dealer's record, both kept by the fixture.
    wxShipToFFLInfo* openDealer()
    {
        fields = dealer(true);
        dialog = open(fields);
        return of(dialog);
    }
    static wxShipToFFLInfo* of(const DialogPtr& d) { return qobject_cast<wxShipToFFLInfo*>(d.get()); }
    static void leave(bkTextBox* box)
    {
        // The event is sent straight to the box, so the check made on leaving runs at once and
        // does not depend on the window having the focus.
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }
    // The button as the user presses it.
    static void press(QAbstractButton* b) { b->click(); }
    static std::string member(const bk::RecordPtr& r, const char* name) { return r->get(name).toString(); }

    Messages messages;
    bk::RecordPtr fields;
    DialogPtr dialog;
};

TEST_F(ShipToFFL, WithoutAFieldsObjectThereIsNoDialog)
{
    // No argument, a text, a number and an empty QVariant: each must be refused with the same
    // single message. The list is cleared for each case, since it would otherwise grow.
    const QVariantList cases[] = {{}, {QStringLiteral("ffl")}, {42}, {QVariant()}};
    for (const QVariantList& values : cases) {
        messages.said.clear();
        EXPECT_EQ(bkObjectFactory::createInstance(QStringLiteral("wxShipToFFLInfo"), values), nullptr);
        EXPECT_EQ(messages.said, QStringList{"Fields object must be passed to wxShipToFFLInfo form!"});
    }
}

TEST_F(ShipToFFL, ALicenceMissingOrNullBecomesThirtyBlanksAndSaveStartsOff)
{
    const struct {
        const char* why;
        bool withMember;
        bool null;
    } cases[] = {{"missing", false, false}, {"null", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        bk::RecordPtr fields = dealer(false);
        if (c.withMember) fields->set("ffl", c.null ? Value() : Value(""));
        DialogPtr d = open(fields);
        ASSERT_NE(of(d), nullptr);
        // The blanks are in the caller's record as soon as the dialog is made, before it is shown
        // and without a Save. Blanks do not count as a licence, so Save stays off although the
        // other required boxes are filled.
        EXPECT_EQ(member(fields, "ffl"), std::string(30, ' '));
        EXPECT_FALSE(of(d)->ctrOKCancel->cmdOK->isEnabled());
        of(d)->show(2);
        EXPECT_FALSE(of(d)->ctrOKCancel->cmdOK->isEnabled());
    }
}

TEST_F(ShipToFFL, SaveWritesTheBoxesBackAndKeepsALicenceLeftAlone)
{
    wxShipToFFLInfo* f = openDealer();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Ship To FFL Info"));
    EXPECT_EQ(f->ctrOKCancel->cmdOK->text(), QStringLiteral("&Save"));
    EXPECT_EQ(f->boxes[0]->text(), QStringLiteral("1-23-456-07-8X-12345"));
    // All filled but the second address line: Save is on.
    EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    f->show(2);
    const QString folder = QStringLiteral(WEXMORA_TEST_BINARY_DIR "/screenshots");
    // QImage::save does not create folders, so the path is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(f->grab().toImage().save(folder + QStringLiteral("/dropship_ship_to_ffl.png")));
    // The index of a box is the index of its member in kMembers: 3 is address2 and 7 is phone, as
    // the values read back below show.
    f->boxes[3]->setText(QStringLiteral("Suite 4"));
    f->boxes[7]->setText(QStringLiteral("937-555-0199"));
    press(f->ctrOKCancel->cmdOK);
    EXPECT_TRUE(f->isHidden());
    EXPECT_FALSE(f->lCancelled());
    // The licence keeps its 20 characters; it is not filled up to the thirty blanks used for a
    // missing one.
    EXPECT_EQ(member(fields, "ffl"), "1-23-456-07-8X-12345");
    EXPECT_EQ(member(fields, "address2"), "Suite 4");
    EXPECT_EQ(member(fields, "phone"), "937-555-0199");
    EXPECT_EQ(member(fields, "city"), "Dayton");
}

TEST_F(ShipToFFL, ARequiredBoxLeftBlankTurnsSaveOff)
{
    wxShipToFFLInfo* f = openDealer();
    ASSERT_NE(f, nullptr);
    const char* required[] = {"ffl", "fflDealerName", "address1", "city", "state", "zip", "phone"};
    for (const char* name : required) {
        SCOPED_TRACE(name);
        // Finds the box that belongs to the name. The search has no end of its own, so each name
        // in the list above must be in kMembers.
        size_t i = 0;
        while (std::string(wxShipToFFLInfo::kMembers[i]) != name) ++i;
        const QString was = f->boxes[i]->text();
        // Three blanks must count as empty. The old text is put back afterwards, so that one box
        // at a time is the cause of Save going off.
        f->boxes[i]->setText(QStringLiteral("   "));
        leave(f->boxes[i]);
        EXPECT_FALSE(f->ctrOKCancel->cmdOK->isEnabled());
        f->boxes[i]->setText(was);
        leave(f->boxes[i]);
        EXPECT_TRUE(f->ctrOKCancel->cmdOK->isEnabled());
    }
    // A Save that cannot be pressed writes nothing.
    f->boxes[7]->setText(QString());
    leave(f->boxes[7]);
    // Called directly, because click() on a disabled button does nothing and would not reach the
    // check inside ok().
    f->ok();
    EXPECT_EQ(member(fields, "phone"), "937-555-0100");
}

TEST_F(ShipToFFL, CancelLeavesTheFieldsAsTheyWere)
{
    wxShipToFFLInfo* f = openDealer();
    ASSERT_NE(f, nullptr);
    f->show(2);
    // The boxes hold copies of the values, so even a change in all of them must not reach the
    // record before Save.
    for (bkTextBox* box : f->boxes) box->setText(QStringLiteral("changed"));
    press(f->ctrOKCancel->cmdCancel);
    EXPECT_TRUE(f->lCancelled());
    // Only hidden: the caller still reads it.
    EXPECT_TRUE(f->isHidden());
    EXPECT_EQ(member(fields, "ffl"), "1-23-456-07-8X-12345");
    EXPECT_EQ(member(fields, "fflDealerName"), "Range Supply");
    EXPECT_EQ(member(fields, "phone"), "937-555-0100");
}

} // namespace
