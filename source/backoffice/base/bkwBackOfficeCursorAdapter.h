#pragma once

#include "bkCursorAdapter.h"

#include <QDateTime>

// The base of every reader that presents a back office's lists to the
// back-office engine over one cursor (categories, subcategories, brands,
// customers, sales reps, products), each row keyed by the back-office key
// posPK. It marks the readers as back-office classes, apart from the
// catalogue's table classes: a reader carries no change stamps, no audit and
// no web keys, and it is read-only, so every write through it is refused
// (the push of new products to a back office is an object of its own).
//
// Keys are text: leading blanks are part of a key, trailing blanks are not,
// and an empty key matches nothing; seek compares whole keys by those rules,
// whatever the session's exact setting.
//
// The engine is in import mode when its product source's name contains
// "import", so no reader may be named so: such a reader refuses creation.
//
// Readers that do not stand on a cursor of their own derive from bkBizObj
// instead and answer the same operations (query, nFilterCount, reccount,
// goTop, eof, skip, getRecord, getValue, seek with the tag "posPK", alias,
// lRequestFailed, tQueryStart, name). The course reader of the ARS back
// office adds nItemID (the item whose scheduled sections fill poscourse) and
// takes a trim flag as second argument of getRecord (true: text values
// trimmed), as getRecord(blank, trim) of the cursor adapter does.
class bkwBackOfficeCursorAdapter : public bkCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lRequestFailed MEMBER m_lRequestFailed)
    Q_PROPERTY(QDateTime tQueryStart MEMBER m_tQueryStart)

public:
    explicit bkwBackOfficeCursorAdapter(QObject* parent = nullptr);
    ~bkwBackOfficeCursorAdapter() override;

    // Refuses a reader whose name contains "import" (any case).
    bool init(const QVariantList& values = {}) override;
    static bool isReaderName(const QString& name);

    // The row whose key equals the value by the key rules; an empty key
    // finds nothing and leaves the pointer past the last row.
    bool seek(const bk::Value& value, const QString& tag = {}) override;

    // Read-only: each answers its refusal (false or no record) and says so
    // in cErrorText.
    bool replace(const QString& field, const bk::Value& value) override;
    bk::RecordPtr setRecord(const bk::RecordPtr& record) override;
    bk::RecordPtr appendBlank() override;
    bk::RecordPtr new_() override;
    bk::RecordPtr insert(const bk::RecordPtr& record) override;
    bool delete_() override;

    bool lRequestFailed() const { return m_lRequestFailed; }
    QDateTime tQueryStart() const { return m_tQueryStart; }

protected:
    bool m_lRequestFailed = false;
    QDateTime m_tQueryStart;

private:
    void refuseWrite(const char* operation);
};
