#pragma once

#include "MemberKit.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// A keyed collection (the start times of running benchmarks): items in the
// order they were added, each under an optional key that compares without
// regard to case. Destruction empties it before the O-members go.
class bkCollection : public QObject, public bk::MemberKit {
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(bool lDestroying READ lDestroying)
    Q_PROPERTY(int count READ count)

public:
    explicit bkCollection(QObject* parent = nullptr);
    ~bkCollection() override;

    void release();
    void releaseObject() override { release(); }

    int count() const { return int(m_items.size()); }
    // A key that is already held is an error.
    void add(const QVariant& item, const QString& key = {});
    // 1-based index.
    void remove(const QVariant& keyOrIndex);
    // A text is a key and is turned into its index first; any other value
    // is the (1-based) index. An unknown key or index is an error.
    QVariant getValue(const QVariant& keyOrIndex) const;
    // 0 when the key is not held.
    int indexOf(const QString& key) const;
    // The item stored under the key is replaced and then stands last. The
    // key must be present.
    void update(const QVariant& item, const QString& key);
    // Every item, last first.
    void removeMembers();

protected:
    void cleanup() override { removeMembers(); }

private:
    int indexFor(const QVariant& keyOrIndex) const;

    std::vector<std::pair<QString, QVariant>> m_items;
    bool m_done = false;
};
