/*
 * Collects the settings for a product import from a CSV file, then runs the import through the
 * sync engine. Edits and toggles lead to refreshOK() and refreshImageControls(), which work out
 * the enabled state, visibility and row positions from the controls themselves; both return at
 * once until init() has set m_lInitComplete. OK passes from ok() through import() to run(), which
 * makes an engine, a progress window and a CSV reader for that one call and ties them together
 * with properties and signals. The products adapter made in init() belongs to the dialog's private
 * session and supplies the field types for the file's columns.
 */
#include "bkwImportProducts.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "CursorAdapterRows.h"
#include "DataSession.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkGetButton.h"
#include "bkImportCSV.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkOptionGroup.h"
#include "bkOptionsMgr.h"
#include "bkProgress.h"
#include "bkTextBox.h"
#include "bkwSyncEngine.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

#include <memory>

namespace {

// The group of three choices a family member's images have.
class ThreeOptionGroup : public bkOptionGroup {
public:
    explicit ThreeOptionGroup(QWidget* parent = nullptr) : bkOptionGroup(parent)
    {
        auto* b = new QRadioButton(QStringLiteral("Option3"), this);
        b->setObjectName(QStringLiteral("Option3"));
        // The base group already has buttons 1 and 2. The constructor's button(3) and the range
        // check in nFamilyImages() both depend on this id being 3.
        m_buttons.addButton(b, 3);
        layout()->addWidget(b);
    }
};

// "...": the file dialog opens in the folder of the path already typed;
// the current folder is the dialog's starting place, and is put back after.
class FileOfTypedFolderButton : public bkGetFileButton {
public:
    explicit FileOfTypedFolderButton(bkTextBox* box, QWidget* parent) : bkGetFileButton(parent), m_box(box) {}

protected:
    QString askFile() override
    {
        // The box is held by a QPointer, so a text box that is already gone counts as an empty
        // path.
        const QString typed = m_box ? m_box->text().trimmed() : QString();
        // "C:/data/items.csv" gives "C:/data". A bare "items.csv" is resolved against the current
        // folder and so gives that folder.
        const QString folder = typed.isEmpty() ? QString() : QFileInfo(typed).absolutePath();
        // With nothing typed, or a folder that does not exist, the stock dialog opens and the
        // current folder is left alone.
        if (folder.isEmpty() || !QDir(folder).exists()) return bkGetFileButton::askFile();
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder);
        // The destructor puts the folder back on every way out of the function, an exception
        // included, and only after askFileIn() has returned. The current folder belongs to the
        // whole process, so leaving it changed would affect relative paths elsewhere.
        struct Back {
            QString folder;
            ~Back() { QDir::setCurrent(folder); }
        } back{before};
        // Named as well: the dialog would otherwise start where the last one ended.
        return askFileIn(folder);
    }

private:
    QPointer<bkTextBox> m_box;
};

// The engine, the window and the import object live for one call; the
// engine's release makes the main window closable again.
struct Released {
    void operator()(QObject* o) const
    {
        if (o) bk::MemberKit::release(o);
    }
};
template <typename T>
using Owned = std::unique_ptr<T, Released>;

// Calls a method by name and reads a yes or no from it. An answer that is not logical counts as
// false, so a caller goes on only after an explicit true.
bool invokeFlag(QObject* o, const char* method)
{
    const bk::Value answer = bk::QObjectAdapter::invoke(o, method, {});
    return answer.isLogical() && answer.logical();
}

} // namespace

