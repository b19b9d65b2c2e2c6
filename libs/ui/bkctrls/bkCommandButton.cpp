/*
 * Turns Qt's click, hover and focus events into overridable hooks, each action hook run through
 * guard inside a boundary to the event loop. The look is a style sheet built in init() from the
 * effect and border settings, so changing those later does not restyle the button by itself.
 */
#include "bkCommandButton.h"

#include "ControlKit.h"
#include "bkErrorMgr.h"

#include <QEnterEvent>

bkCommandButton::bkCommandButton(QWidget* parent)
    : QPushButton(parent), bkKitControl(this, QStringLiteral("bkCommandButton"))
{
    // A click ends at the event loop's edge whatever the action answers.
    connect(this, &QPushButton::clicked, this, bk::boundarySlot([this] { click(); }, "bkCommandButton.click"));
}

bkCommandButton::~bkCommandButton()
{
    teardown();
    releaseChildren();
}

void bkCommandButton::release()
{
    // Runs while the derived parts still exist; in the destructor virtual calls no longer reach
    // them. The destructor calls teardown again, so it must bear a second call.
    teardown();
    delete this;
}

bool bkCommandButton::init(const QVariantList&)
{
    setFont(bk::ui::fontRule(font()));
    setStyleSheet(flatStyle());
    return true;
}

QString bkCommandButton::flatStyle() const
{
    if (m_nSpecialEffect != bk::ui::Plain) return {};
    const QString border = m_lNoBorder ? QStringLiteral("border: none;") : QStringLiteral("border: 1px solid rgb(100,100,100);");
    QString s = QStringLiteral("QPushButton { background-color: rgb(215,215,215); %1 }"
                               "QPushButton:hover:enabled, QPushButton:focus:enabled { background-color: rgb(255,152,102); }")
                    .arg(border);
    // This rule outranks the plain one above because of its :focus state, so the grey border turns
    // blue; with lNoBorder neither is drawn.
    if (!m_lNoBorder) s += QStringLiteral("QPushButton:focus { border: 1px solid rgb(0,0,255); }");
    return s;
}

void bkCommandButton::click()
{
    // Hides Qt's own click() and does not emit clicked, so the slot connected in the constructor
    // cannot trigger itself.
    guard("click", [this] { onClick(); });
}

void bkCommandButton::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    bk::atBoundary([this] { guard("mouseEnter", [this] { mouseEnter(); }); }, "bkCommandButton.mouseEnter");
}

void bkCommandButton::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    bk::atBoundary([this] { guard("mouseLeave", [this] { mouseLeave(); }); }, "bkCommandButton.mouseLeave");
}

void bkCommandButton::focusInEvent(QFocusEvent* e)
{
    QPushButton::focusInEvent(e);
    m_lHasFocus = true;
}

void bkCommandButton::focusOutEvent(QFocusEvent* e)
{
    QPushButton::focusOutEvent(e);
    m_lHasFocus = false;
}
