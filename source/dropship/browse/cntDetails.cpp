/*
 * Shows the current supplier product of the surrounding bkwCacheForm in read-only boxes. refresh
 * pulls the values from the form's cursor and from the form itself, and keeps the path of the
 * picture in m_picture. resizeEvent lays the controls out and scales the picture again from that
 * path, which is why releasePicture clears the path as well as the pixmap. Without such a form or
 * an open cursor, refresh changes nothing.
 */
#include "cntDetails.h"

#include "ControlKit.h"
#include "Record.h"
#include "bkBrowser.h"
#include "bkCursorAdapter.h"
#include "bkEditBox.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkwCacheForm.h"

#include <QLabel>
#include <QPixmap>
#include <QTextBrowser>

using bk::ui::namedMember;

namespace {

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

bkTextBox* readOnlyBox(QWidget* parent, const char* name)
{
    auto* t = namedMember<bkTextBox>(parent, name);
    t->setReadOnly(true);
    return t;
}

QString money(const bk::Value& v) { return QString::number(v.toDouble(), 'f', 2); }

} // namespace

cntDetails::cntDetails(QWidget* parent)
    : bkContainerControl(parent), lblName(caption(this, QStringLiteral("Name"))), txtName(readOnlyBox(this, "txtName")),
      lblSKU(caption(this, QStringLiteral("SKU"))), txtSKU(readOnlyBox(this, "txtSKU")),
      lblUPC(caption(this, QStringLiteral("UPC"))), txtUPC(readOnlyBox(this, "txtUPC")),
      lblPrice(caption(this, QStringLiteral("MAP Price"))), txtPrice(readOnlyBox(this, "txtPrice")),
      lblCost(caption(this, QStringLiteral("Cost"))), txtCost(readOnlyBox(this, "txtCost")),
      pgfDetails(namedMember<bkPageFrame>(this, "pgfDetails"))
{
    setName(QStringLiteral("cntDetails"));
    setObjectName(QStringLiteral("cntDetails"));
    bkPage* general = pgfDetails->addPage(QStringLiteral("General"));
    bkPage* other = pgfDetails->addPage(QStringLiteral("Other Details"));
    caption(general, QStringLiteral("Quantity Available"))->setGeometry(8, 10, 120, 22);
    // Made here and not in the initialiser list, because its parent page exists only after
    // addPage.
    txtQuantity = readOnlyBox(general, "txtQuantity");
    txtQuantity->setGeometry(134, 10, 80, 22);
    caption(general, QStringLiteral("Description"))->setGeometry(8, 40, 120, 22);
    edtDescription = namedMember<bkEditBox>(general, "edtDescription");
    edtDescription->setReadOnly(true);
    caption(general, QStringLiteral("Image"))->setGeometry(8, 180, 120, 22);
    imgProduct = new QLabel(general);
    imgProduct->setObjectName(QStringLiteral("imgProduct"));
    imgProduct->setAlignment(Qt::AlignCenter);
    caption(other, QStringLiteral("Brand"))->setGeometry(8, 10, 120, 22);
    txtBrand = readOnlyBox(other, "txtBrand");
    caption(other, QStringLiteral("Manuf Part Number"))->setGeometry(8, 40, 120, 22);
    txtMPN = readOnlyBox(other, "txtMPN");
    caption(other, QStringLiteral("Attributes"))->setGeometry(8, 70, 120, 22);
    brwAttributes = namedMember<bkBrowser>(other, "brwAttributes");
    // The block is shown as given: the view runs no script and fetches nothing.
    brwAttributes->oBrowser()->setOpenExternalLinks(false);
    brwAttributes->oBrowser()->setSearchPaths({});
    pgfDetails->init();
}

// Null when the top-level window is of another class, so callers have to test the result.
bkwCacheForm* cntDetails::form() const { return qobject_cast<bkwCacheForm*>(window()); }

