#pragma once

#include <QWidget>

namespace bk::ui {

// Drawing of a window held for a block of work; a hold placed by the
// caller stays in place.
class DrawingHold {
public:
    explicit DrawingHold(QWidget* w) : m_w(w), m_was(w->updatesEnabled())
    {
        if (m_was) m_w->setUpdatesEnabled(false);
    }
    ~DrawingHold() { resume(); }
    DrawingHold(const DrawingHold&) = delete;
    DrawingHold& operator=(const DrawingHold&) = delete;
    void resume()
    {
        if (m_was) m_w->setUpdatesEnabled(true);
        m_was = false;
    }

private:
    QWidget* m_w;
    bool m_was;
};

} // namespace bk::ui
