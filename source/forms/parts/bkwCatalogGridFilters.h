#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class bkCheckBox;
class bkCombobox;
class bkCommandButton;
class bkCursorAdapter;
class bkDisappearingCommandButton;
class bkLabelControl;
class bkRefreshMaintFormButton;
class QEvent;
class QWidget;

// The grid page of the product and family forms: "Show:" with the status
// boxes and the three "Missing" boxes that exclude each other, the
// "Category:" list, "Reset filters", the "Sync+qty" button that shows above
// "Sync+images" while the mouse is on Sync, and "Refresh".
namespace bk::forms {

class CatalogGridFilters {
public:
    struct Actions {
        // A box was clicked: the grid is filtered again.
        std::function<void()> refilter;
        // A category was chosen in the list.
        std::function<void(qint64 key)> chooseCategory;
        std::function<void()> reset;
        std::function<void()> syncWithQuantity;
    };
    CatalogGridFilters(QWidget* page, Actions actions, int popupMs);

    // The boxes' condition: status and "Missing" parts joined by AND;
    // ".F." when neither status box is ticked.
    QString condition() const;
    static QString condition(bool active, bool inactive, bool missingDescription, bool missingImages,
                             bool missingCategories);
    // Both status boxes ticked, the "Missing" boxes clear, quietly.
    void resetBoxes();
    // The category list's rows (full name, key), the key's row chosen.
    void fillCategories(const QVariantList& rows, qint64 key);
    void chooseCategory(qint64 key);
    // The controls placed around the grid and the page's buttons.
    void place(QWidget* grid, QWidget* sync, QWidget* activate, QWidget* viewOnline);
    // The mouse on Sync shows "Sync+qty"; leaving it starts its hide timer.
    void syncHover(const QEvent* event);

    bkLabelControl* lblShow = nullptr;
    bkCheckBox* chkActive = nullptr;
    bkCheckBox* chkInactive = nullptr;
    bkCheckBox* chkMissingDescription = nullptr;
    bkCheckBox* chkMissingImages = nullptr;
    bkCheckBox* chkMissingCategories = nullptr;
    bkLabelControl* lblCategory = nullptr;
    bkCombobox* cboCategory = nullptr;
    bkCommandButton* cmdResetFilters = nullptr;
    bkDisappearingCommandButton* cmdSyncQty = nullptr;
    bkRefreshMaintFormButton* cmdRefresh = nullptr;

private:
    void missingTicked(bkCheckBox* ticked);
    QWidget* m_page;
};

// The grid list read again for a category (0: all), in its order, and the
// main table moved to the list's first row.
void requeryForCategory(bkCursorAdapter* grid, bkCursorAdapter* main, qint64 key, const QString& order, bool descending);

} // namespace bk::forms
