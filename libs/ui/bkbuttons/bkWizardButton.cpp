#include "bkWizardButton.h"

#include "ControlKit.h"

bkWizardButton::bkWizardButton(const QString& caption, const char* operation, int fromRight, QWidget* parent)
    : bkHostCallButton(caption, operation, parent), m_fromRight(fromRight)
{
}

bool bkWizardButton::init(const QVariantList& values)
{
    if (QWidget* host = parentWidget()) move(host->width() - m_fromRight, host->height() - 52);
    return bkHostCallButton::init(values);
}

int bkWizardButton::activePage() const
{
    QObject* frame = bk::ui::findOnForm(this, QStringLiteral("pgfWizard"));
    return frame ? frame->property("ActivePage").toInt() : 0;
}

int bkWizardButton::pageCount() const
{
    QObject* frame = bk::ui::findOnForm(this, QStringLiteral("pgfWizard"));
    return frame ? frame->property("PageCount").toInt() : 0;
}

bool bkWizardBackButton::init(const QVariantList& values)
{
    hide();
    return bkWizardButton::init(values);
}

bool bkWizardFinishButton::init(const QVariantList& values)
{
    hide();
    return bkWizardButton::init(values);
}
