#pragma once

#include "bkContainer.h"

// The label base as a non-visual object (the command-line loader): never
// shown; its members are always named "o" + key, and every object-valued
// property is released on destruction, not only the O-members.
class bkLabel : public bkContainer {
    Q_OBJECT
    Q_PROPERTY(QString caption MEMBER m_caption)

public:
    explicit bkLabel(QObject* parent = nullptr);

    QObject* getObjectRef(const QString& key) { return bkContainer::getObjectRef(key); }

protected:
    void beforeGetObjectRef(QString& key, QString& property) override { property.clear(); }
    bool releasesEveryObject() const override { return true; }

    QString m_caption;
};
