#pragma once

#include "bkLine.h"

#include <QPointer>

// Stands in a JSON profile's oOptionsMgr, so that callers written for the
// XML profiles' options manager load and save a JSON profile unchanged: each
// call goes to the profile's own load and save with the same scope.
class dummyOptionsMgr : public bkLine {
    Q_OBJECT
    // Read-only: the profile owns this object, never the other way round.
    Q_PROPERTY(QObject* oParent READ oParent)

public:
    explicit dummyOptionsMgr(QObject* profile = nullptr);

    QObject* oParent() const { return m_parent.data(); }

    // An empty scope means both, as in the store itself.
    Q_INVOKABLE bool load(const QString& tcScope = {});
    Q_INVOKABLE bool save(const QString& tcScope = {});

private:
    bool handOn(const char* method, const QString& scope);

    QPointer<QObject> m_parent;
};
