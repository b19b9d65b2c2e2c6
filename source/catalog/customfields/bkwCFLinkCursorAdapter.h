#pragma once

#include "ParentScope.h"
#include "bkwCursorAdapter.h"

// The values that products and families carry in linked mode: one row per
// value and parent, read with the name and text of the value so that it
// looks like a per-record custom-field row (name and text are never written
// back). A link whose value or name is gone is not read at all.
class bkwCFLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(bool lAllLinks READ lAllLinks WRITE setLAllLinks)
    Q_PROPERTY(bool lForceAddValues MEMBER m_lForceAddValues)

public:
    explicit bkwCFLinkCursorAdapter(QObject* parent = nullptr);

    // Every scope change closes the cursor; the next read queries again.
    QString cParent() const { return m_scope.kind(); }
    void setCParent(const QString& kind);
    qint64 nFKParent() const { return m_scope.key(); }
    void setNFKParent(qint64 key);
    bool lAllLinks() const { return m_scope.all(); }
    void setLAllLinks(bool on);
    bool lForceAddValues() const { return m_lForceAddValues; }
    void setLForceAddValues(bool on) { m_lForceAddValues = on; }

    // Attaches the value given by its texts to the scoped parent, creating
    // the name and value when forced; true when the link exists afterwards.
    Q_INVOKABLE bool addLinkByValue(const QString& name, const QString& text, bool forceAdd = false);

    // Only over every link.
    bool canDedupe() override { return m_scope.all(); }

protected:
    void addGridColumns() override;
    void addTags() override;
    void cascadeDeletes(int64_t key) override;
    void setupSelectCmd() override;

private:
    void appTrace(const QString& message);

    bk::catalog::ParentScope m_scope;
    bool m_lForceAddValues = false;
};