bkwImportProducts::bkwImportProducts(QWidget* parent)
    : bkwModalDialog(Session::Private, parent),
      lblImportFile(bk::ui::namedMember<bkLabelControl>(this, "lblImportFile")),
      oImportFile(bk::ui::namedMember<bkGetFile>(this, "oImportFile")),
      chkAddProductsToQB(bk::ui::namedMember<bkCheckBox>(this, "chkAddProductsToQB")),
      chkIgnoreEmptyColumns(bk::ui::namedMember<bkCheckBox>(this, "chkIgnoreEmptyColumns")),
      chkSkipAutoLink(bk::ui::namedMember<bkCheckBox>(this, "chkSkipAutoLink")),
      chkImportImages(bk::ui::namedMember<bkCheckBox>(this, "chkImportImages")),
      lblFrom(bk::ui::namedMember<bkLabelControl>(this, "lblFrom")),
      opgImageLocation(bk::ui::namedMember<bkOptionGroupHorizontal>(this, "opgImageLocation")),
      oImageFolder(bk::ui::namedMember<bkGetDir>(this, "oImageFolder")),
      lblFamilyMemberImages(bk::ui::namedMember<bkLabelControl>(this, "lblFamilyMemberImages")),
      opgFamilyImages(bk::ui::namedMember<ThreeOptionGroup>(this, "opgFamilyImages"))
{
    setName(QStringLiteral("bkwImportProducts"));
    setWindowTitle(QStringLiteral("Import Products"));
    resize(520, 300);

    // The picker's own button, replaced by one that starts where the typed
    // path lies; same name, same target.
    {
        // The stock button must stay alive until its text and width have been copied and the
        // layout has swapped it out. Then cmdGetFile is pointed at the new button, because the
        // property lines further down reach the button through that member.
        bkGetFileButton* stock = oImportFile->cmdGetFile;
        auto* button = new FileOfTypedFolderButton(oImportFile->txtGetFile, oImportFile);
        button->setObjectName(QStringLiteral("cmdGetFile"));
        button->setName(QStringLiteral("cmdGetFile"));
        button->setText(stock->text());
        button->setFixedWidth(stock->width());
        button->setProperty("cTarget", QStringLiteral("txtGetFile.value"));
        button->init();
        oImportFile->layout()->replaceWidget(stock, button);
        delete stock;
        oImportFile->cmdGetFile = button;
    }

    lblImportFile->setText(QStringLiteral("Import CSV file:"));
    oImportFile->txtGetFile->setMaxLength(254);
    oImportFile->cmdGetFile->setProperty("cFileExtensions", QStringLiteral("Comma Separated Values (.csv,.txt):csv,txt"));
    oImportFile->cmdGetFile->setProperty("cCaption", windowTitle());
    chkAddProductsToQB->setText(QStringLiteral("Add products to QuickBooks"));
    chkAddProductsToQB->setChecked(true);
    chkIgnoreEmptyColumns->setText(QStringLiteral("Ignore empty text field values"));
    chkIgnoreEmptyColumns->setChecked(true);
    chkSkipAutoLink->setText(QStringLiteral("Skip Family Auto-Link"));
    chkImportImages->setText(QStringLiteral("Import images"));
    lblFrom->setText(QStringLiteral("from:"));
    opgImageLocation->button(1)->setText(QStringLiteral("Web"));
    opgImageLocation->button(2)->setText(QStringLiteral("Local"));
    opgImageLocation->setValue(1);
    oImageFolder->txtGetDir->setMaxLength(254);
    oImageFolder->cmdGetDir->setProperty("cCaption", windowTitle());
    lblFamilyMemberImages->setText(QStringLiteral("If product is family member, images will:"));
    lblFamilyMemberImages->setWordWrap(true);
    opgFamilyImages->button(1)->setText(QStringLiteral("Set as swap image"));
    opgFamilyImages->button(2)->setText(QStringLiteral("Add to family"));
    opgFamilyImages->button(3)->setText(QStringLiteral("Both"));
    opgFamilyImages->setValue(1);

    lblImportFile->setGeometry(12, 14, 110, 22);
    oImportFile->setGeometry(124, 12, 384, 26);
    placeRows();

    // The property setters change these same controls, so a value set by code reaches the handlers
    // just as typing does.
    connect(oImportFile->txtGetFile, &QLineEdit::textChanged, this, [this] { refreshOK(); });
    connect(oImageFolder->txtGetDir, &QLineEdit::textChanged, this, [this] { refreshOK(); });
    connect(chkImportImages, &QAbstractButton::toggled, this, [this] {
        refreshImageControls();
        refreshOK();
    });
    // Switching the choice toggles two buttons, one off and one on. Acting only on the one going
    // on runs the refresh once per switch.
    for (int n : {1, 2})
        connect(opgImageLocation->button(n), &QAbstractButton::toggled, this, [this](bool on) {
            if (!on) return;
            refreshImageControls();
            refreshOK();
        });
}

