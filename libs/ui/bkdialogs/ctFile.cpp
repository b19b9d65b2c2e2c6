#include "ctFile.h"

#include <QDir>
#include <QFileDialog>

bool bkFileListDialog::showOpen()
{
    m_files.clear();
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setFileMode(multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setWindowTitle(dialogTitle);
    // "description|pattern|description|pattern"
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(' '));
        filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    const QString before = QDir::currentPath();
    const bool ok = dialog.exec() == QDialog::Accepted;
    QDir::setCurrent(before);
    if (ok) m_files = dialog.selectedFiles();
    return ok && !m_files.isEmpty();
}

ctFile::ctFile(QWidget* parent) : bkForm(Session::Shared, parent) { setName(QStringLiteral("ctFile")); }

bool ctFile::init(const QVariantList& values)
{
    oFile = new bkFileListDialog(this);
    oFile->setObjectName(QStringLiteral("oFile"));
    oFile->multiSelect = true;
    oFile->hideReadOnly = true;
    QString filter = values.value(0).toString();
    if (!filter.isEmpty()) {
        filter.replace(QLatin1Char(':'), QLatin1Char('|')).replace(QLatin1Char(';'), QLatin1Char('|'));
        oFile->filter = filter;
    }
    const QString title = values.value(1).toString();
    if (!title.isEmpty()) oFile->dialogTitle = title;
    return bkForm::init(values);
}

QString ctFile::getfile()
{
    if (!oFile || !oFile->showOpen()) return {};
    QStringList paths;
    for (int i = 1; i <= oFile->fileCount(); ++i) paths << oFile->fileName(i);
    return paths.join(QLatin1Char(','));
}

namespace bk::ui {

QString getfilemulti(const QString& filter, const QString& title)
{
    ctFile form;
    form.init({filter, title});
    return form.getfile();
}

} // namespace bk::ui
