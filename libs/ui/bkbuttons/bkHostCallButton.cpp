#include "bkHostCallButton.h"

#include "ControlKit.h"

bkHostCallButton::bkHostCallButton(const QString& caption, const char* operation, QWidget* parent)
    : bkCommandButton(parent), m_operation(operation)
{
    setText(caption);
}

void bkHostCallButton::onClick() { bk::ui::callHost(this, m_operation); }

bool bkHostCallButton::hostFlag(const char* property) const
{
    QObject* host = bk::ui::hostForm(this);
    return host && host->property(property).toBool();
}

bool bkAddButton::init(const QVariantList& values)
{
    setVisible(hostFlag("lCanAdd"));
    return bkHostCallButton::init(values);
}

bool bkDeleteButton::init(const QVariantList& values)
{
    setVisible(hostFlag("lCanDelete"));
    return bkHostCallButton::init(values);
}
