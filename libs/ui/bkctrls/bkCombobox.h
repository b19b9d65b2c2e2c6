/*
 * Joins Qt's combo box to the member kit, with the current text as its value; writing a text that
 * no entry has leaves the choice as it was.
 */
#pragma once

#include "MemberKit.h"

#include <QComboBox>

// The combo box as a drop-down list: the user picks, never types.
class bkCombobox : public QComboBox, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString value READ currentText WRITE setCurrentText)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkCombobox(QWidget* parent = nullptr);
    ~bkCombobox() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    // Needs an object made with new.
    void release() { delete this; }
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh();

protected:
    int m_nSpecialEffect = 0;
};
