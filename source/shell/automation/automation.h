#pragma once

#include "bkLine.h"

#include <QVariant>
#include <QVariantList>

// The program's way in for other programs: start boots just enough of the
// program for scripts (factory, error manager, application object), execute
// runs one script text with up to three values inside this process and hands
// back its result. Faults never leave as exceptions: they end up in cStatus
// (and lSuccess for execute).
class automation : public bkLine {
    Q_OBJECT
    Q_PROPERTY(QString cStatus MEMBER m_cStatus)
    Q_PROPERTY(bool lStarted MEMBER m_lStarted)
    Q_PROPERTY(bool lSuccess MEMBER m_lSuccess)

public:
    explicit automation(QObject* parent = nullptr);
    ~automation() override;

    Q_INVOKABLE void start(const QString& globalPath = {});
    // The script, then up to three values (tvParm1..tvParm3); a list is
    // marked "@" in the parameter string and passed by reference: what the
    // script left in it is in arguments afterwards. "No script provided"
    // without a script.
    QVariant execute(QVariantList& arguments);
    // Milliseconds an execute may run before its script is stopped (a fault
    // in cStatus); 0, the default, sets no limit.
    void setTimeLimit(int ms) { m_timeLimitMs = ms; }
    Q_INVOKABLE QString howToCall() const;
    Q_INVOKABLE QString helloWorldText() const { return QStringLiteral("Hello world!"); }
    Q_INVOKABLE void helloWorldBox();

    QString cStatus() const { return m_cStatus; }
    bool lStarted() const { return m_lStarted; }
    bool lSuccess() const { return m_lSuccess; }

private:
    QString m_cStatus;
    bool m_lStarted = false;
    bool m_lSuccess = true;
    int m_timeLimitMs = 0;
};
