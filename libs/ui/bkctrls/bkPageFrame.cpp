/*
 * Switches between pages and activates the one shown. Pages are added first; init then opens the
 * frame for activation and starts page 1.
 */
#include "bkPageFrame.h"

#include "ControlKit.h"
#include "bkPage.h"

#include <QTabBar>

bkPageFrame::bkPageFrame(QWidget* parent) : QTabWidget(parent), MemberKit(this, QStringLiteral("bkPageFrame"))
{
    tabBar()->setExpanding(false);
    setUsesScrollButtons(false);
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Pages switched while the frame is built are not activated.
        if (!m_initDone) return;
        // Listeners hear of the change before the page makes its panel, so they can still prepare
        // it.
        emit pageActivating(index + 1);
        if (bkPage* p = page(index + 1)) p->activate();
    });
}

bool bkPageFrame::init(const QVariantList&)
{
    for (int i = 0; i < count(); ++i) {
        QFont f = widget(i)->font();
        f.setFamily(bk::ui::systemFace());
        widget(i)->setFont(f);
    }
    // Must be set before setCurrentIndex below, whose signal would otherwise be ignored.
    m_initDone = true;
    if (count() > 0) {
        // If page 1 is already current, setCurrentIndex(0) emits no signal, so the page is
        // activated directly.
        if (currentIndex() == 0) {
            if (bkPage* p = page(1)) p->activate();
        } else {
            setCurrentIndex(0);
        }
    }
    return true;
}

bkPage* bkPageFrame::addPage(const QString& caption)
{
    auto* p = new bkPage();
    p->setProperty("caption", caption);
    addTab(p, caption);
    return p;
}

bkPage* bkPageFrame::page(int n) const { return n >= 1 && n <= count() ? qobject_cast<bkPage*>(widget(n - 1)) : nullptr; }

bool bkPageFrame::save()
{
    return guardOr("save", false, [this] {
        bool all = true;
        QObjectList pages;
        for (int n = 1; n <= count(); ++n) pages << widget(n - 1);
        // A failure does not stop the saving: the remaining pages are still tried.
        if (!bk::ui::saveMembers(pages)) all = false;
        for (int n = 1; n <= count(); ++n)
            if (bkPage* p = page(n); p && !bk::ui::saveMembers(p->members())) all = false;
        return all;
    });
}

void bkPageFrame::refresh()
{
    // Without pages activePage is 0, and page(0) is nullptr.
    if (bkPage* p = page(activePage())) p->refresh();
}
