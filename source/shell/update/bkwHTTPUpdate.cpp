#include "bkwHTTPUpdate.h"

#include "QObjectAdapter.h"
#include "bkForm.h"
#include "bkObjectFactory.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

bkwHTTPUpdate::bkwHTTPUpdate(QObject* parent) : bkHTTP(parent) {}

bkwHTTPUpdate::~bkwHTTPUpdate() { releaseProgress(); }

void bkwHTTPUpdate::releaseProgress()
{
    if (auto* window = qobject_cast<bkForm*>(m_progress.data())) window->release();
    else if (m_progress) m_progress->deleteLater();
    m_progress.clear();
}

int bkwHTTPUpdate::workBufferFor(qint64 contentSize)
{
    qint64 size = 8192;
    while (size < contentSize / 100.0) size *= 2;
    return static_cast<int>(size);
}

QString bkwHTTPUpdate::receivedText(qint64 received, qint64 expected)
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    auto k = [&](qint64 bytes) { return en.toString(static_cast<qint64>(std::llround(bytes / 1024.0))) + QLatin1Char('K'); };
    return QStringLiteral("Received: ") + k(received) + QStringLiteral(" of ") + k(expected);
}

void bkwHTTPUpdate::OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view)
{
    using bk::QObjectAdapter;
    const auto overLimit = [this](qint64 size) {
        if (nMaxDownloadSize <= 0 || size <= nMaxDownloadSize) return false;
        m_tooLarge = true;
        lCancelDownload = true;
        return true;
    };
    if (reads == 0) {
        m_cancelled = false;
        m_tooLarge = false;
        const std::string length = getHttpHeader("Content-Length");
        nContentSize = length.empty() ? 0 : std::atoll(length.c_str());
        if (overLimit(nContentSize)) return;
        nWorkBufferSize = workBufferFor(nContentSize);
        if (lShowDialog) {
            releaseProgress();
            m_progress = bkObjectFactory::instance().make(QStringLiteral("progressTopLevel"));
            if (m_progress) {
                QObjectAdapter::writeProperty(m_progress, "lHeartBeat", false);
                QObjectAdapter::writeProperty(m_progress, "lCancellable", true);
                QObjectAdapter::writeProperty(m_progress, "Caption", cCaption);
                const qint64 steps = nContentSize == 0 ? 0 : (nContentSize + nWorkBufferSize - 1) / nWorkBufferSize;
                QMetaObject::invokeMethod(m_progress, "setTotal", Q_ARG(qint64, steps), Q_ARG(bool, false));
                QMetaObject::invokeMethod(m_progress, "show", Q_ARG(int, 2)); // modeless
            }
        }
        return;
    }
    if (reads == -1) {
        if (m_progress) QMetaObject::invokeMethod(m_progress, "hide");
        return;
    }
    if (overLimit(bytes)) return;
    QCoreApplication::processEvents();
    if (!m_progress) return;
    auto confirmed = [&] { return m_progress->property("lCancelled").toBool(); };
    if (confirmed()) lCancelDownload = true;
    QMetaObject::invokeMethod(m_progress, "setStatus", Q_ARG(QString, receivedText(bytes, nContentSize)));
    // The window asks its own cancel question on the step after a click.
    QMetaObject::invokeMethod(m_progress, "update", Q_ARG(QVariant, QVariant()));
    if (confirmed()) lCancelDownload = true;
    if (lCancelDownload) m_cancelled = true;
}
