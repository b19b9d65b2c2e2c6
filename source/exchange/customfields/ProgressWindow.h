#pragma once

#include <QPointer>
#include <QString>

#include <memory>

class bkProgress;
namespace bk {
class DataSession;
}

namespace bk::exchange {

// The progress window of one run, made by factory key in the caller's data
// session and closed when the run ends. A key that gives no window (a
// program without one) leaves every call without effect, so the run goes on.
class ProgressWindow {
public:
    ProgressWindow(DataSession& session, const QString& key, const QString& caption);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    void setCaption(const QString& caption);
    void setStatus(const QString& status);
    void reset();
    void setTotal(qint64 total);
    void update();

private:
    QPointer<bkProgress> m_window;
};

} // namespace bk::exchange