bkwImportProducts::~bkwImportProducts() = default;

// Builds what the dialog needs beyond its controls: the products adapter, then the options
// manager. The init flag goes up only after both exist, so handlers fired by values set before
// that do nothing, and the two refreshes at the end bring the controls into line in one go.
bool bkwImportProducts::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    for (bkOptionGroup* g : {opgImageLocation, opgFamilyImages}) g->init();
    // Made in the private session, the same one run() makes current, so the adapter and the import
    // work on the same data.
    m_oProducts = bk::ui::makeCursorAdapter(QStringLiteral("bkwProductCursorAdapter"), {}, *privateSession());
    if (!m_oProducts) return false;
    auto* options = new bkOptionsMgr(this);
    const QString file = bk::AppServices::current().getAppHome() + QString::fromLatin1(kSettingsFile);
    if (!options->init(this, [&file](bkOptionsMgr& m) {
            // These are names of the dialog's own Q_PROPERTYs, so renaming one of them means
            // changing this list too. The other choices are not listed and start from the
            // constructor's defaults each time.
            m.setProperty("cOptionsListUser", QStringLiteral("cImageFolder,cImportFile,lSkipFamilyAutoLink"));
            m.setProperty("cPrefsFileUser", file);
            m.setProperty("cXMLHeader", QStringLiteral("<ProductImport/>"));
        })) {
        delete options;
        return false;
    }
    m_oOptionsMgr = options;
    m_lInitComplete = true;
    refreshVisibility();
    refreshOK();
    // Centred again at the height its rows gave it.
    centre();
    return true;
}

// Trimmed, so a path of blanks only counts as empty when refreshOK() decides on the OK button. The
// image folder is read the same way.
QString bkwImportProducts::cImportFile() const { return oImportFile->txtGetFile->text().trimmed(); }
void bkwImportProducts::setCImportFile(const QString& path) { oImportFile->txtGetFile->setValue(path); }
QString bkwImportProducts::cImageFolder() const { return oImageFolder->txtGetDir->text().trimmed(); }
void bkwImportProducts::setCImageFolder(const QString& folder) { oImageFolder->txtGetDir->setValue(folder); }
bool bkwImportProducts::lIgnoreEmptyColumnValues() const { return chkIgnoreEmptyColumns->isChecked(); }
void bkwImportProducts::setLIgnoreEmptyColumnValues(bool on) { chkIgnoreEmptyColumns->setChecked(on); }
bool bkwImportProducts::lImportImages() const { return chkImportImages->isChecked(); }
void bkwImportProducts::setLImportImages(bool on) { chkImportImages->setChecked(on); }
bool bkwImportProducts::lPushProductsToPOS() const { return chkAddProductsToQB->isChecked(); }
void bkwImportProducts::setLPushProductsToPOS(bool on) { chkAddProductsToQB->setChecked(on); }
bool bkwImportProducts::lSkipFamilyAutoLink() const { return chkSkipAutoLink->isChecked(); }
void bkwImportProducts::setLSkipFamilyAutoLink(bool on) { chkSkipAutoLink->setChecked(on); }
QObject* bkwImportProducts::oProducts() const { return m_oProducts.data(); }
QObject* bkwImportProducts::oOptionsMgr() const { return m_oOptionsMgr.data(); }
// Any value other than 2 is taken as 1, so callers only ever see Web or Local.
int bkwImportProducts::nImageLocation() const { return opgImageLocation->value() == 2 ? 2 : 1; }
int bkwImportProducts::nFamilyImages() const
{
    const int v = opgFamilyImages->value();
    // A value outside 1 to 3 falls back to 1, the swap image.
    return v >= 1 && v <= 3 ? v : 1;
}

