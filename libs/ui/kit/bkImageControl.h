#pragma once

#include "MemberKit.h"

#include <QLabel>

// The image control: a picture file shown in a label; on refresh it is
// visible exactly while its picture is not empty.
class bkImageControl : public QLabel, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString picture READ picture WRITE setPicture)

public:
    explicit bkImageControl(QWidget* parent = nullptr);

    virtual bool init(const QVariantList& values = {}) { return true; }
    void release() { delete this; }
    void releaseObject() override { release(); }

    QString picture() const { return m_picture; }
    // A file that cannot be read leaves the label empty; the name is kept.
    void setPicture(const QString& file);
    Q_INVOKABLE void refresh();

private:
    QString m_picture;
};
