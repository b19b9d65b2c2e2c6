/*
 * Collects where and how an export is to be written: a sheet title or a local file on the first
 * page, fields and filter on the second. The dialog exports nothing itself; callers set cCursor
 * and read the answers back through accessors that go straight to the controls. Setting cCursor
 * drives the rest: it picks the height, shows or hides the family check box and changes the window
 * title, and the title change in turn updates the help button.
 */
#include "bkwExportOptions.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "ControlKit.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkContainers.h"
#include "bkEditBox.h"
#include "bkGetButton.h"
#include "bkLabelControl.h"
#include "bkLabels.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"

#include <QEvent>

using bk::ui::namedMember;

namespace {

// This text is both the entry shown in the list and the value refreshDestination() compares with,
// so the two uses must share one constant.
const QString kGoogleSheet = QStringLiteral("Google Sheet");
const QString kLocalFile = QStringLiteral("Local file");
constexpr int kWidth = 420;

} // namespace

// Everything that depends on the cursor or the destination is brought into its starting state at
// the end, once all the controls exist.
bkwExportOptions::bkwExportOptions(QWidget* parent)
    : bkwModalDialog(parent),
      pgfExport(namedMember<bkPageFrame>(this, "pgfExport")),
      pageBasic(pgfExport->addPage(QStringLiteral("Basic"))),
      pageAdvanced(pgfExport->addPage(QStringLiteral("Advanced"))),
      lblDestination(namedMember<bkLabelControl>(pageBasic, "lblDestination")),
      cboDestination(namedMember<bkCombobox>(pageBasic, "cboDestination")),
      lblSheetTitle(namedMember<bkLabelControl>(pageBasic, "lblSheetTitle")),
      txtGoogleSheetTitle(namedMember<bkTextBox>(pageBasic, "txtGoogleSheetTitle")),
      oGetFile(namedMember<bkGetFile>(pageBasic, "oGetFile")),
      chkIncludeFamilyMembers(namedMember<bkCheckBox>(pageBasic, "chkIncludeFamilyMembers")),
      lblFieldList(namedMember<bkLabelControl>(pageAdvanced, "lblFieldList")),
      edtFieldList(namedMember<bkEditBox>(pageAdvanced, "edtFieldList")),
      lblFilter(namedMember<bkLabelControl>(pageAdvanced, "lblFilter")),
      edtFilter(namedMember<bkEditBox>(pageAdvanced, "edtFilter")),
      oHelpButton(namedMember<bkHelpButton>(this, "oHelpButton"))
{
    setName(QStringLiteral("bkwExportOptions"));
    pageBasic->setObjectName(QStringLiteral("pageBasic"));
    pageAdvanced->setObjectName(QStringLiteral("pageAdvanced"));
    lblDestination->setText(QStringLiteral("Destination"));
    cboDestination->addItems({kGoogleSheet, kLocalFile});
    // The first entry, Google Sheet, is the starting destination.
    cboDestination->setCurrentIndex(0);
    lblSheetTitle->setText(QStringLiteral("Sheet title:"));
    chkIncludeFamilyMembers->setText(QStringLiteral("Include family members"));
    chkIncludeFamilyMembers->setChecked(true);
    lblFieldList->setText(QStringLiteral("Fields"));
    lblFilter->setText(QStringLiteral("Filter"));

    lblDestination->setGeometry(12, 14, 90, 22);
    cboDestination->setGeometry(106, 12, 160, 24);
    lblSheetTitle->setGeometry(12, 48, 90, 22);
    txtGoogleSheetTitle->setGeometry(106, 46, 280, 24);
    // Lies on the same row as the sheet title (top 45 against 46). That works because
    // refreshDestination() shows only one of the two at a time.
    oGetFile->setGeometry(12, 45, 374, 26);
    chkIncludeFamilyMembers->setGeometry(106, 80, 240, 22);
    lblFieldList->setGeometry(12, 10, 60, 22);
    edtFieldList->setGeometry(76, 8, 310, 44);
    lblFilter->setGeometry(12, 62, 60, 22);
    edtFilter->setGeometry(76, 60, 310, 44);

    // The file chooser asks through the application's file dialog, not the
    // button's own.
    QObject::disconnect(oGetFile->cmdGetFile, &QAbstractButton::clicked, oGetFile->cmdGetFile, nullptr);
    // Connected after the button's own handlers are cut off; with both in place, one click would
    // ask for a file twice.
    connect(oGetFile->cmdGetFile, &QAbstractButton::clicked, this, [this] { getFile(); });
    connect(cboDestination, &QComboBox::currentTextChanged, this, [this] { refreshDestination(); });
    connect(pgfExport, &QTabWidget::currentChanged, this, [this](int index) {
        // The two edit boxes reach down to 104 within their page, so opening Advanced grows a
        // short dialog. Going back to Basic does not shrink it again.
        if (index == pgfExport->indexOf(pageAdvanced) && height() < kTallHeight) setDialogHeight(kTallHeight);
    });

    oHelpButton->setVisible(false);
    setDialogHeight(kShortHeight);
    chkIncludeFamilyMembers->setVisible(false);
    refreshDestination();
    refresh();
}

bool bkwExportOptions::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    cboDestination->init();
    chkIncludeFamilyMembers->init();
    edtFieldList->init();
    edtFilter->init();
    pgfExport->init();
    // The title was set in the constructor, so the help address is worked out again now that the
    // dialog is set up.
    refreshHelpButton();
    return true;
}

