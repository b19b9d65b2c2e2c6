#pragma once

#include "Cursor.h"
#include "bkSession.h"

#include <QString>

#include <map>
#include <string>
#include <vector>

// Captions of data fields looked up by key in the shipped reference table
// "captions" (fieldname, caption, webApp), which the manager keeps open in
// a private data session for its whole life. Keys compare upper-cased and
// padded or cut to the width of fieldname; a lookup sees only the rows that
// pass the table's current filter and are not marked deleted.
class bkCaptionMgr : public bkSession {
    Q_OBJECT
public:
    explicit bkCaptionMgr(QObject* parent = nullptr);
    ~bkCaptionMgr() override;

    // Hides deleted rows in its session and opens the table.
    bool init(const QVariantList& values = {}) override;

    // The caption of the key without surrounding blanks; empty when no row
    // (or only a blank caption) is found.
    Q_INVOKABLE QString getCaption(const QString& fieldName);

protected:
    // Limits the rows a lookup sees; empty: every row.
    void setTableFilter(const QString& condition);
    bk::Cursor* table() const { return m_table.get(); }

private:
    std::string keyOf(const QString& fieldName) const;

    bk::CursorPtr m_table;
    int m_keyWidth = 0;
    // The tag on the upper-cased fieldname: rows by key, in record order.
    std::map<std::string, std::vector<bk::RecNo>> m_tag;
};