void cntDetails::refresh()
{
    bkwCacheForm* f = form();
    bkCursorAdapter* a = f ? f->oCursor() : nullptr;
    if (!a || !a->isOpen()) return;
    const auto text = [a](const char* name) {
        return QString::fromStdString(a->getValue(QString::fromLatin1(name)).toString()).trimmed();
    };
    txtName->setText(text("name"));
    txtSKU->setText(text("sku"));
    txtUPC->setText(text("upc"));
    const bool adding = f->lAdding();
    for (QLabel* l : {lblSKU, lblUPC, lblCost}) l->setVisible(!adding);
    // A MAP price of 0 counts as none and the retail price takes its place: 0 and 499 show "Retail
    // Price" with 499.00. When both are 0, caption and box are hidden.
    const double map = a->getValue(QStringLiteral("MAPPrice")).toDouble();
    const double retail = a->getValue(QStringLiteral("retailPrice")).toDouble();
    lblPrice->setText(map != 0 ? QStringLiteral("MAP Price") : QStringLiteral("Retail Price"));
    txtPrice->setText(money(bk::Value(map != 0 ? map : retail)));
    lblPrice->setVisible(map != 0 || retail != 0);
    txtPrice->setVisible(map != 0 || retail != 0);
    txtCost->setText(money(bk::Value(f->nCost())));
    txtQuantity->setText(text("quantity"));
    edtDescription->setPlainText(text("description"));
    txtBrand->setText(text("oemName"));
    txtMPN->setText(text("mpn"));
    QString specs;
    // At eof there is no current product, so specs stays empty and setHtml clears the block.
    // buildSpecs is called by name; if the adapter's class has no such invokable method, the call
    // fails and specs stays empty too.
    if (!a->eof()) QMetaObject::invokeMethod(a, "buildSpecs", Q_RETURN_ARG(QString, specs), Q_ARG(bk::RecordPtr, bk::Record::make()));
    brwAttributes->oBrowser()->setHtml(specs);
    m_picture = f->cImageFile();
    showPicture();
}

// Starts from the file each time, so repeated resizing does not degrade an already scaled copy.
// The aspect ratio is kept: 800 by 400 in a 400 by 300 label becomes 400 by 200. A file that
// cannot be read as a picture leaves the label empty.
void cntDetails::showPicture()
{
    if (m_picture.isEmpty()) {
        imgProduct->setPixmap(QPixmap());
        return;
    }
    const QPixmap p(m_picture);
    imgProduct->setPixmap(p.isNull() ? QPixmap() : p.scaled(imgProduct->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void cntDetails::releasePicture()
{
    m_picture.clear();
    imgProduct->setPixmap(QPixmap());
}

void cntDetails::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    const int w = width();
    int y = 10;
    // The five rows start at 10 and step by 28, which leaves y at 150. The page frame then starts
    // at 154 and, with a control height of 500, gets 338 and ends 8 above the bottom edge.
    for (auto [label, box] : {std::pair{lblName, txtName}, {lblSKU, txtSKU}, {lblUPC, txtUPC}, {lblPrice, txtPrice}, {lblCost, txtCost}}) {
        label->setGeometry(8, y, 90, 22);
        box->setGeometry(104, y, box == txtName ? std::max(100, w - 112) : 160, 22);
        y += 28;
    }
    // The lower bounds keep the sizes from going negative when the control is very small.
    pgfDetails->setGeometry(8, y + 4, std::max(100, w - 16), std::max(100, height() - y - 12));
    const int pw = pgfDetails->width() - 8;
    const int ph = pgfDetails->height() - 30;
    edtDescription->setGeometry(134, 40, std::max(100, pw - 142), 130);
    imgProduct->setGeometry(134, 180, std::max(100, pw - 142), std::max(60, ph - 190));
    txtBrand->setGeometry(134, 10, std::max(100, pw - 142), 22);
    txtMPN->setGeometry(134, 40, 200, 22);
    brwAttributes->setGeometry(134, 70, std::max(100, pw - 142), std::max(60, ph - 80));
    // Comes last, because it scales to the size imgProduct has just been given.
    showPicture();
}
