/*
 * Edits one family member in a tabbed modal dialog whose controls are bound to fields of the
 * member cursor handed to init(). init() checks that cursor, builds the pages one after another,
 * sizes the window from the number of option rows left out, and then fills the controls. The swap
 * image box is the exception to the binding: showEvent() loads it from the row, showPreview()
 * draws what it names, and save() writes it back. Pages, panels and the image box meet again in
 * save(), which lets the page frame write first and then decides from the image text alone whether
 * the row itself is stored.
 */
#include "bkwFamilyMemberForm.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "DataSession.h"
#include "EditorKit.h"
#include "FieldBinding.h"
#include "MemberKit.h"
#include "QObjectAdapter.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCommandButton.h"
#include "bkLabels.h"
#include "bkObjectFactory.h"
#include "bkOKCancelButtons.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwEditPageParts.h"
#include "bkwFamilyProductCursorAdapter.h"
#include "bkwHostedParts.h"
#include "bkwImagePanels.h"
#include "bkwWebFormParts.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace {

// Table aliases that prefix the bound field names. Member fields are written through kMembers,
// while kFamily is read here for the family's name and its option definitions.
const QString kMembers = QStringLiteral("bkfamilyproduct");
const QString kFamily = QStringLiteral("bkfamily");

bool flag(const char* object, const char* name) { return bk::catalog::settingFlag(object, name); }

// A value that is not text gives an empty string rather than its printed form, so callers can test
// isEmpty() for both a missing and a blank field.
QString textOf(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.toString()).trimmed() : QString(); }

// Both kinds of slash count, so "red.jpg" is bare while "sub/red.jpg" and "sub\red.jpg" are paths.
// Preview, check and save all use this test to choose between the source images folder and the
// text as typed.
bool isBare(const QString& path) { return !path.contains(QLatin1Char('/')) && !path.contains(QLatin1Char('\\')); }

QString sourceImagesFolder()
{
    // Ends the folder with a slash so that a bare name can be appended directly. An empty setting
    // stays empty: adding a slash there would turn "red.jpg" into "/red.jpg", a file at the root.
    QString folder = bk::AppServices::current().cSourceImagesFolder();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    return folder;
}

QGridLayout* gridOf(QWidget* page)
{
    // Constructing the layout with the page as parent installs it on that page, so this is called
    // once for a page that has no layout yet.
    auto* g = new QGridLayout(page);
    g->setContentsMargins(8, 8, 8, 8);
    g->setVerticalSpacing(4);
    return g;
}

} // namespace

bkwFamilyMemberForm::bkwFamilyMemberForm(QWidget* parent) : bkwModalDialog(Session::Shared, parent)
{
    setName(QStringLiteral("bkwFamilyMemberForm"));
    setWindowTitle(QStringLiteral("Edit Family Member: "));
}

QObject* bkwFamilyMemberForm::oCursorObject() const { return m_cursor.data(); }

// Builds the source name a control is bound to, for example "sku" becomes "bkfamilyproduct.sku".
QString bkwFamilyMemberForm::field(const char* name) const { return kMembers + QLatin1Char('.') + QLatin1String(name); }

// Makes a panel by class name in the current data session and points it at the member table when
// it offers a rebind method. The result can be null, which is why callers test it before placing
// or configuring the panel.
QWidget* bkwFamilyMemberForm::panel(const QString& className, QWidget* page)
{
    QWidget* w = bk::forms::makePanel(bk::DataSession::current(), className, page);
    if (w && bk::QObjectAdapter::hasMethod(w, "rebind")) QMetaObject::invokeMethod(w, "rebind", Q_ARG(QString, kMembers));
    return w;
}

