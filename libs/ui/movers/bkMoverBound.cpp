/*
 * Loads the two lists from the link rows and later writes the differences back. When the host
 * form's edit session changes, refresh has the owner fill Available, then walks the link cursor
 * and moves the linked keys to Selected; save compares Selected with the link rows and deletes or
 * adds where they differ. Both reach the links through boundCursor, which looks the adapter up
 * anew on each call.
 */
#include "bkMoverBound.h"

#include "ControlKit.h"
#include "QObjectAdapter.h"
#include "RecordInterface.h"

using namespace bk;

namespace {

// Keys compare as numbers when both are numbers, else as trimmed texts.
bool sameKey(const QVariant& a, const QVariant& b)
{
    const Value x = QObjectAdapter::toValue(a);
    const Value y = QObjectAdapter::toValue(b);
    // A null key matches nothing, not even another null.
    if (x.isNull() || y.isNull()) return false;
    if (x.isNumeric() && y.isNumeric()) return x.toDouble() == y.toDouble();
    return QString::fromStdString(x.toString()).trimmed() == QString::fromStdString(y.toString()).trimmed();
}

} // namespace

bkMoverBound::bkMoverBound(QWidget* parent) : bkMover(parent) { setName(QStringLiteral("bkMoverBound")); }

bkRecordInterface* bkMoverBound::boundCursor() const
{
    QObject* host = bk::ui::hostForm(this);
    if (!host || host == this || !QObjectAdapter::hasMethod(host, "getCursorAdapter")) return nullptr;
    const Value found = QObjectAdapter::invoke(host, "getCursorAdapter", {Value(m_cBoundAlias.toStdString())});
    return dynamic_cast<bkRecordInterface*>(QObjectAdapter::unwrap(found));
}

int bkMoverBound::getRow(const QVariant& key) const
{
    if (isPlaceholder(m_aSelections)) return 0;
    for (int i = 0; i < m_aSelections.size(); ++i)
        if (sameKey(column(m_aSelections[i], 2), key)) return i + 1;
    return 0;
}

bool bkMoverBound::selectedHas(const QVariant& key) const
{
    if (isPlaceholder(m_aSelected)) return false;
    for (const QVariant& row : m_aSelected)
        if (sameKey(column(row, 2), key)) return true;
    return false;
}

void bkMoverBound::selectByFK(const QVariant& key)
{
    guard("selectByFK", [&] {
        m_lGotFocus = true;
        if (const int row = getRow(key)) arrayMove(QStringLiteral("R"), row);
    });
}

void bkMoverBound::refresh()
{
    guard("refresh", [this] {
        const QObject* host = bk::ui::hostForm(this);
        const QString session = host && host != this ? host->property("cEditSession").toString() : QString();
        if (session != m_cEditSession) {
            // The session is stored before loading, so a refresh called from the hook does not
            // load a second time.
            m_cEditSession = session;
            refreshSelectionsArray();
            m_aSelected = placeholder(columnCount(m_aSelections));
            if (bkRecordInterface* links = boundCursor(); links && links->isOpen()) {
                // A link whose key has no Available row stays out of Selected, and a later save
                // deletes it, so refreshSelectionsArray must supply the key of every link to be
                // kept.
                for (links->goTop(); !links->eof(); links->skip(1))
                    selectByFK(QObjectAdapter::toVariant(links->getValue(m_cFK)));
            }
        }
        bkMover::refresh();
    });
}

bool bkMoverBound::save()
{
    return guardOr("save", false, [this] {
        if (!m_lGotFocus) return true;
        m_lGotFocus = false;
        bkRecordInterface* links = boundCursor();
        if (!links || !links->isOpen()) return false;
        // Rows no longer chosen go first, so a key chosen again is not doubled.
        links->goTop();
        while (!links->eof()) {
            if (!selectedHas(QObjectAdapter::toVariant(links->getValue(m_cFK)))) {
                preDeleteHook(links);
                if (!links->delete_()) return false;
            }
            links->skip(1);
        }
        // An emptied Selected list has had its links deleted above; the placeholder must not be
        // written as a link.
        if (isPlaceholder(m_aSelected)) return true;
        for (int i = 0; i < m_aSelected.size(); ++i) {
            const QVariant key = column(m_aSelected[i], 2);
            // With links 1 and 2 and Selected 2 and 3, the walk above has deleted 1, key 2 is
            // found here and skipped, and key 3 is added with row number 2 for preSaveHook.
            if (links->seek(QObjectAdapter::toValue(key), m_cFKTag)) continue;
            links->new_();
            links->replace(m_cFK, QObjectAdapter::toValue(key));
            preSaveHook(links, i + 1);
            if (!QObjectAdapter::invoke(links, "save", {}).toBool()) return false;
        }
        return true;
    });
}
