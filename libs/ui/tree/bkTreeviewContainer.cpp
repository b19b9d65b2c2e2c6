/*
 * Joins a tree, a Find box and four buttons into one control. Typing leads to filterTreeview once
 * the box has settled; TreeSearch does the filtering and is handed selectOccurrence and
 * collapseTreeview as its two follow-up steps. The matching record comes from a cursor that the
 * host form supplies, and that record's key then picks the tree node. m_nFilterOccurrence
 * remembers the last occurrence from one search to the next.
 */
#include "bkTreeviewContainer.h"

#include "ControlKit.h"
#include "DrawingHold.h"
#include "QObjectAdapter.h"
#include "TreeSearch.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkErrorMgr.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkTextBox.h"
#include "bkTimer.h"
#include "bkTreeSearchButtons.h"
#include "bkTreeview.h"
#include "bkWaitMessage.h"

#include <QEvent>

using namespace bk;
using bk::ui::DrawingHold;
using bk::ui::TreeSearch;

// The "+" and "-" buttons receive the names of invokable methods as text. The compiler does not
// check them, so renaming expandTreeview or collapseTreeview means changing the string here too.
bkTreeviewContainer::bkTreeviewContainer(QWidget* parent)
    : bkContainerControl(parent), tvSelect(bk::ui::namedMember<bkTreeview>(this, "tvSelect")),
      lblFilter(bk::ui::namedMember<bkLabelControl>(this, "lblFilter")),
      oFind(bk::ui::namedMember<bkClearableTextbox>(this, "oFind")),
      cmdPrevious(bk::ui::namedMember<bkTreePreviousButton>(this, "cmdPrevious")),
      cmdNext(bk::ui::namedMember<bkTreeNextButton>(this, "cmdNext")),
      cmdExpand(new bkTreeCommandButton(QStringLiteral("+"), "expandTreeview", this)),
      cmdCollapse(new bkTreeCommandButton(QStringLiteral("-"), "collapseTreeview", this)),
      oWait(new bkWaitMessage(this))
{
    setName(QStringLiteral("bkTreeviewContainer"));
    for (auto [b, n] : {std::pair<bkCommandButton*, const char*>{cmdExpand, "cmdExpand"}, {cmdCollapse, "cmdCollapse"}}) {
        b->setObjectName(QString::fromLatin1(n));
        b->setName(QString::fromLatin1(n));
    }
    oWait->setObjectName(QStringLiteral("oWait"));
    lblFilter->setText(QStringLiteral("Find"));
    oFind->filterWhenSettled(this, [this](const QString& value) { filterTreeview(value); }, "bkTreeviewContainer.tmrFind");
    // The clear image searches at once instead of after the pause.
    oFind->imgX->installEventFilter(this);
    resize(300, 400);
    // Resizing a widget that is not yet visible sends no resize event at once, so the members get
    // their first positions here.
    placeMembers();
}

bool bkTreeviewContainer::init(const QVariantList& values)
{
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdPrevious, cmdNext, cmdExpand, cmdCollapse}) b->init();
    oWait->init();
    tvSelect->init();
    refresh();
    return bkContainerControl::init(values);
}

QString bkTreeviewContainer::searchText() const { return TreeSearch::searchText(oFind->txtFind->text()); }

void bkTreeviewContainer::filterTreeview(const QString& typed, int occurrence)
{
    guard("filterTreeview", [&] {
        const QString text = TreeSearch::searchText(typed);
        // An occurrence of 0 or less counts as the first one. The lambdas use text by reference,
        // which holds only while this call runs.
        TreeSearch::filter(*tvSelect, *oWait, text, TreeSearch::Keep::Root, 0.8, m_nFilterCount,
                           [&] { selectOccurrence(text, std::max(1, occurrence)); }, [this] { collapseTreeview(); });
        refresh();
        oWait->clear();
    });
}

void bkTreeviewContainer::selectOccurrence(const QString& text, int occurrence)
{
    guard("selectOccurrence", [&] {
        DrawingHold hold(window());
        QObject* host = bk::ui::hostForm(this);
        // Without a host form that offers getCursorAdapter, or without a cursor of the expected
        // type further down, the selection and the remembered occurrence stay as they were.
        if (!host || host == this || !QObjectAdapter::hasMethod(host, "getCursorAdapter")) return;
        const QString alias = m_cCategoryCursorAdapter.isEmpty() ? QStringLiteral("bkcategory2") : m_cCategoryCursorAdapter;
        auto* cursor = dynamic_cast<bkCursorAdapter*>(
            QObjectAdapter::unwrap(QObjectAdapter::invoke(host, "getCursorAdapter", {Value(alias.toStdString())})));
        if (!cursor) return;
        // Receives both the wanted occurrence and the previous one, so m_nFilterOccurrence may be
        // overwritten only after this call.
        const int64_t pk = TreeSearch::locateOccurrence(*cursor, m_cFilterTag, m_cFilterField, text, occurrence, m_nFilterOccurrence);
        m_nFilterOccurrence = occurrence;
        // A record without a node in the tree selects nothing.
        if (!pk || !tvSelect->selectKey(getTVKey(pk))) tvSelect->setCurrentItem(nullptr);
        tvSelect->setFocus();
        refresh();
    });
}

void bkTreeviewContainer::expandTreeview()
{
    guard("expandTreeview", [&] {
        oWait->waitMessage(QStringLiteral("Refreshing..."));
        TreeSearch::expandAll(*tvSelect);
        oWait->clear();
    });
}

void bkTreeviewContainer::collapseTreeview()
{
    guard("collapseTreeview", [&] {
        oWait->waitMessage(QStringLiteral("Refreshing..."));
        TreeSearch::collapse(*tvSelect, TreeSearch::Keep::Root);
        oFind->txtFind->setValue(QString());
        // Stopped after the text is emptied, so that a pause still running from earlier typing
        // does not start another search on the collapsed tree.
        oFind->tmrFind->stop();
        m_nFilterCount = 0;
        refresh();
        oWait->clear();
    });
}

bool bkTreeviewContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == oFind->imgX && event->type() == QEvent::MouseButtonRelease) {
        bk::atBoundary([this] {
            oFind->clearTextBox();
            oFind->tmrFind->stop();
            filterTreeview(QString());
        }, "bkTreeviewContainer.imgX.click");
        // The release is consumed here, so the image's own handling of it does not run as well.
        return true;
    }
    return bkContainerControl::eventFilter(watched, event);
}

void bkTreeviewContainer::resizeEvent(QResizeEvent* e)
{
    bkContainerControl::resizeEvent(e);
    placeMembers();
}

void bkTreeviewContainer::placeMembers()
{
    lblFilter->setGeometry(0, 2, 30, 20);
    // The box takes what the label and the buttons leave, but at least 60 pixels. At width 400 it
    // gets 400 - 32 - 224 = 144; at 300 the sum is 44, so it gets 60 and the buttons run from 95
    // to 265.
    oFind->setGeometry(32, 0, std::max(60, width() - 32 - 4 * 56), 22);
    int x = oFind->geometry().right() + 4;
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdPrevious, cmdNext}) {
        b->setGeometry(x, 0, 60, 22);
        x += 62;
    }
    for (bkCommandButton* b : std::initializer_list<bkCommandButton*>{cmdExpand, cmdCollapse}) {
        b->setGeometry(x, 0, 22, 22);
        x += 24;
    }
    // Leaves one pixel free at the left, right and bottom; a container smaller than that gives
    // size 0 instead of a negative one.
    tvSelect->setGeometry(1, 27, std::max(0, width() - 2), std::max(0, height() - 28));
}
