#include "MenuDialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

namespace bk::shell {

namespace {

InputBox& inputSlot()
{
    static InputBox box;
    return box;
}

ReportPreview& previewSlot()
{
    static ReportPreview preview;
    return preview;
}

QWidget* owner() { return QApplication::activeWindow(); }

} // namespace

std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered)
{
    if (inputSlot()) return inputSlot()(prompt, title, offered);
    bool ok = false;
    const QString text = QInputDialog::getText(owner(), title, prompt, QLineEdit::Normal, offered, &ok);
    if (!ok) return std::nullopt;
    return text;
}

void setInputBox(InputBox box) { inputSlot() = std::move(box); }

void previewReport(QTextDocument& report, const QString& title)
{
    if (previewSlot()) {
        previewSlot()(report, title);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, owner());
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { report.print(target); });
    dialog.exec();
}

void setReportPreview(ReportPreview preview) { previewSlot() = std::move(preview); }

} // namespace bk::shell
