#pragma once

#include <QString>

#include <functional>
#include <optional>

class QTextDocument;

namespace bk::shell {

// A one-line input box over the main window: the typed text, or nothing on
// Cancel. Tests answer in its place.
using InputBox = std::function<std::optional<QString>(const QString& prompt, const QString& title,
                                                      const QString& offered)>;
std::optional<QString> inputBox(const QString& prompt, const QString& title, const QString& offered);
void setInputBox(InputBox box);

// The print preview of a report; the user prints it from there. Tests print
// the document themselves.
using ReportPreview = std::function<void(QTextDocument& report, const QString& title)>;
void previewReport(QTextDocument& report, const QString& title);
void setReportPreview(ReportPreview preview);

} // namespace bk::shell
