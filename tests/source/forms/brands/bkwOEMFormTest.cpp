/*
 * Checks the brand form against the OEM table by building it through the object factory, working
 * its controls and comparing the form's record, the stored row and the images folder. A test seeds
 * its rows and settings first, then calls open(), and moves the form into editing with edit()
 * before it types or picks anything. What save() did is read back with SQL, so the checks do not
 * rest on what the form displays. The last case drops the table beforehand and expects no form at
 * all.
 */
#include "../FormsTestSupport.h"

#include "FieldBinding.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkDisappearingCommandButton.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwOEMForm.h"

#include <QFileInfo>
#include <QImage>
#include <QLineEdit>

namespace {

using namespace formstest;

class OEMForm : public FormsTest {
protected:
    bkwOEMForm* open()
    {
        // The cast passes a null from the factory straight through, so open() can return nullptr
        // after recording a failure; callers assert on the result before they use it.
        auto* f = qobject_cast<bkwOEMForm*>(bkObjectFactory::createInstance(QStringLiteral("bkwOEMForm"), {}));
        EXPECT_NE(f, nullptr);
        if (f) opened << f;
        return f;
    }
    QLineEdit* logoBox(bkwOEMForm* f) { return f->ctrLogo->findChild<QLineEdit*>(); }
    // A NULL column comes back as an empty string, so checks made through this helper treat NULL
    // and '' alike.
    std::string text(const char* sql) { return stored(sql).isNull() ? std::string() : stored(sql).toString(); }
    QStringList imageFiles() { return QDir(services.imagesFolder).entryList(QDir::Files); }
};

TEST_F(OEMForm, APickedLogoIsStoredAsItsCopysNameAndASecondSaveCopiesNothing)
{
    brands({"Acme"});
    services.imagesFolder = QString::fromStdString(dir.file("images/"));
    QDir().mkpath(services.imagesFolder);
    const QString picked = QString::fromStdString(dir.file("pick/logo.png"));
    QDir().mkpath(QFileInfo(picked).path());
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(picked));
    // An old name and a cleared mark are stored first, so that both changes made by the pick can
    // be seen.
    store().exec("update OEM set logoName = 'acme-logo.jpg', logoChanged = 0", {});
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    f->edit();
    EXPECT_EQ(f->txtLogoName->text().trimmed(), QStringLiteral("acme-logo.jpg"));

    // The mark goes into the record as the text changes, before any save.
    logoBox(f)->setText(picked);
    bkCursorAdapter* oem = f->oCursor();
    EXPECT_TRUE(oem->getValue(QStringLiteral("logoChanged")).logical());
    EXPECT_EQ(QString::fromStdString(oem->getValue(QStringLiteral("logoName")).toString()).trimmed(), QString());
    EXPECT_TRUE(f->txtLogoName->text().isEmpty());

    ASSERT_TRUE(f->save());
    const QStringList copies = imageFiles();
    ASSERT_EQ(copies.size(), 1);
    // The copy does not keep the picked file's name, so its name is taken from the folder listing
    // and compared with logoSource.
    EXPECT_NE(copies.first(), QStringLiteral("logo.png"));
    EXPECT_EQ(QString::fromStdString(text("select logoSource from OEM")).trimmed(), copies.first());
    EXPECT_TRUE(stored("select logoChanged from OEM").toBool());

    // Nothing is picked this time: logoSource already holds the bare name of the copy, and saving
    // it again must leave the same single file.
    f->edit();
    ASSERT_TRUE(f->save());
    EXPECT_EQ(imageFiles(), copies);
    EXPECT_EQ(QString::fromStdString(text("select logoSource from OEM")).trimmed(), copies.first());
}

TEST_F(OEMForm, APickedLogoThatIsGoneLeavesNoLogo)
{
    brands({"Acme"});
    services.imagesFolder = QString::fromStdString(dir.file("images/"));
    QDir().mkpath(services.imagesFolder);
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    f->edit();
    // The text box accepts a path to a file that does not exist. The save still succeeds, but the
    // path is dropped and logoSource ends up empty.
    logoBox(f)->setText(QString::fromStdString(dir.file("pick/missing.png")));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(QString::fromStdString(text("select logoSource from OEM")).trimmed(), QString());
    EXPECT_TRUE(imageFiles().isEmpty());
}

TEST_F(OEMForm, TheStatusPageShowsTheWebKeyTheStoreUses)
{
    brands({"Acme"});
    for (const auto& [type, source] : {std::pair{"C", "bkoem.webPKC"}, std::pair{"N", "bkoem.oemID"}}) {
        SCOPED_TRACE(type);
        // The key type is set before open(), so the form built in this round already finds it: "C"
        // binds the box to webPKC, "N" to oemID.
        oWebApp->set("cWebPKType", bk::Value(std::string(type)));
        bkwOEMForm* f = open();
        ASSERT_NE(f, nullptr);
        auto* web = f->ctrStatus->findChild<QWidget*>(QStringLiteral("txtWebID"));
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(bk::editors::boundSource(web), QString::fromLatin1(source));
    }
}

TEST_F(OEMForm, ProperPutsTheNameInProperCase)
{
    brands({"acme TOOLS"});
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    f->edit();
    f->cmdProper->click();
    EXPECT_EQ(f->txtName->text(), QStringLiteral("Acme Tools"));
    ASSERT_TRUE(f->save());
    EXPECT_EQ(QString::fromStdString(text("select name from OEM")).trimmed(), QStringLiteral("Acme Tools"));
}

TEST_F(OEMForm, SyncSendsTheCurrentBrandAndDeleteGoesToTheStoreFirst)
{
    brands({"Acme", "Bolt", "Crane"});
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Brands"));
    EXPECT_FALSE(f->lHideOnClose() == false);
    f->oCursor()->goto_(bk::Value(int64_t(3)));
    // The key is read from the record itself, since goto_(3) goes by position and a position need
    // not equal a pk.
    const bk::Value key = f->oCursor()->getValue(QStringLiteral("pk"));
    f->cmdSync->click();
    EXPECT_EQ(engine().key.toLongLong(), key.toInt());
    app.setProperty("lConfirmDeletes", false);
    EXPECT_TRUE(f->delete_());
    EXPECT_EQ(web().deletes, 1);
    EXPECT_EQ(stored("select count(*) from OEM").toInt(), 2);
}

TEST_F(OEMForm, GridAndEditPagesAreDrawn)
{
    brands({"Acme", "Bolt", "Crane"});
    bkwOEMForm* f = open();
    ASSERT_NE(f, nullptr);
    f->show();
    f->cmdSyncImages->show();
    screenshot(f, QStringLiteral("forms_oem_grid"));
    f->edit();
    screenshot(f, QStringLiteral("forms_oem_edit"));
    f->pgfOEM->setActivePage(2);
    screenshot(f, QStringLiteral("forms_oem_status"));
}

} // namespace

namespace {

TEST_F(OEMForm, ACatalogueWithoutTheBrandTableRefusesTheFormAndSaysSo)
{
    store().exec("drop table OEM", {});
    // The factory is called directly because open() would count the expected nullptr as a failure.
    EXPECT_EQ(bkObjectFactory::createInstance(QStringLiteral("bkwOEMForm"), {}), nullptr);
    // The list is searched for the whole message, database error and statement included, so a
    // change of wording in either breaks this check.
    EXPECT_TRUE(services.messages.contains(QStringLiteral(
        "Brands open failed: Could not load data. The table bkoem could not be read: no such table: OEM in: select * from OEM")))
        << services.messages.join('|').toStdString();
}

} // namespace
