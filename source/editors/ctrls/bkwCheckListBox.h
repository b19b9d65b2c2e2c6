#pragma once

#include "bkListControls.h"

#include <QVariantList>
#include <QVector>

// A list of (text, key) rows with a tick picture each, standing for the
// link rows of the host's record: the ticks are rebuilt once per edit
// session of the host, so a page switch keeps them, and written as link
// rows only when the list had the focus.
class bkwCheckListBox : public bkCheckListBox {
    Q_OBJECT
    Q_PROPERTY(QVariantList aRowSource MEMBER m_aRowSource)
    Q_PROPERTY(QString cBoundAlias MEMBER m_boundAlias)
    Q_PROPERTY(QString cFK MEMBER m_fk)
    Q_PROPERTY(QString cFKTag MEMBER m_cFKTag)
    Q_PROPERTY(QString cListDelimiter MEMBER m_cListDelimiter)
    Q_PROPERTY(QString cEditSession MEMBER m_cEditSession)
    Q_PROPERTY(bool lGotFocus MEMBER m_lGotFocus)
    Q_PROPERTY(QVariantList aRowSelected READ rowSelected)
public:
    explicit bkwCheckListBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    void refresh() override;
    Q_INVOKABLE bool save();
    Q_INVOKABLE void toggleRow(int row);
    QVariantList rowSelected() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void show(int row);
    bool linked(const QVariant& key) const;

    QVariantList m_aRowSource;
    QString m_boundAlias, m_fk, m_cFKTag;
    QString m_cListDelimiter = QStringLiteral("|");
    QString m_cEditSession;
    bool m_lGotFocus = false;
    QVector<int> m_selected;
    int m_lastKey = 0;
};
