// The text templates form over a native catalogue: the checks before Save,
// the edit page's rules, and Rename, which renames a template and rewrites
// its links in product and family texts together or not at all.

#include "../FormsTestSupport.h"

#include "FieldBinding.h"
#include "ModalDriver.h"
#include "bkCheckBox.h"
#include "bkCommandButton.h"
#include "bkCursorAdapter.h"
#include "bkInputBoxForm.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkLabelControl.h"
#include "bkWaitMessage.h"
#include "bkwCatalogPickers.h"
#include "bkwEditor.h"
#include "bkwTextTemplateForm.h"

namespace {

using namespace formstest;
using bk::Value;
using bk::test::WhenShown;
using catalogtest::at;

// The application log as lines, whether tracing is on or not.
class LoggingServices : public RecordingServices {
public:
    // Keeps the message and drops the second argument. These lines are separate from the messages
    // list, which the tests read for what the user is told.
    void logMessage(const QString& message, const QString&) override { logged << message; }
    QStringList logged;
};

// Templates and the texts that link to them are planted straight into the tables, and a link is
// written as @template, the name and a closing @. Tests then compare names, texts and lastSave
// stamps, the stamps showing which rows were saved again even where the text is the same.
class TextTemplateForm : public FormsTest {
protected:
    void SetUp() override
    {
        FormsTest::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so it has to be
        // asked for here before going on.
        if (HasFatalFailure()) return;
        // Installed after the base's SetUp, so that this recorder is the one in force during the
        // test.
        bk::AppServices::install(&logging);
    }

    // An active template without a brand; paste sets pasteContent, which decides whether Rename
    // touches the links.
    void plant(int64_t pk, const char* name, bool paste = false)
    {
        insertRow("textTemplate", {"pk", "name", "text", "active", "pasteContent", "fkOEM"},
                  {Value(pk), Value(name), Value("<p>text</p>"), Value(true), Value(paste), Value(int64_t(0))});
    }
    // Serves both product and family. fkFamily is added only for a nonzero family, so family rows
    // and products outside a family are inserted without that column. The sku comes from the key,
    // as S4 for key 4.
    void text(const char* table, int64_t pk, const char* description, const char* warranty, int64_t family = 0)
    {
        std::vector<std::string> cols{"pk", "sku", "description", "warranty"};
        std::vector<Value> values{Value(pk), Value(std::string("S") + std::to_string(pk)), Value(description), Value(warranty)};
        if (family) {
            cols.push_back("fkFamily");
            values.push_back(Value(family));
        }
        insertRow(table, cols, values);
    }
    // Every description and warranty as stored, in table and key order.
    QStringList texts()
    {
        // Each entry is description, a bar, then warranty, so a row with only a warranty reads "|w
        // ...". Products come before families, and the expected lists depend on that order.
        QStringList all;
        for (const char* table : {"product", "family"}) {
            const auto rows = store().select(std::string("select description, warranty from ") + table + " order by pk");
            for (bk::RecNo r = 1; r <= rows->reccount(); ++r)
                all << QString::fromStdString(rows->value(r, "description").toString()) +
                           QLatin1Char('|') + QString::fromStdString(rows->value(r, "warranty").toString());
        }
        return all;
    }
    QString storedName(int64_t pk)
    {
        return QString::fromStdString(stored("select name from textTemplate where pk = " + std::to_string(pk)).toString()).trimmed();
    }
    bkwTextTemplateForm* openForm() { return openByClass<bkwTextTemplateForm>(QSize(760, 520)); }
    // The form on the template of that key.
    bkwTextTemplateForm* openOn(int64_t pk)
    {
        bkwTextTemplateForm* f = openForm();
        // A failed seek is reported but the form is still returned; null means that the form did
        // not open, which callers assert on.
        if (f) EXPECT_TRUE(f->oCursor()->seek(Value(pk), QStringLiteral("PK")));
        return f;
    }
    // Rename answered with typed, or cancelled when typed is null.
    bool rename(bkwTextTemplateForm* f, const char* typed)
    {
        // The driver is set up before the call because renameTextTemplate returns only once its
        // input box has been answered. The texts seen in the box are copied out and checked
        // afterwards, so every rename in these tests also checks the title, the prompt and the
        // offered name.
        QString title, prompt, offered;
        // Read before the rename, since afterwards the cursor may hold the new name.
        const QString current = QString::fromStdString(f->oCursor()->getValue(QStringLiteral("name")).toString()).trimmed();
        WhenShown<bkInputBoxForm> person([&](bkInputBoxForm* d) {
            title = d->windowTitle();
            prompt = d->lblPrompt->text();
            offered = d->txtInput->text();
            if (!typed) {
                bk::test::press(d->ctrOKCancel->cmdCancel);
                return;
            }
            d->txtInput->setValue(QString::fromUtf8(typed));
            bk::test::press(d->ctrOKCancel->cmdOK);
        });
        const bool answer = f->renameTextTemplate();
        EXPECT_EQ(person.times, 1);
        EXPECT_EQ(title, QStringLiteral("Rename text template"));
        EXPECT_EQ(prompt, QStringLiteral("New template name:"));
        EXPECT_EQ(offered.trimmed(), current) << "the old name offered";
        return answer;
    }

