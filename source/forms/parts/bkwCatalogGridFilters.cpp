/*
 * Builds the filter controls on a grid page, turns the ticked boxes into one filter condition and
 * lays the controls out around the grid. Clicks go out through the callbacks in Actions; the code
 * filters nothing itself, so the owner asks condition() for the text when refilter runs. Changes
 * made from code run with the boxes' signals blocked, so they don't call back into the owner.
 * requeryForCategory() stands apart: it rereads the grid's table for a category and moves the main
 * table along with it.
 */
#include "bkwCatalogGridFilters.h"

#include "ControlKit.h"
#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkLabelControl.h"
#include "bkRefreshMaintFormButton.h"
#include "bkwWebFormParts.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QStringList>

namespace bk::forms {

namespace {

bkCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool ticked)
{
    auto* c = bk::ui::namedMember<bkCheckBox>(parent, name);
    c->setText(caption);
    // The tick is set before the constructor connects the box, so building the page triggers no
    // refilter.
    c->setChecked(ticked);
    return c;
}

} // namespace

// Handlers connected here capture this and have the page as their context. The object must
// therefore stay at its address for as long as the page's controls can send signals.
CatalogGridFilters::CatalogGridFilters(QWidget* page, Actions actions, int popupMs) : m_page(page)
{
    lblShow = bk::ui::namedMember<bkLabelControl>(page, "lblShow");
    lblShow->setText(QStringLiteral("Show:"));
    chkActive = checkBox(page, "chkActiveProducts", QStringLiteral("Active Products"), true);
    chkInactive = checkBox(page, "chkInactiveProducts", QStringLiteral("Inactive Products"), true);
    chkMissingDescription = checkBox(page, "chkMissingDescription", QStringLiteral("Missing description"), false);
    chkMissingImages = checkBox(page, "chkMissingImages", QStringLiteral("Missing images"), false);
    chkMissingCategories = checkBox(page, "chkMissingCategories", QStringLiteral("Missing categories"), false);
    for (bkCheckBox* c : {chkActive, chkInactive}) QObject::connect(c, &QCheckBox::toggled, page, [f = actions.refilter] { f(); });
    for (bkCheckBox* c : {chkMissingDescription, chkMissingImages, chkMissingCategories})
        QObject::connect(c, &QCheckBox::toggled, page, [this, c, f = actions.refilter](bool on) {
            // The other two boxes are cleared before f() runs, so the owner reads a condition with
            // one "Missing" part at most. Unticking a box goes straight to the refilter.
            if (on) missingTicked(c);
            f();
        });
    lblCategory = bk::ui::namedMember<bkLabelControl>(page, "lblCategory");
    lblCategory->setText(QStringLiteral("Category:"));
    cboCategory = bk::ui::namedMember<bkCombobox>(page, "cboCategory");
    // QComboBox sends activated only when the user picks an entry, not when setCurrentIndex() is
    // called. The entry's data is the category key that fillCategories() stored.
    QObject::connect(cboCategory, &QComboBox::activated, page, [this, f = actions.chooseCategory](int index) {
        bk::atBoundary([&] { f(cboCategory->itemData(index).toLongLong()); }, "cboCategory.interactiveChange");
    });
    cmdResetFilters = new FormButton(page, QStringLiteral("Reset filters"), actions.reset);
    cmdResetFilters->setObjectName(QStringLiteral("cmdResetFilters"));
    cmdResetFilters->init();
    cmdSyncQty = new PopupButton(page, QStringLiteral("Sync+qty"), actions.syncWithQuantity);
    cmdSyncQty->setObjectName(QStringLiteral("cmdSyncQty"));
    cmdSyncQty->setProperty("nTimeout", popupMs);
    cmdSyncQty->init();
    // Hidden until syncHover() sees the mouse enter.
    cmdSyncQty->hide();
    cmdRefresh = bk::ui::namedMember<bkRefreshMaintFormButton>(page, "cmdRefresh");
    cmdRefresh->init();
}

QString CatalogGridFilters::condition() const
{
    return condition(chkActive->isChecked(), chkInactive->isChecked(), chkMissingDescription->isChecked(),
                     chkMissingImages->isChecked(), chkMissingCategories->isChecked());
}

// Works from plain flags, so it needs no widgets. Active alone with missing images gives "active
// AND imageCount = 0". Both status flags without a "Missing" flag give an empty string, meaning no
// restriction.
QString CatalogGridFilters::condition(bool active, bool inactive, bool missingDescription, bool missingImages,
                                      bool missingCategories)
{
    if (!active && !inactive) return QStringLiteral(".F.");
    QStringList parts;
    if (active && !inactive) parts << QStringLiteral("active");
    if (inactive && !active) parts << QStringLiteral("NOT active");
    if (missingDescription) parts << QStringLiteral("descriptionEmpty");
    if (missingImages) parts << QStringLiteral("imageCount = 0");
    if (missingCategories) parts << QStringLiteral("categoryCount = 0");
    return parts.join(QStringLiteral(" AND "));
}