// Expects the member cursor as the first value, open and standing on a row; otherwise it returns
// false before any page exists. The page frame is initialised after its pages are filled, and
// layOut() has to follow buildOptionsPage(), which counts the hidden rows. refreshControls() comes
// last because it uses controls from several pages without testing them for null.
bool bkwFamilyMemberForm::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    m_cursor = qobject_cast<bkwFamilyProductCursorAdapter*>(values.value(0).value<QObject*>());
    if (!m_cursor || !m_cursor->isOpen() || m_cursor->eof()) return false;
    m_lSwapImageUpdated = false;
    setWindowTitle(QStringLiteral("Edit Family Member: ") + textOf(m_cursor->getValue(QStringLiteral("name"))));
    pgfMember = new bkPageFrame(this);
    pgfMember->setObjectName(QStringLiteral("pgfMember"));
    const auto page = [&](const QString& caption, const char* name) {
        bkPage* p = pgfMember->addPage(caption);
        p->setObjectName(QString::fromLatin1(name));
        return p;
    };
    pageOptions = page(QStringLiteral("Options"), "pageOptions");
    pageImage = page(QStringLiteral("Image"), "pageImage");
    pagePrice = page(QStringLiteral("Price"), "pagePrice");
    pageQuantity = page(QStringLiteral("Quantity"), "pageQuantity");
    pageShipping = page(QStringLiteral("Shipping"), "pageShipping");
    pageMarketplace = page(QStringLiteral("Marketplace"), "pageMarketplace");
    pageStatus = page(QStringLiteral("Status"), "pageStatus");
    buildOptionsPage();
    buildImagePage();
    buildPricePage();
    buildQuantityPage();
    buildShippingPage();
    // The Marketplace page is created with the others and taken out again when the setting is off.
    // Removing a tab does not delete its page in Qt, so the page is deleted separately and its
    // pointer set to null.
    if (flag("oApp", "lShowMarketplace")) {
        auto* g = gridOf(pageMarketplace);
        if ((ctrMarketplace = panel(QStringLiteral("bkwMarketplace"), pageMarketplace))) {
            ctrMarketplace->setProperty("cCursorAlias", kMembers);
            g->addWidget(ctrMarketplace, 0, 0);
        }
        g->setRowStretch(1, 1);
    } else {
        pgfMember->removeTab(pgfMember->indexOf(pageMarketplace));
        pageMarketplace->deleteLater();
        pageMarketplace = nullptr;
    }
    buildStatusPage();
    pgfMember->init();
    layOut();
    refreshControls();
    return true;
}

