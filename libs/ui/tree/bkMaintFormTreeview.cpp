#include "bkMaintFormTreeview.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "DrawingHold.h"
#include "TreeSearch.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkImageControl.h"
#include "bkPage.h"
#include "bkRefreshMaintFormButton.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkTreeSearchButtons.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"

#include <QEvent>

using namespace bk;
using bk::ui::DrawingHold;
using bk::ui::TreeSearch;

namespace {

// The form's tree: a drop is stored by the form; the form's own save has
// nothing of the tree's to write.
class MaintTree : public bkTreeview {
public:
    using bkTreeview::bkTreeview;
    bool save(bool fromDragDrop) override
    {
        if (!fromDragDrop) return true;
        auto* form = qobject_cast<bkMaintFormTreeview*>(window());
        return form && form->storeDrop();
    }
};

// Reloads the adapters, then the tree.
class TreeRefreshButton : public bkRefreshMaintFormButton {
public:
    using bkRefreshMaintFormButton::bkRefreshMaintFormButton;
    void onClick() override
    {
        bkRefreshMaintFormButton::onClick();
        if (auto* form = qobject_cast<bkMaintFormTreeview*>(window())) form->tvSelect->reloadTreeview();
    }
};

} // namespace

bkMaintFormTreeview::bkMaintFormTreeview(QWidget* parent)
    : bkMaintForm(parent, false), tvSelect(bk::ui::namedMember<MaintTree>(bkPage1, "tvSelect")),
      cmdExpand(new bkTreeCommandButton(QStringLiteral("+"), "expandTreeview", bkPage1)),
      cmdCollapse(new bkTreeCommandButton(QStringLiteral("-"), "collapseTreeview", bkPage1)),
      cmdNext(bk::ui::namedMember<bkTreeNextButton>(bkPage1, "cmdNext")),
      cmdPrevious(bk::ui::namedMember<bkTreePreviousButton>(bkPage1, "cmdPrevious")),
      cmdRefresh(bk::ui::namedMember<TreeRefreshButton>(bkPage1, "cmdRefresh"))
{
    setName(QStringLiteral("bkMaintFormTreeview"));
    for (auto [b, n] : {std::pair<bkCommandButton*, const char*>{cmdExpand, "cmdExpand"}, {cmdCollapse, "cmdCollapse"}}) {
        b->setObjectName(QString::fromLatin1(n));
        b->setName(QString::fromLatin1(n));
    }
    tvSelect->setCParent(QStringLiteral("PRODUCT"));
    tvSelect->setAllowDragDrop(true);
    connect(tvSelect, &bkTreeview::nodeClick, this, [this] { treeClick(); });
    connect(tvSelect, &QTreeWidget::itemDoubleClicked, this, [this] { atBoundary([this] { edit(); }, "tvSelect.dblClick"); });
    m_clearImage = oFind->imgX;
    m_clearImage->installEventFilter(this);
    placeTree();
}

bool bkMaintFormTreeview::init(const QVariantList& values)
{
    if (!bkMaintForm::init(values)) return false;
    return guardOr("init", false, [&] {
        for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdExpand, cmdCollapse, cmdNext, cmdPrevious, cmdRefresh})
            b->init();
        tvSelect->init();
        tvSelect->setOCursor(oCursor());
        tvSelect->reloadTreeview();
        placeTree();
        refreshGridPage();
        return true;
    });
}

QString bkMaintFormTreeview::searchText() const { return bk::ui::filterText(oFind->txtFind->text()); }

// ====================================================================== the Grid page

void bkMaintFormTreeview::gridPageActivated()
{
    // The page's own activation has run; the tree comes in front of the rest.
    refreshGridPage();
    tvSelect->raise();
}

void bkMaintFormTreeview::treeClick()
{
    bkCursorAdapter* main = oCursor();
    if (!main || !main->isOpen()) return;
    const QString key = bkTreeview::nodeKey(tvSelect->currentItem());
    if (key.isEmpty())
        main->goTop();
    else
        // The root and the storefronts find no record: the adapter is left without one.
        main->seek(Value(bkTreeview::keyValue(key)), QStringLiteral("pk"));
    refreshGridPage();
}

