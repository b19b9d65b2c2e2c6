/*
 * Keeps a panel's widgets tied to fields of one table alias. remember only tags a widget with a
 * bare field name; rebind joins the tag to the alias and binds the widget, so a newly remembered
 * widget stays unbound until the next rebind. refresh then fills the bound widgets from the
 * current record.
 */
#include "bkwPanel.h"

#include "ControlKit.h"
#include "FieldBinding.h"
#include "bkLabels.h"

namespace {
constexpr const char* kField = "_wxField";
}

bkwPanel::bkwPanel(QWidget* parent) : bkContainerControl(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    // Nested panels line their boxes up with the outer ones.
    g->setColumnMinimumWidth(0, 110);
    g->setColumnStretch(1, 1);
}

bkFieldCaptionLabel* bkwPanel::caption(const char* name, const QString& text, int row, const QString& field,
                                       QWidget* holder)
{
    auto* l = place<bkFieldCaptionLabel>(name, row, 0, {}, holder);
    l->setText(text);
    if (!field.isEmpty()) l->setProperty("controlsource", m_alias + QLatin1Char('.') + field);
    return l;
}

void bkwPanel::remember(QWidget* member, const QString& field) { member->setProperty(kField, field); }

void bkwPanel::rebind(const QString& alias)
{
    m_alias = alias.trimmed();
    // The search goes through all depths, so remembered widgets inside nested holders are rebound
    // too.
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString field = w->property(kField).toString();
        if (!field.isEmpty()) bk::editors::bindField(w, m_alias + QLatin1Char('.') + field);
        if (auto* l = qobject_cast<bkFieldCaptionLabel*>(w)) {
            const QString source = l->property("controlsource").toString();
            if (const int dot = int(source.indexOf(QLatin1Char('.'))); dot > 0)
                l->setProperty("controlsource", m_alias + source.mid(dot));
        }
    }
}

void bkwPanel::showFields(QWidget* holder)
{
    // Each descendant can be passed, because showField leaves those without a source alone.
    for (QWidget* w : holder->findChildren<QWidget*>()) bk::editors::showField(w);
}

void bkwPanel::refreshMembersOf(QWidget* holder, const QObject* except)
{
    auto* c = qobject_cast<bkContainerControl*>(holder);
    // A holder that is no bkContainerControl never enables its members automatically. isHidden()
    // is asked below rather than isVisible(), so a holder does not count as hidden merely because
    // its window is not on screen.
    const bool autoEnable = c && c->property("lAutoEnableMembers").toBool();
    bk::ui::refreshMembers(holder->children(), except, autoEnable, holder->isEnabled(), !holder->isHidden());
}

void bkwPanel::refresh()
{
    guard("refresh", [this] {
        // Members refresh first, so the field values shown afterwards have the last word.
        refreshMembersOf(this);
        showFields(this);
    });
}