// The width stays the same and the height is fixed, so the user cannot drag the dialog to another
// size; each change of height has to come through here.
void bkwExportOptions::setDialogHeight(int height)
{
    resize(kWidth, height);
    setFixedSize(kWidth, height);
    // A hidden window gets its resize only when shown.
    placeMembers();
}

void bkwExportOptions::resizeEvent(QResizeEvent* e)
{
    bkwModalDialog::resizeEvent(e);
    placeMembers();
}

// Places everything from the present size. At a width of 420 the buttons start at 224 and end at
// 408, leaving 12 on the right; the page frame ends 52 above the bottom edge and the buttons start
// at 44, leaving 8 between them.
void bkwExportOptions::placeMembers()
{
    pgfExport->setGeometry(8, 8, width() - 16, height() - 60);
    oHelpButton->setGeometry(14, height() - 40, 24, 24);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
}

// Catches each change of title, also one made from outside the class, so the help button follows
// the title and not cCursor.
void bkwExportOptions::changeEvent(QEvent* e)
{
    bkwModalDialog::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange) refreshHelpButton();
}

void bkwExportOptions::refresh() { setWindowTitle(QStringLiteral("Export ") + m_cCursor); }

// Looks for "product" anywhere in the title, in any letter case. Without it the address is emptied
// and the button hidden.
void bkwExportOptions::refreshHelpButton()
{
    const bool products = windowTitle().contains(QLatin1String("product"), Qt::CaseInsensitive);
    // The support site is the application's; the article is this dialog's.
    oHelpButton->setProperty("cHelpURL", products ? bk::catalog::settingText("oApp", "cSupportSiteURL") +
                                                        QString::fromLatin1(kHelpPath)
                                                  : QString());
    oHelpButton->setVisible(products);
}

void bkwExportOptions::refreshDestination()
{
    const bool sheet = cDestination() == kGoogleSheet;
    lblSheetTitle->setVisible(sheet);
    txtGoogleSheetTitle->setVisible(sheet);
    oGetFile->setVisible(!sheet);
}

// Only a name beginning with "Product", in that letter case, gives the tall form with the check
// box; "Families" gives the short one.
void bkwExportOptions::setCCursor(const QString& cursor)
{
    const bool products = cursor.startsWith(QLatin1String("Product"));
    chkIncludeFamilyMembers->setVisible(products);
    setDialogHeight(products ? kTallHeight : kShortHeight);
    // Stored before refresh(), which builds the title from it.
    m_cCursor = cursor;
    refresh();
}

// With no dialog object, or when the user cancels, the chosen name stays empty, and that empty
// name is what the file box receives.
void bkwExportOptions::getFile()
{
    guard("getFile", [this] {
        QObject* dialog = bkObjectFactory::instance().make(QStringLiteral("commonDialog"));
        QString chosen;
        if (dialog) {
            bk::QObjectAdapter::invoke(dialog, "addFilter", {bk::Value("CSV file"), bk::Value("*.csv")});
            bk::QObjectAdapter::invoke(dialog, "addFilter", {bk::Value("XLS file"), bk::Value("*.xls")});
            bk::QObjectAdapter::writeProperty(dialog, "cTitleBarText",
                                              QStringLiteral("Specify ") + m_cCursor + QStringLiteral(" export file"));
            bk::QObjectAdapter::writeProperty(dialog, "lSaveDialog", true);
            const bool picked = bk::QObjectAdapter::toVariant(bk::QObjectAdapter::invoke(dialog, "showDialog", {})).toBool();
            // Path and name are joined as they come, so the path has to end with its own
            // separator.
            if (picked)
                chosen = bk::QObjectAdapter::readProperty(dialog, "cFilePath").toString() +
                         bk::QObjectAdapter::readProperty(dialog, "cFileName").toString();
            // Only after both properties have been read, since they belong to the dialog object.
            bk::MemberKit::release(dialog);
        }
        setCLocalFileName(chosen);
    });
}

// From here on the controls themselves hold the answers; nothing is copied into members, so values
// must be read while the dialog still exists.
QString bkwExportOptions::cDestination() const { return cboDestination->currentText(); }
void bkwExportOptions::setCDestination(const QString& destination) { cboDestination->setCurrentText(destination); }
QString bkwExportOptions::cGoogleSheetTitle() const { return txtGoogleSheetTitle->text(); }
void bkwExportOptions::setCGoogleSheetTitle(const QString& title) { txtGoogleSheetTitle->setValue(title); }
QString bkwExportOptions::cLocalFileName() const { return oGetFile->txtGetFile->text(); }
void bkwExportOptions::setCLocalFileName(const QString& file) { oGetFile->txtGetFile->setValue(file); }
// The box starts checked and keeps its state while hidden, so for a cursor other than products
// this is true unless someone has cleared it.
bool bkwExportOptions::lAllProducts() const { return chkIncludeFamilyMembers->isChecked(); }
void bkwExportOptions::setLAllProducts(bool all) { chkIncludeFamilyMembers->setChecked(all); }
QString bkwExportOptions::cFieldList() const { return edtFieldList->value(); }
void bkwExportOptions::setCFieldList(const QString& fields) { edtFieldList->setValue(fields); }
QString bkwExportOptions::cFilter() const { return edtFilter->value(); }
void bkwExportOptions::setCFilter(const QString& filter) { edtFilter->setValue(filter); }
