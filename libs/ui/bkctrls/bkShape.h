#pragma once

#include "MemberKit.h"

#include <QFrame>

// A plain shape: a frame with the error routing only.
class bkShape : public QFrame, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)

public:
    explicit bkShape(QWidget* parent = nullptr) : QFrame(parent), MemberKit(this, QStringLiteral("bkShape")) {}
    ~bkShape() override { releaseChildren(); }

    virtual bool init(const QVariantList& = {}) { return true; }
    void release() { delete this; }
    void releaseObject() override { release(); }
};