bool bkMaintFormTreeview::storeDrop()
{
    return guardOr("storeDrop", false, [&] {
        bkCursorAdapter* main = oCursor();
        const int64_t moved = bkTreeview::keyValue(bkTreeview::nodeKey(tvSelect->selectedNode()));
        const int64_t parent = bkTreeview::keyValue(bkTreeview::nodeKey(tvSelect->targetNode()));
        if (!main || moved == 0 || !main->seek(Value(moved), QStringLiteral("pk"))) return false;
        main->replace(QStringLiteral("FKParent"), Value(parent));
        if (!main->getValue(QStringLiteral("Priority")).isNull()) main->replace(QStringLiteral("Priority"), Value(int64_t(0)));
        return main->save();
    });
}

// ====================================================================== search

void bkMaintFormTreeview::filterTreeview(const QString& typed, int occurrence)
{
    guard("filterTreeview", [&] {
        const QString text = bk::ui::filterText(typed);
        TreeSearch::filter(*tvSelect, *oWait, text, TreeSearch::Keep::RootAndStorefronts, 0.4, m_nFilterCount,
                           [&] { selectOccurrence(text, std::max(1, occurrence)); }, [this] { collapseTreeview(); });
        refreshGridPage();
        oWait->clear();
    });
}

void bkMaintFormTreeview::selectOccurrence(const QString& text, int occurrence)
{
    guard("selectOccurrence", [&] {
        DrawingHold hold(this);
        bkCursorAdapter* main = oCursor();
        const int64_t pk = main ? TreeSearch::locateOccurrence(*main, m_cFilterTag, m_cFilterField, text, occurrence,
                                                               m_nFilterOccurrence)
                                : 0;
        m_nFilterOccurrence = occurrence;
        if (!pk || !tvSelect->selectKey(getTVKey(pk))) tvSelect->setCurrentItem(nullptr);
        if (m_nFilterCount > 0) {
            tvSelect->setFocus();
        } else if (!text.isEmpty()) {
            clearTextbox(true);
            AppServices::current().postMessage(QStringLiteral("Not found."));
        }
        refreshGridPage();
    });
}

void bkMaintFormTreeview::collapseTreeview()
{
    guard("collapseTreeview", [&] {
        oWait->waitMessage(QStringLiteral("Refreshing..."));
        TreeSearch::collapse(*tvSelect, TreeSearch::Keep::RootAndStorefronts);
        clearTextbox(true);
        m_nFilterCount = 0;
        refreshGridPage();
        oWait->clear();
    });
}

void bkMaintFormTreeview::expandTreeview()
{
    guard("expandTreeview", [&] {
        oWait->waitMessage(QStringLiteral("Refreshing..."));
        TreeSearch::expandAll(*tvSelect);
        oWait->clear();
    });
}

void bkMaintFormTreeview::clearTextbox(bool noRefresh)
{
    guard("clearTextbox", [&] {
        oFind->clearTextBox();
        oFind->tmrFind->stop();
        if (!noRefresh) filterTreeview(QString());
    });
}

bool bkMaintFormTreeview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clearImage && event->type() == QEvent::MouseButtonRelease) {
        atBoundary([this] { clearTextbox(false); }, "oFind.imgX.click");
        return true;
    }
    return bkMaintForm::eventFilter(watched, event);
}

// ====================================================================== after saves and deletes

void bkMaintFormTreeview::postSave()
{
    QTreeWidgetItem* node = tvSelect->currentItem();
    const QString shown = node ? node->text(0) : QString();
    if (lAdding() || m_cNodeName.isEmpty() || shown.isEmpty() || m_cNodeName.front() != shown.front()) {
        tvSelect->reloadTreeview();
        filterTreeview(searchText());
        return;
    }
    node->setText(0, m_cNodeName);
    m_cNodeName.clear();
}

bool bkMaintFormTreeview::postDelete()
{
    tvSelect->reloadTreeview();
    if (!searchText().isEmpty()) filterTreeview(searchText());
    oFind->txtFind->setFocus();
    return true;
}

// ====================================================================== layout

void bkMaintFormTreeview::resizeEvent(QResizeEvent* e)
{
    bkMaintForm::resizeEvent(e);
    placeTree();
}

void bkMaintFormTreeview::placeTree()
{
    int x = oFind->geometry().right() + 6;
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdPrevious, cmdNext}) {
        b->setGeometry(x, 8, 64, 22);
        x += 68;
    }
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdExpand, cmdCollapse}) {
        b->setGeometry(x, 8, 22, 22);
        x += 26;
    }
    cmdRefresh->setGeometry(x, 8, 72, 22);
    const int top = 39;
    const int bottom = bkPage1->height() - 40;
    tvSelect->setGeometry(9, top, std::max(0, bkPage1->width() - 18), std::max(0, bottom - top));
}
