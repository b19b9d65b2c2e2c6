#pragma once

#include "bkCustom.h"

// A property bag: properties are added at run time, only through
// newProperty; made with an object it takes every property of that object.
class bkRecord : public bkCustom {
    Q_OBJECT
public:
    explicit bkRecord(QObject* parent = nullptr) : bkCustom(parent) { m_name = QStringLiteral("bkRecord"); }
    bool init(const QVariantList& values = {}) override;

    // Existing properties take the object's value; missing ones are added.
    Q_INVOKABLE void populateProperties(QObject* source);
    Q_INVOKABLE void newProperty(const QString& name, const QVariant& value);
};
