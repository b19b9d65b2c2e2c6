#include "bkwModalDialog.h"

#include "AppServices.h"

#include <QDir>
#include <QIcon>

bkwModalDialog::bkwModalDialog(QWidget* parent) : bkwModalDialog(Session::Shared, parent) {}

bkwModalDialog::bkwModalDialog(Session session, QWidget* parent) : bkModalDialog(session, parent)
{
    setName(QStringLiteral("bkwModalDialog"));
}

QString bkwModalDialog::applicationIconFile()
{
    const QString appName = bk::AppServices::current().cAppName();
    const QDir graphics(QDir::current().filePath(QStringLiteral("graphics")));
    // The icon ships under the lower-case name while the application's name
    // is capitalised; a case-sensitive file system must still find it.
    const QString wanted = appName + QStringLiteral(".ico");
    for (const QString& f : graphics.entryList(QDir::Files))
        if (f.compare(wanted, Qt::CaseInsensitive) == 0) return graphics.filePath(f);
    return {};
}

bool bkwModalDialog::init(const QVariantList& values)
{
    if (!bkModalDialog::init(values)) return false;
    const QString icon = applicationIconFile();
    if (!icon.isEmpty()) setWindowIcon(QIcon(icon));
    return true;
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
