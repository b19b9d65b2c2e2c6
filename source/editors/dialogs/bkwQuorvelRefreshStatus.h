#pragma once

#include "bkwModalDialog.h"

#include <QVariantList>

#include <functional>

class QTimer;
class bkCombobox;
class bkLabelControl;

// "Quorvel Refresh Status": a small modeless window in the top right corner
// of the main window that shows the state of the service's main import job
// and asks again on its timer, every 30 seconds unless the user chooses
// another interval. Each request is made by a new user-job object.
class bkwQuorvelRefreshStatus : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList aInterval MEMBER m_aInterval)

public:
    explicit bkwQuorvelRefreshStatus(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;
    // OK and Cancel both close the window.
    Q_INVOKABLE void ok() override;
    Q_INVOKABLE void cancel() override;

    // One status request; the window goes back to its corner first.
    Q_INVOKABLE void refreshStatus();
    // Top 0, left = main window width - (own width + 5).
    Q_INVOKABLE void setFormPosition();

    // The half second "Refreshing..." stays up, in milliseconds; events run
    // meanwhile. Tests put a pause of their own here.
    static std::function<void(int)>& pause();

    // Rows of (caption, milliseconds).
    QVariantList m_aInterval;
    QTimer* tmrRefresh;
    bkCombobox* cobInterval;
    bkLabelControl* lblInterval;
    bkLabelControl* lblSeconds;
    bkLabelControl* lblStatus;
    bkLabelControl* lblRefreshing;
};
