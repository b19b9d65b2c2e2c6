#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

// The values of linked custom fields, each belonging to one name, read with
// the name's text beside it (never written back). Normally scoped to one
// name; lAllText holds every value of every name.
class bkwCFTextCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllText READ lAllText WRITE setLAllText)
    Q_PROPERTY(qint64 nFKCFName READ nFKCFName WRITE setNFKCFName)

public:
    explicit bkwCFTextCursorAdapter(QObject* parent = nullptr);

    bool lAllText() const { return m_lAllText; }
    void setLAllText(bool on);
    qint64 nFKCFName() const { return m_nFKCFName; }
    void setNFKCFName(qint64 key);

    // {trimmed text, pk} per row, ordered by the stored text. Meant for a
    // name scope; without one it lists what the cursor holds (every value
    // with lAllText, none otherwise). Nothing read gives the list as passed.
    Q_INVOKABLE QVariantList getArray(const QVariantList& array = {});
    // The pk of the scoped name's value equal to the text without regard to
    // case or trailing blanks, from the table: 0 none (or no name scope),
    // -1 several.
    Q_INVOKABLE qint64 getPKByText(const QString& text);
    // Moves every link of one value to another of the same name and deletes
    // the first. Values of two names are refused: the links would change
    // which custom field they carry.
    Q_INVOKABLE bool merge(qint64 fromPK, qint64 toPK);

protected:
    void addGridColumns() override;
    void addTags() override;
    void cascadeDeletes(int64_t key) override;
    void setupSelectCmd() override;

private:
    bool m_lAllText = false;
    qint64 m_nFKCFName = 0;
};