    // Installed by address, so it is a member of the fixture and lives until after TearDown.
    LoggingServices logging;
};

TEST_F(TextTemplateForm, SaveRefusesByTheFirstFailingRule)
{
    plant(1, "Gun");
    plant(2, "Care");
    // The order of the rules shows where several fail at once: "GUN" with both dates missing
    // reports the name, and "Ship" with both missing reports the start date. Names clash whatever
    // their case.
    const struct {
        const char* name;
        bool autoStart, autoExpire;
        const char* message; // null: saved
    } cases[] = {
        {"gUN", false, false, "A template called \"gUN\" already exists."},
        {"GUN", true, true, "A template called \"GUN\" already exists."},
        {"Ship", true, true, "Auto-start date is required."},
        {"Ship", false, true, "Auto-expire date is required."},
        {"Ship", false, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from Gun and Care alone, whatever an earlier one saved.
        store().exec("delete from textTemplate where pk > 2", {});
        logging.messages.clear();
        bkwTextTemplateForm* f = openForm();
        ASSERT_NE(f, nullptr);
        // Filtered to the other template: the check still sees every one.
        f->filterGrid(QStringLiteral("CARE"));
        f->add();
        EXPECT_TRUE(f->txtName->isEnabled()) << "a name is given while adding";
        f->txtName->setText(QString::fromLatin1(c.name));
        // No keys are typed here, so the name is also written to the bound field directly.
        bk::editors::writeField(f->txtName, QString::fromLatin1(c.name));
        // Ticking a box without giving its date is what breaks the date rules.
        if (c.autoStart) f->chkAutoStart->click();
        if (c.autoExpire) f->chkAutoExpire->click();
        const bool saved = f->save();
        EXPECT_EQ(saved, c.message == nullptr);
        if (c.message) {
            // Comparing the whole list also proves that no second rule was reported.
            EXPECT_EQ(logging.messages, QStringList{QString::fromUtf8(c.message)});
        }
        EXPECT_EQ(stored("select count(*) from textTemplate").toInt(), c.message ? 2 : 3);
        // The form is really released instead of hidden, so the next case gets a new one, and the
        // list is emptied so that it keeps no pointer to the released form.
        f->setHideOnClose(false);
        f->release();
        opened.clear();
    }
}

TEST_F(TextTemplateForm, EditPageRulesForNameBrandAndAutoDates)
{
    plant(1, "Gun");
    brands({"Acme"});
    // Only auto-expire is on, so one date box must be enabled and the other disabled on the same
    // page.
    store().exec("update textTemplate set oem = 'Acme', fkOEM = 1, autoExpire = 1, autoExpireDate = '2027-01-31'", {});
    bkwTextTemplateForm* f = openOn(1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Text Templates"));
    f->edit();
    EXPECT_FALSE(f->txtName->isEnabled()) << "an existing template is renamed only through Rename";
    EXPECT_TRUE(f->txtAutoExpireDate->isEnabled());
    EXPECT_FALSE(f->txtAutoStartDate->isEnabled());
    EXPECT_FALSE(f->oEditor->oInsertFromTemplate) << "a template takes in no other template";
    EXPECT_TRUE(f->oEditor->cmdPreview->isHidden());
    screenshot(f, QStringLiteral("textTemplateForm_edit"));

    // The picker's Cancel clears the brand.
    WhenShown<bkwOEMPicker> person([](bkwOEMPicker* p) { bk::test::press(p->ctrOKCancel->cmdCancel); });
    f->cmdOEM->click();
    EXPECT_EQ(person.times, 1);
    EXPECT_TRUE(f->txtOEM->text().trimmed().isEmpty());

    // Unticking must empty the date as well as disable its box; the save below then stores no
    // date.
    f->chkAutoExpire->click();
    EXPECT_FALSE(f->txtAutoExpireDate->isEnabled());
    EXPECT_TRUE(f->txtAutoExpireDate->text().isEmpty());
    ASSERT_TRUE(f->save());
    const Value date = stored("select autoExpireDate from textTemplate");
    EXPECT_TRUE(date.isNull() || date.isEmpty()) << date.toString();
    // Both the brand's key and its name must go, or the row would still point at a brand it no
    // longer shows.
    EXPECT_EQ(stored("select fkOEM from textTemplate").toInt(), 0);
    EXPECT_EQ(QString::fromStdString(stored("select oem from textTemplate").toString()).trimmed(), QString());
    EXPECT_FALSE(stored("select autoExpire from textTemplate").toBool());
}

TEST_F(TextTemplateForm, ActivateShowsTheResyncTextAndClearsTheBar)
{
    plant(1, "Gun");
    text("product", 1, "@templateGun@", "");
    clock = at(18, 0, 0);
    bkwTextTemplateForm* f = openOn(1);
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->cmdActivate, nullptr);
    f->cmdActivate->click();
    // The template was planted active, so one click turns it off.
    EXPECT_FALSE(stored("select active from textTemplate").toBool());
    EXPECT_TRUE(bar.contains(QStringLiteral("Marking records for resync...")));
    EXPECT_FALSE(f->oWait->isVisible());
    // Product 1 links to the template, so it is stamped with the clock's 18:00.
    EXPECT_EQ(storedTime("select lastSave from product where pk = 1"), at(18, 0, 0)) << "the user is due again";
}

TEST_F(TextTemplateForm, RenameRewritesExactlyTheTemplatesLinks)
{
    // One name begins the other, so a rewrite that matched without the closing @ would damage the
    // links to Gun Care.
    plant(1, "Gun");
    plant(2, "Gun Care");
    text("product", 1, "a @templateGun@ b @templateGun@", "@templateGun@");
    text("product", 2, "@templateGun Care@", "");
    text("product", 3, "@templategun@ another case", "");
    text("product", 4, "member @templateGun@", "", 1);
    text("family", 1, "", "w @templateGun@");
    text("family", 2, "plain", "");
    bkwTextTemplateForm* f = openOn(1);
    ASSERT_NE(f, nullptr);
    // Drops what opening the form logged, so the list below holds the rename's lines alone.
    logging.logged.clear();
    // The trailing blanks must be cut before the links are built, or they would end up in front of
    // the closing @.
    ASSERT_TRUE(rename(f, "Gunsmith  "));
    EXPECT_EQ(storedName(1), QStringLiteral("Gunsmith"));
    EXPECT_EQ(storedName(2), QStringLiteral("Gun Care"));
    EXPECT_EQ(texts(), (QStringList{"a @templateGunsmith@ b @templateGunsmith@|@templateGunsmith@", "@templateGun Care@|",
                                    "@templategun@ another case|", "member @templateGunsmith@|", "|w @templateGunsmith@",
                                    "plain|"}));
    EXPECT_EQ(logging.logged, (QStringList{"Updating Products from template \"Gun\" to \"Gunsmith\"", "Update complete.",
                                           "Updating Families from template \"Gun\" to \"Gunsmith\"", "Update complete."}));
    EXPECT_TRUE(bar.contains(QStringLiteral("Updating Families from template \"Gun\" to \"Gunsmith\"...")));
    EXPECT_EQ(bar.last(), QStringLiteral("Rename complete."));
    // The message stays up while the form is in use again, until its second is over.
    EXPECT_FALSE(f->oWait->isHidden());
    EXPECT_EQ(f->oWait->text(), QStringLiteral("Rename complete."));
    ASSERT_TRUE(f->tmrRenameDone->isActive());
    // Invoking the signal by name runs the timer's handler at once, without waiting for the second
    // to pass.
    QMetaObject::invokeMethod(f->tmrRenameDone, "timeout");
    EXPECT_TRUE(f->oWait->isHidden());

    // The same name again re-saves the users, texts unchanged.
    clock = at(19, 0, 0);
    // The duplicate check must not count the template itself, or keeping its name would be
    // refused.
    ASSERT_TRUE(rename(f, "Gunsmith"));
    EXPECT_EQ(storedTime("select lastSave from product where pk = 1"), at(19, 0, 0));
    EXPECT_NE(storedTime("select lastSave from product where pk = 2"), at(19, 0, 0));
    EXPECT_EQ(storedName(1), QStringLiteral("Gunsmith"));
}

// Texts that already named the new name (a link left from an earlier
// template) are re-saved as they stand; the old name's links are rewritten,
// also beside a new one; the form's product rows after the rename are those
// whose texts may hold the old link, case aside, as the store compares.
TEST_F(TextTemplateForm, RenameResavesTheNewNamesHoldersAndRewritesTheOldOnes)
{
    plant(1, "Gun");
    text("product", 1, "@templateGun@", "");
    text("product", 2, "left @templateGunsmith@", "");
    text("product", 3, "@templateGunsmith@ and @templateGun@", "");
    text("product", 4, "@templateGUN@ another case", "");
    text("product", 5, "plain", "");
    text("family", 1, "left @templateGunsmith@", "");
    text("family", 2, "", "w @templateGun@");
    bkwTextTemplateForm* f = openOn(1);
    ASSERT_NE(f, nullptr);
    // Set just before the rename, so a lastSave of 18:00 marks a row that the rename saved.
    clock = at(18, 0, 0);
    ASSERT_TRUE(rename(f, "Gunsmith"));
    EXPECT_EQ(texts(), (QStringList{"@templateGunsmith@|", "left @templateGunsmith@|",
                                    "@templateGunsmith@ and @templateGunsmith@|", "@templateGUN@ another case|", "plain|",
                                    "left @templateGunsmith@|", "|w @templateGunsmith@"}));
    // Product 4 differs in case and is not saved, though the form's product rows below include it.
    const struct {
        const char* table;
        int64_t pk;
        bool saved;
    } saves[] = {{"product", 1, true}, {"product", 2, true},  {"product", 3, true}, {"product", 4, false},
                 {"product", 5, false}, {"family", 1, true}, {"family", 2, true}};
    for (const auto& s : saves)
        EXPECT_EQ(storedTime(std::string("select lastSave from ") + s.table + " where pk = " + std::to_string(s.pk)) ==
                      at(18, 0, 0),
                  s.saved)
            << s.table << " " << s.pk;
    auto* products = qobject_cast<bkCursorAdapter*>(f->property("oProducts").value<QObject*>());
    ASSERT_NE(products, nullptr);
    std::vector<int64_t> held;
    const bk::CursorPtr rows = products->cursor();
    ASSERT_TRUE(rows);
    for (bk::RecNo r : products->visibleRows()) held.push_back(rows->value(r, "pk").toInt());
    // Product 2 was saved but is not listed, as it held only the new name. Products 1 and 3 stay
    // listed although their old links are now rewritten.
    EXPECT_EQ(held, (std::vector<int64_t>{1, 3, 4}));
}

TEST_F(TextTemplateForm, RenameThatEndsEarlyChangesNothing)
{
    plant(1, "Gun");
    plant(2, "Paste", true);
    plant(3, "Care");
    text("product", 1, "@templateGun@ @templatePaste@", "");
    text("family", 1, "@templatePaste@", "");
    clock = at(18, 0, 0);
    const QStringList before = texts();
    // The long name is four blocks of nine characters plus five, 41 in all and one over the limit.
    // "care" clashes with Care whatever the case. The paste template is the exception: its name
    // does change, but its links stay as they are. It comes last and has its own key, so the cases
    // before it all start from Gun.
    const struct {
        const char* name;
        int64_t pk;
        const char* typed; // null: Cancel
        const char* message;
        const char* stays; // the stored name afterwards
    } cases[] = {
        {"cancelled", 1, nullptr, nullptr, "Gun"},
        {"empty answer", 1, "   ", nullptr, "Gun"},
        {"41 characters", 1, "A23456789B23456789C23456789D23456789E2345", "A template name has at most 40 characters.", "Gun"},
        {"another template's name", 1, "care", "A template called \"care\" already exists.", "Gun"},
        {"paste content", 2, "Pasted", nullptr, "Pasted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logging.messages.clear();
        bkwTextTemplateForm* f = openOn(c.pk);
        ASSERT_NE(f, nullptr);
        // The answer is not checked here; the stored name decides, since one case does rename.
        rename(f, c.typed);
        EXPECT_EQ(storedName(c.pk), QString::fromLatin1(c.stays));
        // A case without a message must leave the list empty, so cancelling and an empty answer
        // end silently.
        EXPECT_EQ(logging.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        EXPECT_EQ(texts(), before) << "no description or warranty changes";
        EXPECT_NE(storedTime("select lastSave from product where pk = 1"), at(18, 0, 0)) << "and none is re-saved";
        EXPECT_NE(storedTime("select lastSave from family where pk = 1"), at(18, 0, 0));
    }
    // The log is not cleared between cases, so this covers all of them.
    EXPECT_TRUE(logging.logged.filter(QStringLiteral("Updating")).isEmpty());
}

TEST_F(TextTemplateForm, ARefusedSaveLeavesTheNameAndEveryTextAsTheyWere)
{
    plant(1, "Gun");
    text("product", 1, "@templateGun@", "");
    text("product", 2, "x @templateGun@", "");
    text("family", 1, "@templateGun@", "");
    // The second product's write is refused by the store.
    store().exec("create trigger refuse before update on product when old.pk = 2 begin "
                 "select raise(abort, 'refused'); end",
                 {});
    const QStringList before = texts();
    bkwTextTemplateForm* f = openOn(1);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(rename(f, "Gunsmith"));
    EXPECT_EQ(storedName(1), QStringLiteral("Gun"));
    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(logging.messages.contains(QStringLiteral("Rename failed: nothing was changed.")));
    // The cursor must return to the old name too, not just the table, or the form would show a
    // name that was not stored.
    EXPECT_EQ(QString::fromStdString(f->oCursor()->getValue(QStringLiteral("name")).toString()).trimmed(),
              QStringLiteral("Gun"))
        << "the form shows the stored name";

    // With the refusal gone the same rename goes through whole.
    store().exec("drop trigger refuse", {});
    // Retried on the same form, which shows that the failed attempt left nothing behind that
    // blocks the next one.
    ASSERT_TRUE(rename(f, "Gunsmith"));
    EXPECT_EQ(texts(), (QStringList{"@templateGunsmith@|", "x @templateGunsmith@|", "@templateGunsmith@|"}));
}

} // namespace
