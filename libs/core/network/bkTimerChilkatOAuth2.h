#pragma once

#include <QTimer>

// Watches an OAuth2 sign-in that runs in the browser dialog and closes the
// dialog when the flow has finished or the wait limit has passed. The caller
// releases the timer once the dialog has closed and reads the flow state
// itself (below 3: no answer came from the browser).
class bkTimerChilkatOAuth2 : public QTimer {
    Q_OBJECT
    Q_PROPERTY(int nWaitLimit MEMBER nWaitLimit)
    Q_PROPERTY(int nWaited MEMBER nWaited)
public:
    // What the timer reads of the OAuth2 object.
    class Flow {
    public:
        virtual ~Flow() = default;
        // 3 or higher: finished, successfully or not.
        virtual int flowState() const = 0;
    };
    // What the timer does to the browser dialog.
    class Viewer {
    public:
        virtual ~Viewer() = default;
        // Marks the dialog cancelled and closes it, ending the modal wait.
        virtual void cancel() = 0;
    };

    explicit bkTimerChilkatOAuth2(QObject* parent = nullptr);

    int nWaitLimit = 300000; // ms
    int nWaited = 0;         // ms
    // Not owned; both outlive the timer.
    Flow* oOAuth2 = nullptr;
    Viewer* oHTMLViewer = nullptr;

public slots:
    // One tick; the timer calls it every interval() ms while active.
    void tick();
};
