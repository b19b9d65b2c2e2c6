#pragma once

#include "bkwCursorAdapter.h"

namespace bk {
class GridTarget;
}
class bkwCategoryCursorAdapter;
class bkwSubcatLinkCursorAdapter;

// The subcategories of the two-level category model (table SUBCATEGORY, web
// key subcategoryID). A subcategory hangs under a top category (fkCategory)
// or under another subcategory (fkSubcategory), never both, and keeps the
// names of its ancestors from the top down as its parent path; its full
// name is that path, ":" and its own name.
//
// Chains of subcategories never loop: the walks up and the cascade down stop
// at a key they have met.
class bkwSubcategoryCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwSubcategoryCursorAdapter(QObject* parent = nullptr);

    static constexpr int kParentLength = 150;

    // Full name of the row with the key (0: the current row); "" when absent.
    Q_INVOKABLE QString getFullName(qint64 key = 0);
    // The same, querying first when no cursor is open.
    Q_INVOKABLE QString getName(qint64 key);
    // The path the row's parent field should hold (0: the current row): the
    // top category's name, then every ancestor subcategory's, by ":"; the
    // category's part is empty when it is missing.
    Q_INVOKABLE QString getParentName(qint64 key = 0);
    // Rows {full name, pk} of the stored table, by full name.
    Q_INVOKABLE QVariantList getListArray();

    // Puts one row in order (0: the current one): a row with both parents
    // loses fkCategory, a stale path is rewritten; each change is saved.
    Q_INVOKABLE void refreshParent(qint64 key = 0);
    // refreshParent for every row in stored order; order and position come back.
    Q_INVOKABLE void refreshParents();

    // The base record and its web key again as "id".
    bk::RecordPtr getRecord(bool blank = false, bool trim = false) override;

    // The members, made once: the top categories, and every subcategory link.
    bkwCategoryCursorAdapter* getCatCursor();
    bkwSubcatLinkCursorAdapter* getSubcatLinkCursor();

    // Two columns, "Parent" and "Name", each half the grid less 10 pixels.
    void setupSelectGrid(bk::GridTarget& grid) override;

    // Keys of the visible rows in the current order.
    std::vector<qint64> keysInOrder();

protected:
    void addTags() override;
    void cascadeDeletes(int64_t key) override;

private:
    struct Row {
        qint64 category = 0, parent = 0;
        QString name;
    };
    std::map<qint64, Row> rowsByKey();
    std::map<qint64, QString> categoryNames();
    static QString parentPath(qint64 key, const std::map<qint64, Row>& rows, const std::map<qint64, QString>& names);
    void refreshParentWith(qint64 key, const std::map<qint64, QString>& names);
};
