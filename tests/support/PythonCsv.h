#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>

#include <string>
#include <vector>

namespace testcsv {

// The rows of a CSV file as Python's csv module reads it, for files that
// other programs must read back cell for cell. Empty, with ok false, when
// the interpreter fails or the file is no valid UTF-8 without a byte order
// mark.
struct Read {
    bool ok = false;
    std::vector<std::vector<std::string>> rows;
};

inline Read readWithPython(const QString& path)
{
    static const char* script = R"(
import csv, json, sys
with open(sys.argv[1], 'rb') as f:
    raw = f.read()
if raw.startswith(b'\xef\xbb\xbf'):
    sys.exit(3)
text = raw.decode('utf-8')
rows = list(csv.reader(text.splitlines(keepends=True), strict=True))
sys.stdout.write(json.dumps(rows))
)";
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    Read out;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return out;
    const QJsonArray rows = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    for (const auto& row : rows) {
        std::vector<std::string> cells;
        for (const auto& cell : row.toArray()) cells.push_back(cell.toString().toStdString());
        out.rows.push_back(std::move(cells));
    }
    out.ok = true;
    return out;
}

} // namespace testcsv
