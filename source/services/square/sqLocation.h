#pragma once

#include "sqBizObj.h"

// The merchant's locations, with the tag "name" on the upper-case name.
class sqLocation : public sqBizObj {
    Q_OBJECT
public:
    explicit sqLocation(QObject* parent = nullptr);
    void addTags() override;
};

// Orders have an endpoint but no resource to read yet.
class sqOrder : public sqBizObj {
    Q_OBJECT
public:
    explicit sqOrder(QObject* parent = nullptr);
};
