/*
 * Two dialogs around supplier feeds. The first takes an order, lets the user choose one of its
 * on-demand brands, and writes a drop-ship purchase order plus the links from the order's lines to
 * it in one transaction. It needs setOInvoice before createDropShip, since the order supplies the
 * brands, the session and both cursors that are written. The second loads the categories of one
 * feed into a tree within its private session, and hides on OK or Cancel so that the chosen key
 * can still be read until releaseObject ends it.
 */
#include "bkwDropShipDialogs.h"

#include "CatalogTransactions.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkTextBox.h"
#include "bkTreeview.h"
#include "bkTreeviewContainer.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkwInvoiceDropShipCursorAdapter.h"

#include <QTreeWidgetItem>

#include <set>

using namespace bk::editors;
using bk::Value;
using bk::ui::namedMember;

namespace {
// Both limits are applied by cutting the text before it is stored, so an overlong value is
// shortened from its right end.
const int kPONumberLength = 20;
const int kFeedNameLength = 100;

// Null counts as key 0, which the code below reads as no link. The number passes through a double,
// so whole keys stay exact up to 9007199254740992 (2 to the power of 53).
int64_t keyOf(const Value& v) { return v.isNull() ? 0 : int64_t(v.toDouble()); }
} // namespace

// ---- on-demand drop ship ----

bkwDropShipOnDemand::bkwDropShipOnDemand(QWidget* parent)
    : bkwModalDialog(parent), lblBrand(namedMember<bkLabelControl>(this, "lblBrand")),
      cboBrand(namedMember<bkCombobox>(this, "cboBrand")), lblInvoice(namedMember<bkLabelControl>(this, "lblInvoice")),
      txtInvoiceNumber(namedMember<bkTextBox>(this, "txtInvoiceNumber"))
{
    setName(QStringLiteral("bkwDropShipOnDemand"));
    setWindowTitle(QStringLiteral("On-demand drop ship"));
    resize(400, 150);
    lblBrand->setText(QStringLiteral("Drop ship all products from:"));
    lblBrand->setGeometry(12, 14, 190, 20);
    cboBrand->setGeometry(204, 10, 184, 26);
    lblInvoice->setText(QStringLiteral("Order #"));
    lblInvoice->setGeometry(12, 52, 190, 20);
    txtInvoiceNumber->setGeometry(204, 48, 184, 24);
    txtInvoiceNumber->setReadOnly(true);
    // In the 400 by 150 window this gives x 204 and y 106, so the buttons line up with the left
    // edge of the two fields above and end 12 pixels from the right border.
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
    connect(cboBrand, &QComboBox::currentIndexChanged, this, [this] { refreshOK(); });
    // Connecting does not send the signal, so the first state is set by hand: with no brand in the
    // list, OK starts disabled.
    refreshOK();
}

bool bkwDropShipOnDemand::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    // The order form's current order, shown by its alias in the form's session.
    bk::SessionScope scope(bk::DataSession::current());
    // No such cursor, or one without a current row, leaves the box empty and is no failure. This
    // only shows the number; the order to work on still has to come through setOInvoice.
    if (bk::CursorPtr c = bk::DataSession::current().find("bkinvoice"); c && !c->eof())
        txtInvoiceNumber->setValue(trimmedText(c->value(c->current(), "invoicenumber")));
    return true;
}

void bkwDropShipOnDemand::setOInvoice(QObject* invoice)
{
    // The object is kept even when it is not an invoice adapter, but then the brand list stays as
    // it was, and createDropShip makes the same cast and writes nothing. The QPointer turns null
    // by itself when the order is destroyed.
    m_oInvoice = invoice;
    auto* order = qobject_cast<bkwInvoiceCursorAdapter*>(invoice);
    if (!order) return;
    m_aDropShippers = order->aOnDemandDropShippers();
    // Clearing and filling would otherwise send an index change for states that last only a
    // moment. The blocker is still active at the end, which is why refreshOK is called directly
    // there.
    const QSignalBlocker quiet(cboBrand);
    cboBrand->clear();
    for (const QVariant& row : m_aDropShippers) {
        const QVariantList r = row.toList();
        // The one row of two false values of an order without such a brand.
        if (r.value(1).typeId() == QMetaType::Bool || r.value(1).toLongLong() == 0) continue;
        // The brand's key travels as item data. A row of "North  " and 7 becomes the entry
        // "North", and choosing it makes nFkOEM return 7.
        cboBrand->addItem(r.value(0).toString().trimmed(), r.value(1));
    }
    // A combo box selects its first item when one is added to an empty list. Undoing that makes
    // the user choose a brand, so OK cannot act on one nobody picked.
    cboBrand->setCurrentIndex(-1);
    if (!order->eof()) txtInvoiceNumber->setValue(trimmedText(order->getValue(QStringLiteral("invoiceNumber"))));
    refreshOK();
}

