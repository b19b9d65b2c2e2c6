/*
 * Declares a list box that derived classes extend by overriding anyChange and refresh.
 */
#pragma once

#include "MemberKit.h"

#include <QListWidget>

// The list box: anyChange for every change of the chosen row.
class bkListBox : public QListWidget, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int listIndex READ currentRow WRITE setCurrentRow)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkListBox(QWidget* parent = nullptr);
    ~bkListBox() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    Q_INVOKABLE virtual void refresh();
    // Called after the current row has changed, so currentRow already gives the new one; it is -1
    // when no row is left.
    Q_INVOKABLE virtual void anyChange() {}

protected:
    int m_nSpecialEffect = 0;
};
