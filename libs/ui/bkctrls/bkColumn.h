#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class bkHeader;

// A column of bkGrid: its header is the first child, its cell control the
// second. It adds nothing of its own beyond what the grid stores in it.
class bkColumn : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ objectName WRITE setObjectName)
    Q_PROPERTY(QString controlSource MEMBER controlSource)
    Q_PROPERTY(int width MEMBER width)
    Q_PROPERTY(QString inputMask MEMBER inputMask)
    Q_PROPERTY(QString format MEMBER format)

public:
    using QObject::QObject;

    // The field of the control source: the part after the last dot.
    QString field() const { return controlSource.mid(controlSource.lastIndexOf(QLatin1Char('.')) + 1); }
    bkHeader* header() const;
    // The cell control, named "o" + field; null before one is made. It is
    // a widget of the grid, so the column only points at it.
    QObject* cell() const { return cellControl; }

    QString controlSource;
    int width = 0;
    QString inputMask;
    QString format;
    QString cellClass;
    QPointer<QObject> cellControl;
    // The cell is drawn in every row, not only in the current cell.
    bool cellInEveryRow = false;
};