qint64 bkwDropShipOnDemand::nFkOEM() const
{
    return cboBrand->currentIndex() < 0 ? 0 : cboBrand->currentData().toLongLong();
}

void bkwDropShipOnDemand::setNFkOEM(qint64 brand)
{
    // findData gives -1 for a brand that is not in the list, so an unknown key clears the choice
    // just as 0 does.
    cboBrand->setCurrentIndex(brand == 0 ? -1 : cboBrand->findData(QVariant(brand)));
    refreshOK();
}

void bkwDropShipOnDemand::refreshOK() { ctrOKCancel->cmdOK->setEnabled(nFkOEM() != 0); }

QString bkwDropShipOnDemand::purchaseOrderNumber(const QString& prefix, const QString& orderNumber,
                                                 const QString& shortName)
{
    // The cut falls on the end, so a long order number costs letters of the short name. "W",
    // "1234567890" and "northern" join to 23 characters and are kept as "W1234567890-DS-north".
    return (prefix.trimmed() + orderNumber.trimmed() + QStringLiteral("-DS-") + shortName.trimmed()).left(kPONumberLength);
}

QObject* bkwDropShipOnDemand::member(QPointer<QObject>& slot, const char* key)
{
    // Made at first use and kept for later calls; should the object be destroyed, the slot reads
    // null and the next call makes another. It is created in the order's work session, or in the
    // current one without an order.
    if (!slot) {
        auto* order = qobject_cast<bkRecordInterface*>(m_oInvoice.data());
        slot = makeInSession(this, order ? order->workSession() : bk::DataSession::current(), QString::fromLatin1(key));
    }
    return slot;
}

void bkwDropShipOnDemand::ok()
{
    if (nFkOEM() == 0) return;
    createDropShip();
    bkwModalDialog::ok();
}