// Applies the rules that depend on the application settings, then goes on to the image controls,
// whose refresh ends in placeRows(). That call must come last, since the rows are laid out by what
// is hidden at that moment.
void bkwImportProducts::refreshVisibility()
{
    if (!m_lInitComplete) return;
    // Only the desktop edition takes new items this way.
    const bool desktop = bk::catalog::settingText("oApp", "cPOSSystem") == QLatin1String("QuickBooks");
    chkAddProductsToQB->setVisible(desktop);
    // Clearing matters as much as hiding: run() reads the check state and not the visibility, and
    // this box starts out checked. Left set, it would ask for the push although the user cannot
    // see the option.
    if (!desktop) chkAddProductsToQB->setChecked(false);
    const bool autoLink = bk::catalog::settingFlag("oApp", "lAutoLinkFamilies");
    chkSkipAutoLink->setVisible(autoLink);
    // This also drops a skip option that was remembered from a time when auto-linking was on.
    if (!autoLink) chkSkipAutoLink->setChecked(false);
    refreshImageControls();
}

void bkwImportProducts::refreshImageControls()
{
    if (!m_lInitComplete) return;
    const bool images = lImportImages();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFrom, opgImageLocation, lblFamilyMemberImages, opgFamilyImages})
        w->setVisible(images);
    // The folder needs both conditions: images are wanted and they are local. Its text is kept
    // while hidden, so switching back to Local shows it again.
    oImageFolder->setVisible(images && nImageLocation() == 2);
    placeRows();
}

// Lays out the rows from the top and sets the dialog's height from where they end. With every row
// shown, y runs 48, 120, 128, 160, 244 and the height is 296. With only the "Ignore" box shown and
// images off, it runs 48, 72, 80, 112 and the height is 164.
void bkwImportProducts::placeRows()
{
    // Hidden options leave no gap: the rows below move up, the dialog shrinks.
    int y = 48;
    for (bkCheckBox* box : {chkAddProductsToQB, chkIgnoreEmptyColumns, chkSkipAutoLink}) {
        box->setGeometry(12, y, 300, 22);
        // isHidden() tells whether this box itself was hidden. isVisible() would be false for
        // every box until the dialog is on screen, and the rows would all land on one another.
        if (!box->isHidden()) y += 24;
    }
    y += 8;
    chkImportImages->setGeometry(12, y, 130, 22);
    lblFrom->setGeometry(146, y + 2, 40, 22);
    opgImageLocation->setGeometry(186, y - 4, 150, 30);
    oImageFolder->setGeometry(336, y - 2, 172, 26);
    y += 32;
    lblFamilyMemberImages->setGeometry(30, y + 4, 170, 40);
    opgFamilyImages->setGeometry(204, y, 200, 80);
    if (!opgFamilyImages->isHidden()) y += 84;
    resize(width(), y + 52);
    // Must follow the resize, as it reads the new height: at 296 the buttons sit at y 252, at 164
    // they sit at 120.
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
}

void bkwImportProducts::refreshOK()
{
    if (!m_lInitComplete) return;
    // The folder is required only for local images. With Web chosen an empty folder does not block
    // OK; with Local chosen it does.
    const bool folderNeeded = lImportImages() && nImageLocation() == 2;
    ctrOKCancel->cmdOK->setEnabled(!cImportFile().isEmpty() && (!folderNeeded || !cImageFolder().isEmpty()));
}