void bkwFamilyMemberForm::buildOptionsPage()
{
    // Rows are numbered by a running counter that the helpers below advance, so the order of the
    // calls is the order on the page. The option rows may leave some out without leaving a gap in
    // the numbering.
    QGridLayout* g = gridOf(pageOptions);
    int row = 0;
    const auto line = [&](const QString& caption, QWidget* w) {
        g->addWidget(bk::forms::caption(pageOptions, caption), row, 0);
        g->addWidget(w, row++, 1);
    };
    const auto check = [&](const char* name, const char* source, const QString& caption) {
        auto* c = bk::forms::boundControl<bkCheckBox>(pageOptions, name, field(source));
        c->setText(caption);
        // The box shows its field again after each click by the user. The clicked signal is not
        // emitted by setChecked(), so a box that is set while being shown again does not start
        // this once more.
        connect(c, &QCheckBox::clicked, c, [c] { bk::editors::showField(c); });
        g->addWidget(c, row++, 1);
        return c;
    };
    const auto readOnly = [&](const char* name, const char* source) {
        auto* t = bk::forms::boundControl<bkTextBox>(pageOptions, name, field(source));
        t->setReadOnly(true);
        // Without a focus policy the Tab key passes over these boxes, which are there for reading.
        t->setFocusPolicy(Qt::NoFocus);
        return t;
    };
    lblFamilyName = new QLabel(textOf(bk::editors::fieldOf(this, kFamily + QStringLiteral(".name")).value()), pageOptions);
    lblFamilyName->setObjectName(QStringLiteral("lblFamilyName"));
    line(QStringLiteral("Family"), lblFamilyName);
    lblMemberName = new QLabel(textOf(m_cursor->getValue(QStringLiteral("name"))), pageOptions);
    lblMemberName->setObjectName(QStringLiteral("lblMemberName"));
    line(QStringLiteral("Member"), lblMemberName);
    // Field names count from 1 and the arrays from 0. For n = 2 the family's attribute2Label,
    // attribute2Values and attribute2Required describe the row, lblOption[1] and cboOption[1] show
    // it, and the choice is bound to the member's attributeText2.
    for (int n = 1; n <= 3; ++n) {
        const int i = n - 1;
        const QString num = QString::number(n);
        const auto family = [&](const QString& f) { return bk::editors::fieldOf(this, kFamily + QLatin1Char('.') + f).value(); };
        const QString label = textOf(family(QStringLiteral("attribute%1Label").arg(n)));
        const QString values = textOf(family(QStringLiteral("attribute%1Values").arg(n)));
        const bk::Value req = family(QStringLiteral("attribute%1Required").arg(n));
        // A missing or non-logical setting counts as not required, and the row is then hidden.
        const bool required = req.isLogical() && req.logical();
        lblOption[i] = new QLabel(label, pageOptions);
        lblOption[i]->setObjectName(QStringLiteral("lblOption") + num);
        lblOption[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The list is made for hidden rows too, so no entry of cboOption is null once the page is
        // built.
        cboOption[i] = bk::forms::boundControl<bkCombobox>(pageOptions, ("cboOption" + num.toStdString()).c_str(),
                                                           field(("attributeText" + num.toStdString()).c_str()));
        // "~" marks the store's default value: it is no part of the value.
        for (const QString& v : bk::editors::commaListItems(QString(values).remove(QLatin1Char('~'))))
            if (!v.trimmed().isEmpty()) cboOption[i]->addItem(v.trimmed());
        // The list needs values and the required mark; the caption needs its own text as well.
        // With values "S,M", required true and no label, the list is still placed with its caption
        // hidden. With required false, both are hidden whatever else is filled in.
        const bool labelShown = !label.isEmpty() && required;
        const bool listShown = !values.isEmpty() && required;
        // A row without values to choose from is left out whole: its caption
        // would otherwise stand, unplaced, over the rows above.
        lblOption[i]->setVisible(labelShown && listShown);
        cboOption[i]->setVisible(listShown);
        if (!listShown) {
            // Each row left out is counted here, and layOut() makes the window shorter by
            // kOptionRow for each of them.
            ++m_hiddenRows;
            continue;
        }
        g->addWidget(lblOption[i], row, 0);
        g->addWidget(cboOption[i], row++, 1);
    }
    txtBrief = readOnly("txtBrief", "brief");
    line(QStringLiteral("Brief Desc"), txtBrief);
    chkAlwaysSyncAsProduct = check("chkAlwaysSyncAsProduct", "alwaysSyncAsProduct", QStringLiteral("Sync also as product"));
    chkActive = check("chkActive", "active", QStringLiteral("Active"));
    txtSKU = bk::forms::boundControl<bkTextBox>(pageOptions, "txtSKU", field("sku"));
    txtSKU->setMaxLength(80);
    line(QStringLiteral("SKU"), txtSKU);
    chkDoNotHideZeroQty = check("chkDoNotHideZeroQty", "doNotHideZeroQty", QStringLiteral("Do not track inventory"));
    chkDropShip = check("chkDropShip", "isDropShip", QStringLiteral("Drop Ship"));
    // Disabled whatever the settings say; the setting on the next line decides only whether the
    // box is seen.
    chkDropShip->setEnabled(false);
    chkDropShip->setVisible(flag("oRemoteConfig", "lDropShipEnabled"));
    txtUPC = bk::forms::boundControl<bkTextBox>(pageOptions, "txtUPC", field("upc"));
    line(QStringLiteral("UPC"), txtUPC);
    txtBackOfficeName = readOnly("txtBackOfficeName", "backOfficeName");
    line(QStringLiteral("BackOffice Name"), txtBackOfficeName);
    chkPurge = check("chkPurge", "purge", QStringLiteral("Purge"));
    chkPurge->setEnabled(false);
    // After the last placed row the counter names an empty one. Giving that row the stretch keeps
    // the rows above it together at the top.
    g->setRowStretch(row, 1);
    g->setColumnStretch(1, 1);
}

void bkwFamilyMemberForm::buildImagePage()
{
    QGridLayout* g = gridOf(pageImage);
    // Either of the two settings is enough to show the image box and its button. When both are
    // off, the controls still exist hidden, because showEvent(), showPreview() and save() read the
    // box without asking whether it is visible.
    const bool picker = flag("oWebApp", "lUseMultiImage") || flag("oWebApp", "lPluginMultipleImage");
    lblImage = bk::forms::caption(pageImage, QStringLiteral("Image"));
    // Made directly and not through boundControl, so typing here does not reach the row. The text
    // is taken over in save(), where a path may first have to be copied.
    txtSwapImage = new bkTextBox(pageImage);
    txtSwapImage->setObjectName(QStringLiteral("txtSwapImage"));
    // Routes the box's events through eventFilter(), which checks the file name when the focus
    // leaves.
    txtSwapImage->installEventFilter(this);
    // textChanged is emitted for text set by the program as well as for typing, so a chosen or
    // cleared image updates the preview without a further call. The preview label is created
    // further down, so no text may be set in this box before then.
    connect(txtSwapImage, &QLineEdit::textChanged, this, [this] { showPreview(); });
    cmdGetImage = new bk::forms::FormButton(pageImage, QStringLiteral("..."), [this] { chooseSwapImage(); });
    cmdGetImage->setObjectName(QStringLiteral("cmdGetImage"));
    cmdGetImage->setFixedSize(30, 24);
    cmdGetImage->init();
    for (QWidget* w : {static_cast<QWidget*>(lblImage), static_cast<QWidget*>(txtSwapImage), static_cast<QWidget*>(cmdGetImage)})
        w->setVisible(picker);
    g->addWidget(lblImage, 0, 0);
    g->addWidget(txtSwapImage, 0, 1);
    g->addWidget(cmdGetImage, 0, 2);
    // The address of the help article is a setting: without one there is no button.
    auto* help = new bkHelpButton(pageImage);
    help->setObjectName(QStringLiteral("cmdHelp"));
    help->setProperty("cHelpURL", bk::catalog::settingText("oApp", "cMemberImageHelpURL").trimmed());
    help->init();
    cmdHelp = help;
    g->addWidget(cmdHelp, 0, 3);
    imgPreview = new QLabel(pageImage);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    // The picture is stretched to fill the 220 by 220 label; its proportions are not kept.
    imgPreview->setScaledContents(true);
    imgPreview->setFrameShape(QFrame::StyledPanel);
    imgPreview->setFixedSize(220, 220);
    g->addWidget(imgPreview, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
}

void bkwFamilyMemberForm::buildPricePage()
{
    QGridLayout* g = gridOf(pagePrice);
    int row = 0;
    chkUseFamilyPrice = bk::forms::boundControl<bkCheckBox>(pagePrice, "chkUseFamilyPrice", field("useFamilyPrice"));
    chkUseFamilyPrice->setText(QStringLiteral("Use family price"));
    // The pointer is copied into the lambda, and the box is also the connection's context object,
    // so the connection ends when the box is destroyed.
    connect(chkUseFamilyPrice, &QCheckBox::clicked, chkUseFamilyPrice, [c = chkUseFamilyPrice] { bk::editors::showField(c); });
    g->addWidget(chkUseFamilyPrice, row++, 1);
    txtPrice = bk::forms::boundControl<bkTextBox>(pagePrice, "txtPrice", field("price"));
    g->addWidget(bk::forms::caption(pagePrice, QStringLiteral("Price")), row, 0);
    g->addWidget(txtPrice, row++, 1);
    txtCost = bk::forms::boundControl<bkTextBox>(pagePrice, "txtCost", field("cost"));
    g->addWidget(bk::forms::caption(pagePrice, QStringLiteral("Cost")), row, 0);
    g->addWidget(txtCost, row++, 1);
    // The row counter moves on only when the panel could be made, so a missing panel leaves no
    // empty row. The panel spans three columns, while the price and cost boxes stay in the second.
    if ((ctrSalePrice = panel(QStringLiteral("bkwSalePriceFields"), pagePrice))) g->addWidget(ctrSalePrice, row++, 0, 1, 3);
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

void bkwFamilyMemberForm::buildQuantityPage()
{
    QGridLayout* g = gridOf(pageQuantity);
    int row = 0;
    // Made before the threshold panel although it stands below it, because that panel is told to
    // work with the control of this name.
    txtQuantity = bk::forms::boundControl<bkTextBox>(pageQuantity, "txtQuantity", field("quantity"));
    txtQuantity->setEnabled(flag("oApp", "lPriceQtyEnabled"));
    // A typed quantity is sent again at the next sync.
    connect(txtQuantity, &QLineEdit::textEdited, this, [this] {
        // textEdited comes from typing alone and not from setText(), so showing the stored
        // quantity in refreshControls() does not count as a new one. The cursor is held by a
        // QPointer and may have gone, hence the test.
        if (m_cursor) m_cursor->saveQty();
    });
    if ((ctrThreshold = panel(QStringLiteral("bkwThreshold"), pageQuantity))) {
        ctrThreshold->setProperty("cQuantityControl", QStringLiteral("txtQuantity"));
        g->addWidget(ctrThreshold, row++, 0, 1, 3);
    }
    g->addWidget(bk::forms::caption(pageQuantity, QStringLiteral("Quantity")), row, 0);
    g->addWidget(txtQuantity, row++, 1);
    chkIgnoreBOQty = bk::forms::supplierStockBox(pageQuantity, field("ignoreBOQty"));
    g->addWidget(chkIgnoreBOQty, row++, 1);
    g->setRowStretch(row, 1);
    g->setColumnStretch(2, 1);
}

void bkwFamilyMemberForm::buildShippingPage()
{
    QGridLayout* g = gridOf(pageShipping);
    chkUseFamilyShippingMetrics =
        bk::forms::boundControl<bkCheckBox>(pageShipping, "chkUseFamilyShippingMetrics", field("useFamilyShippingMetrics"));
    chkUseFamilyShippingMetrics->setText(QStringLiteral("Use family shipping metrics"));
    g->addWidget(chkUseFamilyShippingMetrics, 0, 0);
    if ((ctrShipping = panel(QStringLiteral("ctrShippingMetrics"), pageShipping))) g->addWidget(ctrShipping, 1, 0);
    // Goes through refreshControls() so that the shipping panel is enabled or disabled from the
    // box as it stands after the bound value has been shown again.
    connect(chkUseFamilyShippingMetrics, &QCheckBox::clicked, this, [this] { refreshControls(); });
    g->setRowStretch(2, 1);
}

void bkwFamilyMemberForm::buildStatusPage()
{
    QGridLayout* g = gridOf(pageStatus);
    if ((ctrStatus = panel(QStringLiteral("bkwStatus"), pageStatus))) {
        bk::forms::bindStatusPanel(ctrStatus, kMembers, "attributeID");
        g->addWidget(ctrStatus, 0, 0);
    }
    // The button row belongs to the status panel when there is one, and otherwise to the page
    // itself.
    auto* row = new QWidget(ctrStatus ? ctrStatus : static_cast<QWidget*>(pageStatus));
    row->setObjectName(QStringLiteral("ctrStatusButtons"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addStretch(1);
    if ((cmdLastSync = panel(QStringLiteral("bkwLastSyncButton"), row))) line->addWidget(cmdLastSync);
    if ((cmdAuditLog = panel(QStringLiteral("cmdAuditLog"), row))) line->addWidget(cmdAuditLog);
    for (QWidget* b : {cmdLastSync, cmdAuditLog})
        if (b) b->setMinimumSize(96, 26);
    // rowCount() is the first row after those in use, so the buttons go under the panel's content.
    // A grid of 5 rows and 4 columns takes them in row 5 across 4 columns. Without a panel, or
    // with one whose layout is not a grid, they go into the page's own grid below it.
    if (auto* sg = ctrStatus ? qobject_cast<QGridLayout*>(ctrStatus->layout()) : nullptr)
        sg->addWidget(row, sg->rowCount(), 0, 1, std::max(1, sg->columnCount()));
    else
        g->addWidget(row, 1, 0);
    g->setRowStretch(2, 1);
}

// Of the three possible rows, those counted as hidden are taken off: two hidden rows leave 1.
int bkwFamilyMemberForm::visibleOptionRows() const { return 3 - m_hiddenRows; }

// Places everything from the reduced height. With two rows hidden the window is 560 - 2 * 30 = 500
// high; the page frame covers 8 to 448 and the buttons start at 456. A change to one of these
// offsets has to keep that gap.
void bkwFamilyMemberForm::layOut()
{
    // No empty row stays where the family asks for no value.
    const int h = kHeight - m_hiddenRows * kOptionRow;
    setFixedSize(kWidth, h);
    pgfMember->setGeometry(8, 8, kWidth - 16, h - 60);
    ctrOKCancel->setGeometry(kWidth - 184, h - 44, 172, 30);
    ctrOKCancel->raise();
}

void bkwFamilyMemberForm::refreshControls()
{
    if (!m_cursor) return;
    const bk::Value group = m_cursor->getValue(QStringLiteral("isQBGroup"));
    // Price and cost can be edited when the member is marked as a group or when the setting allows
    // it. A group value that is not logical counts as no.
    const bool priced = (group.isLogical() && group.logical()) || flag("oApp", "lPriceQtyEnabled");
    txtPrice->setEnabled(priced);
    txtCost->setEnabled(priced);
    // Pages are numbered from 1 here, up to and including count().
    for (int n = 1; n <= pgfMember->count(); ++n)
        if (bkPage* p = pgfMember->page(n)) p->refresh();
    for (QWidget* w : findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    // Has to stay behind the loop that shows the bound fields: before it, the check box may still
    // hold the state of an earlier display, and the panel would be enabled from that.
    if (ctrShipping) ctrShipping->setEnabled(!chkUseFamilyShippingMetrics->isChecked());
}

void bkwFamilyMemberForm::showEvent(QShowEvent* e)
{
    {
        // With signals blocked the preview is drawn once, by the call below. That call is needed
        // in any case, since setText() with unchanged text emits nothing. Each showing reads the
        // box from the row again, replacing text left from an earlier one.
        const QSignalBlocker quiet(txtSwapImage);
        txtSwapImage->setText(m_cursor ? textOf(m_cursor->getValue(QStringLiteral("photoImageSource"))) : QString());
    }
    showPreview();
    refreshControls();
    bkwModalDialog::showEvent(e);
}

void bkwFamilyMemberForm::showPreview()
{
    const QString file = txtSwapImage->text().trimmed();
    // A bare name is looked up in the source images folder and anything with a slash is used as it
    // stands: with the folder "C:/img/", "red.jpg" becomes "C:/img/red.jpg".
    const QString path = file.isEmpty() ? QString() : isBare(file) ? sourceImagesFolder() + file : file;
    QPixmap picture;
    // The pixmap stays null when the box is empty, the file is missing or it cannot be loaded.
    // Setting a null pixmap empties the label, so no earlier picture remains.
    if (!path.isEmpty() && QFileInfo::exists(path)) picture.load(path);
    imgPreview->setPixmap(picture);
}

bool bkwFamilyMemberForm::swapImageAccepted(const QString& text) const
{
    if (text.isEmpty()) return true;
    if (isBare(text)) return QFileInfo::exists(sourceImagesFolder() + text);
    return QFileInfo::exists(text);
}

bool bkwFamilyMemberForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSwapImage && event->type() == QEvent::FocusOut) {
        const QString text = txtSwapImage->text().trimmed();
        // The check runs when the focus leaves, not at each key, because a half-typed path names
        // no file. After a refusal the box is emptied, and an empty box passes the next check.
        if (!swapImageAccepted(text)) {
            bk::AppServices::current().postMessage(QStringLiteral("Image is not found."));
            txtSwapImage->clear();
            txtSwapImage->setFocus();
        }
    }
    // The event is passed on in both cases, so the text box still handles its own loss of focus.
    return bkwModalDialog::eventFilter(watched, event);
}

void bkwFamilyMemberForm::chooseSwapImage()
{
    guard("chooseSwapImage", [&] {
        DialogPtr selection(bk::editors::makeInSession(nullptr, bk::DataSession::current(), QStringLiteral("bkwModalImageSelection"),
                                                       {txtSwapImage->text().trimmed()}));
        if (!selection) return;
        // The outcome is read from the dialog's properties straight after this call, so show has
        // to return only once the person has finished with the dialog.
        QMetaObject::invokeMethod(selection.get(), "show", Q_ARG(int, 1));
        if (selection->property("lCancelled").toBool()) return;
        // A WEBP picture is taken as its JPEG; one that cannot be converted
        // leaves the box as it was, so that OK does not take the image away.
        const QString path = bk::editors::pictureAsJpeg(this, selection->property("cPhotoPath").toString().trimmed());
        if (path.isEmpty()) return;
        // Setting the text also draws the preview through textChanged. The row is left alone until
        // save().
        txtSwapImage->setText(path);
    });
}

bool bkwFamilyMemberForm::save()
{
    // A return inside the lambda leaves only the lambda: without a current row nothing is written,
    // but the window is still hidden and the result returned.
    guard("save", [&] {
        if (!m_cursor || m_cursor->eof()) return;
        // The pages save first, so that what their controls still hold is in the row before the
        // image fields are changed and the row is possibly stored.
        pgfMember->save();
        if (m_lSaveQty) m_cursor->saveQty();
        const QString file = txtSwapImage->text().trimmed();
        // Either field is enough to count as an image. An empty box on a member that had none
        // therefore changes nothing and does not store the row.
        const bool hadImage = !textOf(m_cursor->getValue(QStringLiteral("photoImageSource"))).isEmpty() ||
                              !textOf(m_cursor->getValue(QStringLiteral("photoImageName"))).isEmpty();
        bool store = false;
        if (file.isEmpty() && hadImage) {
            m_cursor->replace(QStringLiteral("photoImageSource"), bk::Value(""));
            m_cursor->replace(QStringLiteral("photoImageName"), bk::Value(""));
            m_cursor->replace(QStringLiteral("photoChanged"), bk::Value(true));
            m_lSwapImageUpdated = true;
            store = true;
        } else if (!file.isEmpty() && !isBare(file)) {
            QString copied;
            if (QFileInfo::exists(file))
                if (QObject* image = bkObjectFactory::instance().make(QStringLiteral("image"))) {
                    // The base name handed to the copy is built from the family's key: family 12
                    // gives "SWAP-FAMILY12".
                    const QString base = QStringLiteral("SWAP-FAMILY") + QString::number(m_cursor->getValue(QStringLiteral("fkFamily")).toInt());
                    QMetaObject::invokeMethod(image, "copySourceImage", Q_RETURN_ARG(QString, copied), Q_ARG(QString, file),
                                              Q_ARG(QString, base));
                    // The image object is made for this one copy and given back as soon as its
                    // result is in hand.
                    bk::MemberKit::release(image);
                }
            if (!copied.isEmpty()) {
                bk::AppServices::current().trace(QStringLiteral("Swap image copied from ") + file + QStringLiteral(" to ") + copied +
                                                     QStringLiteral(" in ") + sourceImagesFolder(),
                                                 QStringLiteral("bkwFamilyMemberForm"));
                m_lSwapImageUpdated = true;
            }
            m_cursor->replace(QStringLiteral("photoImageSource"), bk::Value(copied.toStdString()));
            m_cursor->replace(QStringLiteral("photoImageName"), bk::Value(""));
            m_cursor->replace(QStringLiteral("photoChanged"), bk::Value(true));
            store = true;
        }
        // lSaved is set after the cursor reports success, and the cursor's save is not called at
        // all when the image fields were left alone.
        if (store && m_cursor->save()) m_lSaved = true;
    });
    hide();
    // Tells whether the row was stored here, not whether the edits were accepted: OK without an
    // image change normally returns false, with the edits waiting in the member list.
    return m_lSaved;
}

void bkwFamilyMemberForm::cancel()
{
    // The edits stay in the member list for the family's save.
    m_lSaved = false;
    // Both results are taken back before the base class closes the dialog, so a caller reading the
    // properties afterwards sees neither a stored row nor a new image.
    m_lSwapImageUpdated = false;
    bkwModalDialog::cancel();
}
