#pragma once

// Stand-ins the catalogue tests hand to the table classes: a grid that
// records its columns and refreshes, and an error manager that lets every
// fault pass on as the operation's neutral answer, counting them.

#include "GridColumns.h"
#include "bkErrorMgr.h"
#include "bkException.h"

#include <QStringList>

namespace catalogtest {

class ColumnRecorder : public bk::GridTarget {
public:
    QStringList columns;
    int refreshes = 0;
    void setupColumn(int n, const QString& source, const QString& caption, int width, const QString& cls,
                     const QString&) override
    {
        columns << QStringLiteral("%1 %2 %3 %4 %5").arg(n).arg(source, caption).arg(width).arg(cls);
    }
    void setHeaderTag(int, const QString&) override {}
    void Refresh() override { ++refreshes; }
    int Width() const override { return 500; }
};

class PassingErrorMgr : public bkErrorMgr {
public:
    int faults = 0;
    QString handleError(bkException*) override
    {
        ++faults;
        return {};
    }
};

} // namespace catalogtest
