#pragma once

#include "MemberKit.h"

#include <QLineEdit>

// The text box: selects its whole text when it gets the focus; anyChange
// for every change of the value, by the user or by code.
class bkTextBox : public QLineEdit, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString value READ text WRITE setValue)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)
    Q_PROPERTY(QString passwordChar READ passwordChar WRITE setPasswordChar)

public:
    explicit bkTextBox(QWidget* parent = nullptr);
    ~bkTextBox() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    void setValue(const QString& v) { setText(v); }
    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE virtual void anyChange() {}
    int nSpecialEffect() const { return m_nSpecialEffect; }
    // The masking character; empty shows the text as typed.
    QString passwordChar() const { return m_passwordChar; }
    void setPasswordChar(const QString& c)
    {
        m_passwordChar = c;
        setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
    }
    // A masked box keeps its entry out of the dump as it keeps it off the screen.
    QString getObjectDump() const override;

protected:
    void focusInEvent(QFocusEvent* e) override;

    int m_nSpecialEffect = 0;
    QString m_passwordChar;
};
