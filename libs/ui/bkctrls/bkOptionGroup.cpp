/*
 * Builds two radio buttons in an exclusive button group whose ids serve as the group's value.
 */
#include "bkOptionGroup.h"

#include "ControlKit.h"

#include <QBoxLayout>
#include <QRadioButton>

bkOptionGroup::bkOptionGroup(QWidget* parent, bool sideBySide)
    : QFrame(parent), MemberKit(this, QStringLiteral("bkOptionGroup"))
{
    auto* layout = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    for (int n = 1; n <= 2; ++n) {
        auto* b = new QRadioButton(QStringLiteral("Option%1").arg(n), this);
        b->setObjectName(QStringLiteral("Option%1").arg(n));
        // The id is the value: value() returns the checked button's id, so ids start at 1.
        m_buttons.addButton(b, n);
        layout->addWidget(b);
    }
    setValue(1);
}

bool bkOptionGroup::init(const QVariantList&)
{
    for (QAbstractButton* b : m_buttons.buttons()) {
        QFont f = b->font();
        // Only the family changes; size and weight stay.
        f.setFamily(bk::ui::systemFace());
        b->setFont(f);
    }
    return true;
}

void bkOptionGroup::setValue(int v)
{
    // An unknown number is ignored: setValue(3) leaves the current choice.
    if (auto* b = m_buttons.button(v)) b->setChecked(true);
}

QRadioButton* bkOptionGroup::button(int n) const { return qobject_cast<QRadioButton*>(m_buttons.button(n)); }

void bkOptionGroup::refresh()
{
    if (auto effect = bk::ui::appSpecialEffect()) m_nSpecialEffect = *effect;
}
