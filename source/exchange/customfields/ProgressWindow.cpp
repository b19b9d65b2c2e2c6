/*
 * Wraps a progress window in a guarded pointer that turns null when the window is deleted, so each
 * forwarding call tests it first and a run can go on without a window.
 */
#include "ProgressWindow.h"

#include "DataSession.h"
#include "MemberKit.h"
#include "bkObjectFactory.h"
#include "bkProgress.h"

namespace bk::exchange {

ProgressWindow::ProgressWindow(DataSession& session, const QString& key, const QString& caption)
{
    bkObjectFactory& factory = bkObjectFactory::instance();
    // The session is set before make, so that the window is made in the caller's session.
    factory.setNDataSession(session.id());
    QObject* made = nullptr;
    // A program without the window's class runs without a window.
    try {
        made = factory.make(key);
    } catch (const std::exception&) {
        made = nullptr;
    }
    m_window = qobject_cast<bkProgress*>(made);
    // An object of another class is of no use here and is released, since nothing else would hold
    // it.
    if (made && !m_window) MemberKit::release(made);
    if (!m_window) return;
    m_window->setCaption(caption);
    // Without blocking: the run goes on beside it.
    m_window->show(2);
}

ProgressWindow::~ProgressWindow()
{
    // A window deleted during the run is not released a second time.
    if (m_window) MemberKit::release(m_window.data());
}

void ProgressWindow::setCaption(const QString& caption)
{
    if (m_window) m_window->setCaption(caption);
}

void ProgressWindow::setStatus(const QString& status)
{
    if (m_window) m_window->setStatus(status);
}

void ProgressWindow::reset()
{
    if (m_window) m_window->reset();
}

void ProgressWindow::setTotal(qint64 total)
{
    if (m_window) m_window->setTotal(total);
}

void ProgressWindow::update()
{
    if (m_window) m_window->update();
}

} // namespace bk::exchange
