#pragma once

// Drives a modal window from a test: the action runs once the window of that
// class is shown, from the event loop its modal show spins, so the test
// acts as the person in front of it would.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace bk::test {

// A click as the person makes it: through the button's clicked signal.
inline void press(QAbstractButton* button) { button->click(); }

template <typename T>
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(T*)> act) : m_act(std::move(act)) { qApp->installEventFilter(this); }
    ~WhenShown() override { qApp->removeEventFilter(this); }
    int times = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* w = dynamic_cast<T*>(watched); w && w->isWindow()) {
                ++times;
                QPointer<T> shown(w);
                QMetaObject::invokeMethod(
                    this, [this, shown] { if (shown) m_act(shown.data()); }, Qt::QueuedConnection);
            }
        return false;
    }

private:
    std::function<void(T*)> m_act;
};

} // namespace bk::test
