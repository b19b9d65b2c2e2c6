#pragma once

#include "GridColumns.h"

#include <QStringList>

namespace datatest {

// A grid that writes down how it was set up, one line per call.
class RecordingGrid : public bk::GridTarget {
public:
    void setupColumn(int n, const QString& source, const QString& caption, int width, const QString& cls,
                     const QString& lib) override
    {
        calls << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(n).arg(source, caption).arg(width).arg(cls, lib);
    }
    void setHeaderTag(int n, const QString& tag) override { calls << QStringLiteral("tag %1 %2").arg(n).arg(tag); }
    QStringList calls;
};

// A tree view that writes down its nodes: key|parent|text|sorted.
class RecordingTree : public bk::TreeTarget {
public:
    void addNode(const QString& key, const QString& parentKey, const QString& text, bool sorted) override
    {
        calls << QStringLiteral("%1|%2|%3|%4").arg(key, parentKey, text, sorted ? QStringLiteral("sorted") : QString());
    }
    QStringList calls;
};

} // namespace datatest
