/*
 * Makes a table object that gathers one row of field values and, on save, appends a copy to the
 * caller's list, which must outlive the object.
 */
#include "StandInTables.h"

namespace shelltest {

namespace {

class StandInTable : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool lAppendOnly MEMBER lAppendOnly)
public:
    explicit StandInTable(QList<QVariantMap>* saved) : m_saved(saved) {}
    Q_INVOKABLE void appendBlank() { m_row.clear(); }
    Q_INVOKABLE void replace(const QString& field, const QVariant& value) { m_row.insert(field, value); }
    // The row stays after saving; without appendBlank, a second save appends it again.
    Q_INVOKABLE bool save()
    {
        m_saved->push_back(m_row);
        return true;
    }
    Q_INVOKABLE bool init(const QVariantList& = {}) { return true; }
    bool lAppendOnly = false;

private:
    QList<QVariantMap>* m_saved;
    QVariantMap m_row;
};

} // namespace

QObject* makeStandInTable(QList<QVariantMap>* saved) { return new StandInTable(saved); }

} // namespace shelltest

#include "StandInTables.moc"
