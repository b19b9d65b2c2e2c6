#pragma once

#include "bkTextBox.h"

// The one-line status strip across the top of a form: hidden until the
// first message; lQuiet suppresses every message.
class bkWaitMessage : public bkTextBox {
    Q_OBJECT
    Q_PROPERTY(bool lQuiet MEMBER m_lQuiet)
public:
    explicit bkWaitMessage(QWidget* parent = nullptr);
    // At the top left of its form, one pixel wider than the form.
    bool init(const QVariantList& values = {}) override;

    // With a time-out the caller waits that many seconds (a key or a click
    // ends the wait) and the bar is hidden again; clickable enables the bar
    // for its owner's click.
    Q_INVOKABLE void waitMessage(const QString& text, double timeoutSeconds = 0, bool clickable = false);
    Q_INVOKABLE void clear() { hide(); }

private:
    bool m_lQuiet = false;
};
