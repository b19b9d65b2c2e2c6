#include "tmrAppTimer.h"

#include "bkApplication.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

tmrAppTimer::tmrAppTimer(bkApplication* app) : bkTimer(app), m_app(app)
{
    m_name = QStringLiteral("tmrAppTimer");
    setInterval(60000);
}

namespace {
int leadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) ++i;
    qsizetype j = i;
    while (j < text.size() && text[j].isDigit()) ++j;
    return j > i ? text.mid(i, j - i).left(9).toInt() : 0;
}
} // namespace

int tmrAppTimer::getCustomInterval(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf8(bytes);
    if (!text.startsWith(QLatin1Char('{'))) return leadingNumber(text);
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(bytes.toStdString(), nullptr, false);
    if (!doc.is_object() || !doc.contains("interval")) return 0;
    const auto& v = doc["interval"];
    if (v.is_number()) return int(v.get<double>());
    if (v.is_string()) {
        const QString s = QString::fromStdString(v.get<std::string>()).trimmed();
        bool ok = false;
        const int n = s.toInt(&ok);
        return ok ? n : 0;
    }
    return 0;
}

void tmrAppTimer::onTick()
{
    setEnabled(false);
    if (!m_app) return;
    if (!QFileInfo::exists(m_app->cShutdownFile()) || QFileInfo::exists(m_app->cNoShutdownFile())) {
        setEnabled(true);
        return;
    }
    const int custom = getCustomInterval(m_app->cShutdownFile());
    if (custom > 0 && !m_lShuttingDown) m_app->setShutdownWarnInterval(custom);
    if (m_app->nShutdownWarnInterval() > 0) {
        m_app->shutdownWarning();
        setInterval(m_app->nShutdownWarnInterval());
        m_app->setShutdownWarnInterval(0);
        m_lShuttingDown = true;
        setEnabled(true);
        return;
    }
    m_app->exit();
}
