#pragma once

#include "bkGrid.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

class bkColumn;

// The header of a grid column: a click sorts the grid by cTag, or by the
// tag named like the column's field when cTag is empty.
class bkHeader : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ objectName WRITE setObjectName)
    Q_PROPERTY(QString cTag MEMBER cTag)
    Q_PROPERTY(QString caption MEMBER caption)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(bool fontBold MEMBER fontBold)

public:
    explicit bkHeader(bkColumn* column, bkGrid* grid);

    Q_INVOKABLE void click();
    bkColumn* column() const;
    bkGrid* oGrid() const { return m_grid; }

    QString cTag;
    QString caption;
    // "Up.bmp", "Down.bmp" or empty; the header view draws it as its sort
    // indicator.
    QString picture;
    QColor foreColor = Qt::black;
    bool fontBold = false;

private:
    QPointer<bkGrid> m_grid;
};
