#include "bkGetButton.h"

#include "ControlKit.h"

#include <QFileDialog>

bkGetButton::bkGetButton(QWidget* parent) : bkCommandButton(parent) { setText(QStringLiteral("...")); }

void bkGetButton::defaultTexts(const QString& prompt)
{
    if (m_cText.isEmpty()) m_cText = prompt;
    if (m_cCaption.isEmpty())
        if (auto* host = qobject_cast<QWidget*>(bk::ui::hostForm(this)); host && host != this)
            m_cCaption = host->windowTitle();
}

void bkGetButton::store(const QString& picked) { bk::ui::writeTarget(this, m_cTarget, picked); }

bool bkGetDirButton::init(const QVariantList& values)
{
    defaultTexts(QStringLiteral("Directory"));
    return bkGetButton::init(values);
}

void bkGetDirButton::getDirectory()
{
    guard("getDirectory", [this] { store(askDirectory()); });
}

QString bkGetDirButton::askDirectory()
{
    QFileDialog dialog(this, m_cCaption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, m_cText);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
}

bool bkGetFileButton::init(const QVariantList& values)
{
    defaultTexts(QStringLiteral("File"));
    return bkGetButton::init(values);
}

void bkGetFileButton::getFile()
{
    guard("getFile", [this] { store(askFile()); });
}

QString bkGetFileButton::nameFilter(const QString& extensions)
{
    if (extensions.isEmpty()) return {};
    const int colon = int(extensions.indexOf(QLatin1Char(':')));
    const QString description = colon < 0 ? QString() : extensions.left(colon);
    QStringList patterns;
    for (const QString& e : extensions.mid(colon + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        patterns << QStringLiteral("*.") + e.trimmed();
    const QString list = patterns.join(QLatin1Char(' '));
    return description.isEmpty() ? list : description + QStringLiteral(" (") + list + QLatin1Char(')');
}

QString bkGetFileButton::askFile() { return askFileIn({}); }

QString bkGetFileButton::askFileIn(const QString& folder)
{
    QFileDialog dialog(this, m_cCaption, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(nameFilter(m_cFileExtensions));
    dialog.setLabelText(QFileDialog::FileName, m_cText);
    dialog.setLabelText(QFileDialog::Accept, m_cButtonText);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
}
