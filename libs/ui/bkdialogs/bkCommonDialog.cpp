#include "bkCommonDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {
// Qt writes several patterns of one filter separated by blanks.
QString qtFilter(const QPair<QString, QString>& f)
{
    QString patterns = f.second;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // A description that names its patterns already ("CSV files (*.csv)") stands alone.
    if (f.first.endsWith(QStringLiteral("(") + patterns + QLatin1Char(')'))) return f.first;
    return f.first + QStringLiteral(" (") + patterns + QLatin1Char(')');
}
} // namespace

bkCommonDialog::bkCommonDialog(QObject* parent) : bkCustom(parent) { setName(QStringLiteral("bkCommonDialog")); }

void bkCommonDialog::addFilter(const QString& description, const QString& pattern)
{
    m_aFilterList.append({description, pattern});
    m_nFilterIndex = 2;
}

int bkCommonDialog::setFlags(int flags) const
{
    if (m_lNewExplorer) flags += kExplorer;
    if (m_lHideReadOnly) flags += kHideReadOnly;
    if (m_lFileMustExist) flags += kFileMustExist;
    if (m_lNoNetworkButton) flags += kNoNetworkButton;
    if (m_lNoChangeDir) flags += kNoChangeDir;
    if (m_lNoValidate) flags += kNoValidate;
    if (m_lAllowMultiSelect && !m_lSaveDialog) flags += kAllowMultiSelect;
    return flags;
}

bkCommonDialog::Request bkCommonDialog::buildRequest() const
{
    Request r;
    r.title = m_cTitleBarText;
    r.saveDialog = m_lSaveDialog;
    r.filters = m_aFilterList;
    r.filterIndex = m_nFilterIndex;
    r.fileName = m_cFileName.left(std::min<qsizetype>(1023, std::max(0, m_nMaxFileName - 1)));
    r.initialDirectory = m_cInitialDirectory.left(259);
    r.defaultExtension = m_cDefaultExtension;
    r.flags = setFlags();
    r.exFlags = m_lNoPlacesBar ? kNoPlacesBar : 0;
    r.maxFileName = m_nMaxFileName;
    r.maxFileTitle = m_nMaxFileTitle;
    r.maxCustomFilter = m_nMaxCustomFilter;
    return r;
}

void bkCommonDialog::clearResults()
{
    m_cFilePath.clear();
    m_aFileNames.clear();
    m_nFileCount = 0;
    m_cFileTitle.clear();
    m_cCustomFilter.clear();
}

bool bkCommonDialog::showDialog()
{
    return guardOr("showDialog", false, [&] {
        const QString before = QDir::currentPath();
        const Request r = buildRequest();
        clearResults();
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        dialog.setWindowTitle(r.title);
        dialog.setAcceptMode(r.saveDialog ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (r.saveDialog)
            dialog.setFileMode(QFileDialog::AnyFile);
        else if (r.flags & kAllowMultiSelect)
            dialog.setFileMode(QFileDialog::ExistingFiles);
        else
            dialog.setFileMode((r.flags & kFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // Without validation an existing file is taken without the question.
        if (r.flags & kNoValidate) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (r.exFlags & kNoPlacesBar) dialog.setSidebarUrls({});
        QStringList filters;
        for (const auto& f : r.filters) filters << qtFilter(f);
        dialog.setNameFilters(filters);
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) dialog.selectNameFilter(filters[r.filterIndex - 1]);
        if (!r.initialDirectory.isEmpty()) dialog.setDirectory(r.initialDirectory);
        if (!r.defaultExtension.isEmpty()) dialog.setDefaultSuffix(r.defaultExtension);
        if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        bool chosen = false;
        if (accepted)
            chosen = getReturnValues(dialog.selectedFiles(), int(filters.indexOf(dialog.selectedNameFilter())) + 1);
        if (!chosen) m_cFileName.clear();
        // The dialog may have moved the process's folder.
        QDir::setCurrent(before);
        return chosen;
    });
}

bool bkCommonDialog::getReturnValues(const QStringList& chosen, int filterIndex)
{
    clearResults();
    if (chosen.isEmpty()) return false;
    const QString folder = QFileInfo(chosen.first()).absolutePath();
    QStringList names;
    for (const QString& f : chosen) names << QFileInfo(f).fileName();
    // What the file buffer would hold: one path, or the folder and every name,
    // each closed by a NUL, and one more NUL.
    qsizetype needed = 0;
    if (names.size() == 1) {
        needed = chosen.first().size() + 1;
    } else {
        needed = folder.size() + 2;
        for (const QString& n : names) needed += n.size() + 1;
    }
    if (needed > m_nMaxFileName) return false;
    m_cFilePath = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    m_aFileNames = names;
    m_nFileCount = int(names.size());
    m_cFileName = names.size() == 1 ? names.first() : QString();
    m_cFileTitle = names.size() == 1 ? names.first() : QString();
    if (filterIndex >= 1) m_nFilterIndex = filterIndex;
    return true;
}

namespace bk::ui {

QVector<QPair<QString, QString>> getfile2Filters(const QString& extensions)
{
    QVector<QPair<QString, QString>> out;
    for (const QString& piece : extensions.split(QLatin1Char(','))) {
        const int bar = int(piece.indexOf(QLatin1Char('|')));
        if (bar >= 0)
            out.append({piece.left(bar), piece.mid(bar + 1)});
        else
            out.append({piece.toUpper() + QStringLiteral(" files (*.") + piece.toLower() + QLatin1Char(')'),
                        QStringLiteral("*.") + piece});
    }
    return out;
}

QString getfile2(const QString& extensions, const QString& title, bool saveDialog)
{
    bkCommonDialog dialog;
    dialog.setProperty("cTitleBarText", title.isEmpty() ? QStringLiteral("Get File") : title);
    dialog.setProperty("lSaveDialog", saveDialog);
    for (const auto& f : getfile2Filters(extensions)) dialog.addFilter(f.first, f.second);
    dialog.showDialog();
    return dialog.cFilePath() + dialog.cFileName();
}

} // namespace bk::ui
