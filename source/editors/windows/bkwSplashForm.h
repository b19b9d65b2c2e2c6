#pragma once

#include "bkForm.h"

#include <QDate>

#include <functional>

class QTimer;
class bkImageControl;
class bkLabelControl;

// The start-up window: the logo, the program's version, the legal notice and
// a status line on which the start-up reports its steps. It is made on
// every start, shown or not, so the status operations work either way; its
// timer releases it nTimeout seconds after the start-up hands over.
class bkwSplashForm : public bkForm {
    Q_OBJECT
    Q_PROPERTY(QString cAppName MEMBER m_cAppName)
    Q_PROPERTY(int nTimeout MEMBER m_nTimeout)
    // The start-up writes its steps here.
    Q_PROPERTY(QString cStatus READ cStatus WRITE postStatus)
    // What the start-up moves and starts by name, without the editors' code.
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop WRITE setAlwaysOnTop)
    Q_PROPERTY(int top READ top WRITE setTop)
    Q_PROPERTY(QObject* oTimer READ timer)

public:
    explicit bkwSplashForm(QWidget* parent = nullptr);

    bool init(const QVariantList& values = {}) override;

    // The text on the status line, painted at once.
    Q_INVOKABLE void postStatus(const QString& text);
    // Without the box: the status line in red and a wait of the seconds
    // given. With it: an error box titled with cAppName that closes itself
    // after the seconds given, the window off the top while it stands.
    Q_INVOKABLE void postError(const QString& text, bool messageBox = false, int timeoutSeconds = 0);
    // The program's file version without its last part, the part before
    // that padded to four digits (3.5.276.0 gives 3.5.0276).
    Q_INVOKABLE QString getVersion() const;

    // The cut for a four-part file version; four zeros for one that is not.
    static QString shortVersion(const QString& fileVersion);
    // The version compiled into the program; tests put another here.
    static QString& fileVersion();
    // The wait of postError in seconds, events running; tests put their own.
    static std::function<void(int)>& pause();
    // The date the notice's year comes from.
    static std::function<QDate()>& today();

    QString cStatus() const;
    bool alwaysOnTop() const;
    void setAlwaysOnTop(bool on);
    int top() const { return y(); }
    void setTop(int top) { move(x(), top); }
    QObject* timer() const;

    QTimer* oTimer;
    bkImageControl* imgLogo;
    bkLabelControl* lblVersion;
    bkLabelControl* lblNotice;
    bkLabelControl* lblStatus;

private:
    QString m_cAppName = QStringLiteral("Wexmora");
    int m_nTimeout = 1;
};
