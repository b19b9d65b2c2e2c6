#include "bkCommandButton.h"

#include "ControlKit.h"

#include <QEnterEvent>

bkCommandButton::bkCommandButton(QWidget* parent)
    : QPushButton(parent), bkKitControl(this, QStringLiteral("bkCommandButton"))
{
    connect(this, &QPushButton::clicked, this, [this] { click(); });
}

bkCommandButton::~bkCommandButton()
{
    teardown();
    releaseChildren();
}

void bkCommandButton::release()
{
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
    if (!m_lNoBorder) s += QStringLiteral("QPushButton:focus { border: 1px solid rgb(0,0,255); }");
    return s;
}

void bkCommandButton::click()
{
    guard("click", [this] { onClick(); });
}

void bkCommandButton::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    guard("mouseEnter", [this] { mouseEnter(); });
}

void bkCommandButton::leaveEvent(QEvent* e)
{
    QPushButton::leaveEvent(e);
    guard("mouseLeave", [this] { mouseLeave(); });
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
