#pragma once

// What the landing-page delete dialog answers in the landing page form's
// tests: the dialog comes later, and its results are all the form reads.

#include <QObject>
#include <QString>

namespace landingtest {

struct DeleteAnswer {
    bool cancelled = false;
    bool redirect = false;
    QString type = QStringLiteral("manual");
    QString ref;
    int shown = 0;
};

inline DeleteAnswer& deleteAnswer()
{
    static DeleteAnswer a;
    return a;
}

class StandInLandingPageDelete : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lCancelled READ lCancelled)
    Q_PROPERTY(bool lCreateRedirect READ lCreateRedirect)
    Q_PROPERTY(QString c301Type READ c301Type)
    Q_PROPERTY(QString c301Ref READ c301Ref)

public:
    Q_INVOKABLE void show(int) { ++deleteAnswer().shown; }
    bool lCancelled() const { return deleteAnswer().cancelled; }
    bool lCreateRedirect() const { return deleteAnswer().redirect; }
    QString c301Type() const { return deleteAnswer().type; }
    QString c301Ref() const { return deleteAnswer().ref; }
};

} // namespace landingtest
