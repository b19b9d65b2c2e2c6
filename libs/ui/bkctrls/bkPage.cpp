/*
 * Creates a page's panel at first activation and refreshes the page's controls at each one.
 * Teardown runs once, from release or from the destructor.
 */
#include "bkPage.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"

#include <QTabWidget>

bkPage::bkPage(QWidget* parent) : QWidget(parent), bkKitControl(this, QStringLiteral("bkPage")) {}

bkPage::~bkPage()
{
    teardown();
    releaseChildren();
}

void bkPage::release()
{
    // Done before delete, while the derived object is still whole, so its overrides of the cleanup
    // steps run; from the destructor they no longer would. The destructor's own call then does
    // nothing.
    teardown();
    delete this;
}

void bkPage::cleanup()
{
    releaseMembers();
    autoReleaseMembers();
}

QObject* bkPage::oMember() const { return bk::QObjectAdapter::objectOf(property("oMember")); }

QObjectList bkPage::members() const { return children(); }

void bkPage::activate()
{
    guard("activate", [this] {
        // A hold on drawing that the caller placed stays in place.
        QWidget* form = window();
        const bool wasDrawing = form->updatesEnabled();
        // Making the panel and refreshing it are drawn in one go.
        if (wasDrawing) form->setUpdatesEnabled(false);
        if (!m_cMemberClass.isEmpty() && !oMember()) {
            QObject* made = getMemberObject(m_cMemberClass, m_cMemberLibrary, QStringLiteral("oMember"));
            if (auto* panel = qobject_cast<QWidget*>(made)) {
                panel->setParent(this);
                panel->move(0, 0);
                if (m_lMatchWidth) {
                    // The frame is the tab widget above the page's stack.
                    QWidget* frame = parentWidget();
                    while (frame && !qobject_cast<QTabWidget*>(frame)) frame = frame->parentWidget();
                    // Outside a tab widget the panel keeps its own size.
                    if (frame) panel->resize(frame->size());
                }
                panel->show();
                // Puts the panel beneath the page's other controls, which would otherwise be
                // covered.
                panel->lower();
            }
        }
        refresh();
        if (wasDrawing) form->setUpdatesEnabled(true);
    });
}

void bkPage::refresh()
{
    guard("refresh", [this] { bk::ui::refreshMembers(members(), nullptr, false, true, true); });
}

void bkPage::refreshExcept(QObject* control)
{
    guard("refreshExcept", [&] { bk::ui::refreshMembers(members(), control, false, true, true); });
}
