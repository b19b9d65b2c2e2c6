#pragma once

#include "bkForm.h"

class bkOKCancelButtons;

// The base of every modal dialog: OK releases it, Cancel sets lCancelled
// first. A dialog that hands back values hides itself instead, so the
// caller can still read them once it resumes, and releases it afterwards.
class bkModalDialog : public bkForm {
    Q_OBJECT
    Q_PROPERTY(bool lCancelled MEMBER m_lCancelled)

public:
    explicit bkModalDialog(QWidget* parent = nullptr);
    // A dialog that works in a data session of its own.
    explicit bkModalDialog(Session session, QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void cancel() override;
    Q_INVOKABLE virtual void ok() { release(); }

    bool lCancelled() const { return m_lCancelled; }
    bkOKCancelButtons* ctrOKCancel;

protected:
    // Centred over the main window, or over the screen without one.
    void centre();

private:
    bool m_lCancelled = false;
};
