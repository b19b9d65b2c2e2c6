#pragma once

#include "MemberKit.h"

#include <QPlainTextEdit>

// The edit box: anyChange for every change of the value; insertText
// replaces the selection (or goes in at the caret).
class bkEditBox : public QPlainTextEdit, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(QString value READ value WRITE setValue)
    Q_PROPERTY(int nSpecialEffect MEMBER m_nSpecialEffect)

public:
    explicit bkEditBox(QWidget* parent = nullptr);
    ~bkEditBox() override { releaseChildren(); }

    virtual bool init(const QVariantList& values = {});
    void release() { delete this; }
    void releaseObject() override { release(); }

    QString value() const { return toPlainText(); }
    void setValue(const QString& v) { setPlainText(v); }
    // The caret position (characters before the selection) and the length
    // of the selection.
    int selStart() const;
    int selLength() const;
    void select(int start, int length);

    Q_INVOKABLE void insertText(const QString& text);
    Q_INVOKABLE virtual void refresh();
    Q_INVOKABLE virtual void anyChange() {}

protected:
    int m_nSpecialEffect = 0;
};
