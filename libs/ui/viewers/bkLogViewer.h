#pragma once

#include "bkForm.h"

class bkOKCancelButtons;

// The base of the log viewers: a modeless window the user leaves with OK;
// no close box, no maximise or minimise button.
class bkLogViewer : public bkForm {
    Q_OBJECT
    Q_PROPERTY(bool lCancelled MEMBER m_lCancelled)

public:
    explicit bkLogViewer(Session session = Session::Shared, QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // Marks the viewer cancelled, then closes it as a form's cancel does.
    Q_INVOKABLE void cancel() override;
    bool lCancelled() const { return m_lCancelled; }

    bkOKCancelButtons* ctrOKCancel;

private:
    bool m_lCancelled = false;
};