qint64 bkwDropShipOnDemand::createDropShip()
{
    return guardOr("createDropShip", qint64(0), [&]() -> qint64 {
        const qint64 brand = nFkOEM();
        auto* order = qobject_cast<bkwInvoiceCursorAdapter*>(m_oInvoice.data());
        // Brand 0 names no supplier: nothing is written for it.
        if (brand == 0 || !order || order->eof()) return 0;
        // The way to the supplier runs from the brand through its fkCacheFeed to the feed. A
        // missing step returns 0 before the transaction begins, so there is nothing to undo.
        auto* brands = qobject_cast<bkCursorAdapter*>(member(m_oOEM, "oem"));
        auto* feeds = qobject_cast<bkCursorAdapter*>(member(m_oCacheFeed, "cacheFeed"));
        if (!brands || !feeds || brands->queryByPK(brand) <= 0) return 0;
        const int64_t feed = keyOf(brands->getValue(QStringLiteral("fkCacheFeed")));
        if (feed <= 0 || feeds->queryByPK(feed) <= 0) return 0;
        bkwInvoiceDropShipCursorAdapter* dropShips = order->oInvoiceDropShip();
        bkwInvoiceDetailCursorAdapter* lines = order->oDetails();
        if (!dropShips || !lines) return 0;

        // The purchase order and its lines together, or neither.
        bk::CatalogTransactions& tx = bk::CatalogTransactions::of(order->workSession());
        tx.begin();
        qint64 made = 0;
        bool ok = false;
        try {
            dropShips->new_();
            dropShips->replace(QStringLiteral("fkFeed"), Value(feed));
            dropShips->replace(QStringLiteral("fkInvoice"), Value(order->getPK()));
            dropShips->replace(QStringLiteral("feedName"),
                               Value(trimmedText(feeds->getValue(QStringLiteral("name"))).left(kFeedNameLength).toStdString()));
            dropShips->replace(QStringLiteral("poNumber"),
                               Value(purchaseOrderNumber(settingText("oApp", "cSalesOrderPrefix", QStringLiteral("W")),
                                                         trimmedText(order->getValue(QStringLiteral("invoiceNumber"))),
                                                         trimmedText(feeds->getValue(QStringLiteral("shortName"))))
                                         .toStdString()));
            ok = dropShips->save();
            // The key is read after the save, and the lines below are linked with it.
            made = ok ? dropShips->getPK() : 0;
            // The loop stops at the first line that fails to save. With brand 7 chosen and lines
            // of brands 7, 9 and 7, the first already linked to order 31, only the third line is
            // changed.
            for (lines->goTop(); ok && !lines->eof(); lines->skip()) {
                // A line already in a drop-ship order stays there.
                if (keyOf(lines->getValue(QStringLiteral("fkInvoiceDropShip"))) != 0) continue;
                if (lines->getFkOEM() != brand) continue;
                lines->replace(QStringLiteral("fkInvoiceDropShip"), Value(int64_t(made)));
                ok = lines->save();
            }
            // Successful saves are not enough: a failure noted by the transaction itself also
            // turns the result into a rollback.
            ok = ok && !tx.levelFailed();
        } catch (...) {
            tx.rollback();
            throw;
        }
        if (!ok) {
            tx.rollback();
            // The rollback covers the transaction; rows still pending in the two cursors are
            // reverted separately, so that a later save does not write the abandoned purchase
            // order or its links. The casts give both adapters one type for the list.
            for (bkCursorAdapter* t : {static_cast<bkCursorAdapter*>(dropShips), static_cast<bkCursorAdapter*>(lines)})
                if (bk::CursorPtr c = t->cursor())
                    for (bk::RecNo r : c->pendingRows()) c->revertRow(r);
            return 0;
        }
        tx.commit();
        return made;
    });
}

// ---- cache category selection ----

bkwCacheCategorySelection::bkwCacheCategorySelection(QWidget* parent)
    : bkModalDialog(Session::Private, parent), ctrTree(namedMember<bkTreeviewContainer>(this, "ctrTree"))
{
    setName(QStringLiteral("bkwCacheCategorySelection"));
    setWindowTitle(QStringLiteral("Select a category for display"));
    // The caller reads nCatPK after the dialog has closed, so closing may not destroy it.
    setHideOnClose(true);
    resize(460, 520);
    ctrTree->setProperty("cCategoryCursorAdapter", QStringLiteral("cacheCategory"));
    ctrTree->setProperty("cFilterField", QStringLiteral("name"));
    ctrTree->setProperty("cFilterTag", QStringLiteral("fullname"));
    ctrTree->setGeometry(8, 8, width() - 16, height() - 60);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);
}

bkwCacheCategorySelection::~bkwCacheCategorySelection() = default;

bool bkwCacheCategorySelection::init(const QVariantList& values)
{
    if (!bkModalDialog::init(values)) return false;
    addCursorAdapters();
    if (m_lDataOpenFailed) return false;
    // Without a value this becomes 0.
    m_nFKFeed = values.value(0).toLongLong();
    auto* categories = qobject_cast<bkCursorAdapter*>(getCursorAdapter(QStringLiteral("wxcachecategory")));
    if (categories) {
        bk::SessionScope scope(*privateSession());
        // The feed has to be set before the query, because buildTree relies on the cursor holding
        // the rows of that feed alone.
        categories->setProperty("nFKFeed", m_nFKFeed);
        categories->query();
        ctrTree->tvSelect->setOCursor(categories);
        buildTree(categories);
    }
    return true;
}

