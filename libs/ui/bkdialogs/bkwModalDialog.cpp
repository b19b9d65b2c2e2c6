#include "bkwModalDialog.h"

#include "AppServices.h"


bkwModalDialog::bkwModalDialog(QWidget* parent) : bkwModalDialog(Session::Shared, parent) {}

bkwModalDialog::bkwModalDialog(Session session, QWidget* parent) : bkModalDialog(session, parent)
{
    setName(QStringLiteral("bkwModalDialog"));
}

bool bkwModalDialog::init(const QVariantList& values)
{
    // The base gives every window the application's icon.
    return bkModalDialog::init(values);
}

void bkwModalDialog::cancel()
{
    setProperty("lCancelled", true);
    hide();
}

void bkwModalDialog::releaseObject()
{
    setHideOnClose(false);
    release();
}