void CatalogGridFilters::missingTicked(bkCheckBox* ticked)
{
    for (bkCheckBox* c : {chkMissingDescription, chkMissingImages, chkMissingCategories}) {
        if (c == ticked) continue;
        // Without the blocker each cleared box would run its own toggled handler and refilter
        // again for the same click.
        const QSignalBlocker quiet(c);
        c->setChecked(false);
    }
}

// No refilter follows from here; a caller that wants the grid to show the reset boxes must filter
// it afterwards.
void CatalogGridFilters::resetBoxes()
{
    for (bkCheckBox* c : {chkActive, chkInactive, chkMissingDescription, chkMissingImages, chkMissingCategories}) {
        const QSignalBlocker quiet(c);
        c->setChecked(c == chkActive || c == chkInactive);
    }
}

void CatalogGridFilters::fillCategories(const QVariantList& rows, qint64 key)
{
    const QSignalBlocker quiet(cboCategory);
    cboCategory->clear();
    for (const QVariant& row : rows) {
        const QVariantList r = row.toList();
        // Rows with fewer than two values are skipped, since both the name and the key are read.
        if (r.size() >= 2) cboCategory->addItem(r.at(0).toString().trimmed(), r.at(1).toLongLong());
    }
    // The nested blocker in chooseCategory() restores the blocked state it found, so signals stay
    // off until this method returns.
    chooseCategory(key);
}

void CatalogGridFilters::chooseCategory(qint64 key)
{
    const QSignalBlocker quiet(cboCategory);
    // findData() returns -1 for a key that isn't in the list, and the combo box then shows no
    // selection.
    cboCategory->setCurrentIndex(cboCategory->findData(key));
}

// Reads the positions of the page's own buttons, so those must be placed before this call. Null
// widgets are skipped.
void CatalogGridFilters::place(QWidget* grid, QWidget* sync, QWidget* activate, QWidget* viewOnline)
{
    lblCategory->setGeometry(240, 8, 64, 22);
    cboCategory->setGeometry(306, 8, 260, 22);
    cmdResetFilters->setGeometry(574, 6, 96, 26);
    lblShow->setGeometry(8, 38, 44, 22);
    int x = 54;
    for (bkCheckBox* c : {chkActive, chkInactive, chkMissingDescription, chkMissingImages, chkMissingCategories}) {
        // Each box is as wide as its caption needs, and the next one starts 4 pixels after it.
        const int w = c->sizeHint().width() + 8;
        c->setGeometry(x, 38, w, 22);
        x += w + 4;
    }
    if (grid) {
        const int top = 66;
        const int bottom = m_page->height() - 40;
        // A page 600 high gives a bottom of 560 and a grid height of 494. The max() calls keep the
        // size from going negative on a very small page.
        grid->setGeometry(8, top, std::max(0, m_page->width() - 16), std::max(0, bottom - top));
    }
    const int buttonsTop = m_page->height() - 34;
    if (sync) cmdSyncQty->setGeometry(sync->x(), buttonsTop - 56, 84, 26);
    // Refresh starts at 284 at the least, or 16 pixels past the right edge of the furthest button
    // given.
    int right = 8 + 3 * 92;
    for (QWidget* w : {sync, activate, viewOnline})
        if (w) right = std::max(right, w->x() + w->width() + 16);
    cmdRefresh->setGeometry(right, buttonsTop, 84, 26);
}

void CatalogGridFilters::syncHover(const QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        cmdSyncQty->show();
        // The button lies over the lower part of the grid, so it has to be raised to be seen.
        // Stopping the timer keeps a countdown from an earlier Leave from hiding it while the
        // mouse is back on Sync.
        cmdSyncQty->raise();
        cmdSyncQty->stopTimeout();
    } else if (event->type() == QEvent::Leave) {
        cmdSyncQty->startTimeout();
    }
}

void requeryForCategory(bkCursorAdapter* grid, bkCursorAdapter* main, qint64 key, const QString& order, bool descending)
{
    if (!grid) return;
    // The key is set before query() so that this read already uses it.
    grid->setProperty("nFKCategory", key);
    grid->query();
    if (grid->isOpen()) {
        grid->setOrder(order, descending);
        // Goes to the top after the order is set, so the row handed to the main table is the first
        // one in that order.
        grid->goTop();
    }
    // An unopened or empty list passes key 0 to the main table instead of a stale record's key.
    if (main) main->queryByPK(grid->isOpen() && !grid->eof() ? grid->getPK() : 0);
}

} // namespace bk::forms
