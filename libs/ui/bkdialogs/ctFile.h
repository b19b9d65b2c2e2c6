#pragma once

#include "bkForm.h"

#include <QStringList>

class QFileDialog;

// The multi-select file dialog control: multiple selection, the read-only
// box hidden, a filter of description and pattern pairs separated by "|",
// a title; its open operation answers whether files were chosen and gives
// each chosen file's full path by its position counted from 1.
class bkFileListDialog : public QObject {
    Q_OBJECT
public:
    explicit bkFileListDialog(QObject* parent = nullptr) : QObject(parent) {}
    bool multiSelect = false;
    bool hideReadOnly = false;
    QString filter;
    QString dialogTitle;
    bool showOpen();
    int fileCount() const { return int(m_files.size()); }
    QString fileName(int position) const { return m_files.value(position - 1); }

private:
    QStringList m_files;
};

// The hidden form behind getfilemulti: it holds the control oFile.
class ctFile : public bkForm {
    Q_OBJECT
public:
    explicit ctFile(QWidget* parent = nullptr);
    // values: the filter ("description:pattern;description:pattern"), the title.
    bool init(const QVariantList& values = {}) override;
    // The chosen files' full paths joined by ","; empty when none was chosen.
    QString getfile();
    bkFileListDialog* oFile = nullptr;
};

namespace bk::ui {
QString getfilemulti(const QString& filter, const QString& title = {});
} // namespace bk::ui