void bkwImportProducts::ok()
{
    const QString question = QStringLiteral("This process will import ") + cImportFile() +
                             QStringLiteral(" as products.\r\n\r\nDo you wish to continue?");
    if (!bk::AppServices::current().yesNo(question)) return;
    // Whatever the import's outcome.
    if (m_oOptionsMgr) m_oOptionsMgr->save();
    // Hidden without ending the caller's wait: a refusal shows it again.
    QMainWindow::hide();
    // True means the user has already been told the outcome, even when that was a cancelled
    // import, so the dialog is closed for good. Only false brings it back with its settings
    // intact.
    if (import()) {
        setHideOnClose(false);
        release();
        return;
    }
    QMainWindow::show();
}

// The false handed to guardOr is the same answer run() gives when there is no engine, and on it
// ok() shows the dialog again.
bool bkwImportProducts::import() { return guardOr("import", false, [&] { return run(); }); }

// Runs the whole import in numbered steps. The engine, the window and the import object are
// declared in that order, so on every return they are released in reverse: the import object
// first, the engine last. Keep that order, because the engine is given a pointer to the import
// object. A failure after step 1 shows its own message and returns true.
bool bkwImportProducts::run()
{
    bk::DataSession& session = *privateSession();
    bk::SessionScope scope(session);
    bk::AppServices& app = bk::AppServices::current();

    // 1. The engine starts as it is made; a refusal has had its message.
    Owned<bkwSyncEngine> engine(bkwSyncEngine::make(QString::fromLatin1(bkwSyncEngine::kSyncPOS)));
    if (!engine) return false;

    // 2.
    const int family = nFamilyImages();
    engine->setProperty("lImportImages", lImportImages());
    engine->setProperty("lSkipAutoLinkFamilies", lSkipFamilyAutoLink());
    engine->setProperty("lImportIgnoreBlankFields", lIgnoreEmptyColumnValues());
    // Choice 3, "Both", sets this flag and the next one; choice 2 sets only this one and choice 1
    // only the next.
    engine->setProperty("lImportImagesToFamily", family == 2 || family == 3);
    engine->setProperty("lImportImagesAsSwap", family == 1 || family == 3);
    // The captions carry no direction after the step's name.
    engine->setProperty("cSyncDirection", QString());

    // 3.
    bkObjectFactory& factory = bkObjectFactory::instance();
    factory.setNDataSession(session.id());
    Owned<QObject> window(factory.make(QStringLiteral("bkProgress")));
    // Null when the factory gives no progress window. The import then runs without one, which is
    // why each use is checked first.
    QPointer<bkProgress> progress = qobject_cast<bkProgress*>(window.get());
    const auto status = [&progress](const QString& text) {
        if (progress) progress->setStatus(text);
    };
    const auto hideProgress = [&progress] {
        if (progress) progress->hide();
    };
    if (progress) {
        progress->setCancellable(false);
        progress->show(2);
        progress->setCaption(QStringLiteral("Import Products"));
    }
    status(QStringLiteral("Connecting to ") + bk::catalog::settingText("oApp", "cPOSSystem") + QStringLiteral("..."));
    // Lets the window paint its status before the connection attempt below, which keeps this
    // thread busy until it answers.
    QCoreApplication::processEvents();

    // 4. Before the file is read: a back office out of reach stops it early.
    if (lPushProductsToPOS() && !invokeFlag(engine.get(), "setPOSPush")) {
        // The window is hidden before the message in each early exit, so that it does not stand
        // beside a notice saying the import has ended.
        hideProgress();
        app.postMessage(engine->cErrorText() + QStringLiteral("\r\n\r\nImport cancelled."));
        return true;
    }

    // 5.
    status(QString());
    factory.setNDataSession(session.id());
    Owned<QObject> madeImport(factory.make(QStringLiteral("ImportCSV")));
    auto* importer = qobject_cast<bkImportCSV*>(madeImport.get());
    if (!importer) {
        hideProgress();
        app.postMessage(QStringLiteral("The CSV import is not available. Import cancelled."));
        return true;
    }
    importer->setProperty("cImportFile", cImportFile());
    // Without a folder the engine takes the images as web images.
    if (lImportImages() && nImageLocation() == 2) importer->setProperty("cImageFolder", cImageFolder());
    // The adapter belongs to the dialog and is released in releaseMembers(), so it outlives the
    // import object that points to it.
    importer->setProperty("oTargetCursor", QVariant::fromValue<QObject*>(m_oProducts.data()));

    // 6. The file's columns are typed by the product fields.
    status(QStringLiteral("Querying Products..."));
    // Only its fields are wanted: no product is read for them.
    m_oProducts->setCWhere(QStringLiteral("pk = 0"));
    m_oProducts->query();

    // 7.
    status(QStringLiteral("Reading ") + QFileInfo(cImportFile()).fileName() + QStringLiteral("..."));
    if (!importer->import()) {
        hideProgress();
        // The text is read from the import object, so this has to happen before the return
        // releases it.
        app.postMessage(importer->property("cErrorText").toString());
        return true;
    }

    // 8. The engine knows import mode by its source.
    engine->setProperty("oPOSProducts", QVariant::fromValue<QObject*>(importer));

    // 9. The window has no Cancel: an import runs to its end.
    QList<QMetaObject::Connection> bound;
    // The connections below are collected so that step 13 can undo them all. There is no return
    // between here and there; a new one would have to disconnect them as well.
    bkwSyncEngine* e = engine.get();
    bound << connect(e, &bkwSyncEngine::postMessage, this,
                     [&app](const QString& text, bool waitNotice, int type, int timeoutMs, bool onTop) {
                         app.postMessage(text, waitNotice, type, timeoutMs, onTop);
                     });
    if (progress) {
        // The window is also the context object of these connections. Qt drops them when it is
        // destroyed, so the captured pointer is not used after that.
        bkProgress* p = progress.data();
        bound << connect(e, &bkwSyncEngine::progressCaption, p, &bkProgress::setCaption);
        bound << connect(e, &bkwSyncEngine::progressReset, p, [p] { p->reset(); });
        bound << connect(e, &bkwSyncEngine::progressTotal, p, [p](qint64 count, bool additive) { p->setTotal(count, additive); });
        // The engine counts the rows done; each of its updates is one step of the window.
        bound << connect(e, &bkwSyncEngine::progressUpdate, p, [p](qint64) { p->update(QVariant()); });
        bound << connect(e, &bkwSyncEngine::progressHide, p, [p] { p->hide(); });
        bound << connect(e, &bkwSyncEngine::progressStatus, p, &bkProgress::setStatus);
    }

    // 10.
    const bool ran = invokeFlag(e, "syncProducts");
    hideProgress();
    if (ran) {
        // 11. The log first, when the run logged errors.
        e->showLog();
        // The counts are properties of the engine and must be read before it is released. The last
        // arguments mean no wait notice, type 0, no timeout value and on top, in the order of the
        // postMessage signal above.
        app.postMessage(QString::number(e->property("nProductsAdd").toInt()) + QStringLiteral(" products added.\r\n") +
                            QString::number(e->property("nProductsUpd").toInt()) + QStringLiteral(" products updated.\r\n") +
                            QString::number(e->property("nErrors").toInt()) + QStringLiteral(" errors occurred."),
                        false, 0, 0, true);
    } else {
        // 12.
        app.postMessage(e->cErrorText() + QStringLiteral("\r\n\r\nImport cancelled."));
    }

    // 13. The import object goes before the engine that reads it.
    for (const QMetaObject::Connection& c : bound) disconnect(c);
    e->setProperty("oPOSProducts", QVariant::fromValue<QObject*>(nullptr));
    return true;
}

// Either member may be null, when init() stopped early or the object is already gone; the
// QPointers show both cases. Deleting the options manager here also takes it off the dialog's list
// of children, so Qt does not delete it a second time.
void bkwImportProducts::releaseMembers()
{
    if (m_oProducts) bk::MemberKit::release(m_oProducts.data());
    if (m_oOptionsMgr) delete m_oOptionsMgr.data();
    bkwModalDialog::releaseMembers();
}
