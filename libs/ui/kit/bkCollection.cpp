#include "bkCollection.h"

#include "bkRuntimeError.h"

using namespace bk;

bkCollection::bkCollection(QObject* parent) : QObject(parent), MemberKit(this, QStringLiteral("bkCollection")) {}

bkCollection::~bkCollection()
{
    if (!m_done) {
        m_done = true;
        removeMembers();
    }
    releaseChildren();
}

void bkCollection::release()
{
    if (m_done) return;
    m_done = true;
    cleanup();
    setDestroying();
    releaseMembers();
    autoReleaseMembers();
    delete this;
}

int bkCollection::indexOf(const QString& key) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (!key.isEmpty() && m_items[i].first.compare(key, Qt::CaseInsensitive) == 0) return int(i) + 1;
    return 0;
}

int bkCollection::indexFor(const QVariant& keyOrIndex) const
{
    const int i = keyOrIndex.typeId() == QMetaType::QString ? indexOf(keyOrIndex.toString()) : keyOrIndex.toInt();
    if (i < 1 || i > count())
        throw bkRuntimeError(err::InvalidArgument, "Collection has no item " + keyOrIndex.toString().toStdString() + ".");
    return i;
}

void bkCollection::add(const QVariant& item, const QString& key)
{
    if (indexOf(key))
        throw bkRuntimeError(err::InvalidArgument, "Collection already holds the key " + key.toStdString() + ".");
    m_items.emplace_back(key, item);
}

void bkCollection::remove(const QVariant& keyOrIndex)
{
    m_items.erase(m_items.begin() + (indexFor(keyOrIndex) - 1));
}

QVariant bkCollection::getValue(const QVariant& keyOrIndex) const { return m_items[indexFor(keyOrIndex) - 1].second; }

void bkCollection::update(const QVariant& item, const QString& key)
{
    remove(key);
    add(item, key);
}

void bkCollection::removeMembers()
{
    while (!m_items.empty()) m_items.pop_back();
}
