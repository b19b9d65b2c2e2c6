#pragma once

#include "bkwCursorAdapter.h"

#include <QVariantList>

// Custom fields kept one name and text per row, attached to one product or
// family ("PRODUCT" or "FAMILY" and its key). Rows of one parent with the
// same name are further values of one field. The scope properties set the
// defaults of new rows and the next query's filter; they leave an open
// cursor alone, so callers query after setting them.
class bkwCustomFieldCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(QString cParent READ cParent WRITE setCParent)
    Q_PROPERTY(qint64 nFKParent READ nFKParent WRITE setNFKParent)
    Q_PROPERTY(bool lAllFields MEMBER m_lAllFields)

public:
    explicit bkwCustomFieldCursorAdapter(QObject* parent = nullptr);

    QString cParent() const { return m_cParent; }
    void setCParent(const QString& kind);
    qint64 nFKParent() const { return m_nFKParent; }
    void setNFKParent(qint64 key);
    bool lAllFields() const { return m_lAllFields; }
    void setLAllFields(bool on) { m_lAllFields = on; }

    Q_INVOKABLE bool addCustomField(const QString& name, const QString& text);
    Q_INVOKABLE bool addFacet(const QString& name, const QString& text) { return addCustomField(name, text); }
    // The text of the index-th row (from 1, in record order; empty index:
    // the first) whose name is the given one, or begins with it and a blank;
    // the cursor is left on it. "" and the pointer unchanged when none.
    Q_INVOKABLE QString getCFValue(const QString& name, const QVariant& index = {});
    // Distinct values of the whole table in ascending order; one element
    // holding false when there are none.
    void getNameArray(QVariantList& names);
    void getTextArray(QVariantList& texts, const QString& name);
    // Re-scopes this object to the record's own fields (a record with
    // fkFamily is a product) and looks for a name and a text beginning with
    // the facet and the value.
    bool isFaceted(const bk::RecordPtr& record, const QString& facet, const QString& value);

protected:
    void setupSelectCmd() override;
    void addTags() override;
    void addGridColumns() override;

private:
    void distinctInto(QVariantList& out, const std::string& sql, const std::vector<bk::Value>& params);

    QString m_cParent;
    qint64 m_nFKParent = 0;
    bool m_lAllFields = false;
};