void bkwCacheCategorySelection::buildTree(bkCursorAdapter* categories)
{
    // From the cursor's rows, which hold the one feed: the tree's own reload
    // reads the whole table, every feed's categories.
    struct Node {
        int64_t pk, parent;
        QString name;
    };
    std::vector<Node> rows;
    // The rows are copied first, because the passes below go over them repeatedly and need each
    // row's parent at hand without moving the cursor.
    for (categories->goTop(); !categories->eof(); categories->skip())
        rows.push_back({categories->getPK(), keyOf(categories->getValue(QStringLiteral("fkParent"))),
                        trimmedText(categories->getValue(QStringLiteral("name")))});
    categories->goTop();
    bkTreeview* tree = ctrTree->tvSelect;
    categories->setupSelectTreeview(*tree);
    std::set<int64_t> placed, present;
    for (const Node& n : rows) present.insert(n.pk);
    // Parents before their children, whatever the cursor's order; a row whose
    // parent is not in the feed hangs under the root.
    for (bool progress = true; progress;) {
        progress = false;
        // Take rows 5 (parent 3), 3 (parent 0) and 8 (parent 99, not in the feed). The first pass
        // skips 5, as 3 is not placed yet, and puts 3 and 8 under the root; the second puts 5
        // under 3; the third places nothing and ends the loop. Rows that name each other as
        // parents are never placed, but they cannot keep the loop running.
        for (const Node& n : rows) {
            if (placed.count(n.pk)) continue;
            const bool top = n.parent == 0 || !present.count(n.parent);
            if (!top && !placed.count(n.parent)) continue;
            tree->addNode(bk::getTVKey(n.pk), top ? QStringLiteral("Store") : bk::getTVKey(n.parent), n.name, true);
            placed.insert(n.pk);
            progress = true;
        }
    }
    if (tree->topLevelItemCount() > 0) tree->topLevelItem(0)->setExpanded(true);
}

void bkwCacheCategorySelection::addCursorAdapters()
{
    addCursorAdapter(QStringLiteral("cacheCategory"), {}, QStringLiteral("fullName"));
}

bkCursorAdapter* bkwCacheCategorySelection::addCursorAdapter(const QString& key, const QString& classLib,
                                                             const QString& order, bool descending, bool noQuery)
{
    Q_UNUSED(classLib);
    auto* made = qobject_cast<bkCursorAdapter*>(makeInSession(this, *privateSession(), key));
    if (!made) {
        m_lDataOpenFailed = true;
        return nullptr;
    }
    m_rows.push_back({made, order, descending, noQuery});
    return made;
}

QObject* bkwCacheCategorySelection::getCursorAdapter(const QVariant& search) const
{
    const QString text = search.toString();
    bool number = false;
    const int row = text.isEmpty() ? 1 : text.toInt(&number);
    // The type of the argument decides, not its look: the number 2 asks for the second row, while
    // the text "2" is compared with the aliases. A row outside the list gives null.
    if (text.isEmpty() || (number && search.typeId() != QMetaType::QString))
        return row >= 1 && row <= int(m_rows.size()) ? m_rows[size_t(row - 1)].adapter.data() : nullptr;
    for (const Row& r : m_rows)
        if (r.adapter && r.adapter->alias().compare(text, Qt::CaseInsensitive) == 0) return r.adapter;
    return nullptr;
}

void bkwCacheCategorySelection::ok()
{
    // The number after the key's first letter: "Store", the root, gives 0.
    const QString key = bkTreeview::nodeKey(ctrTree->tvSelect->currentItem());
    m_nCatPK = key.mid(1).toLongLong();
    hide();
}

void bkwCacheCategorySelection::cancel()
{
    setProperty("lCancelled", true);
    // Clears a choice left from an earlier showing of the same dialog.
    m_nCatPK = 0;
    hide();
}

void bkwCacheCategorySelection::releaseObject()
{
    // Switched off before release, since this call is meant to end the dialog and not to hide it
    // once more.
    setHideOnClose(false);
    release();
}

void bkwCacheCategorySelection::releaseMembers()
{
    // The tree lets go of the cursor before the adapters are released, so it is not left holding
    // one that is gone.
    ctrTree->tvSelect->setOCursor(nullptr);
    for (Row& r : m_rows)
        if (r.adapter) bk::MemberKit::release(r.adapter.data());
    m_rows.clear();
    bkModalDialog::releaseMembers();
}
