#pragma once

#include "bkwCursorAdapter.h"

#include <QVariant>

// The brands. Products and families carry a brand's name in their own oem
// text beside the key; a rename writes the new name into them at once,
// without stamps (a rename alone sends nothing to the web), and a brand that
// gets a new web key saves every product and family of it so their next
// push links them to it.
class bkwOEMCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT

public:
    explicit bkwOEMCursorAdapter(QObject* parent = nullptr);

    // The name without trailing blanks; "" for a key the cursor lacks.
    Q_INVOKABLE QString getName(qint64 key);
    // Read from the product table: the number (count) or the summed
    // quantity of the brand's active products. Null, with cErrorText, when
    // the table cannot be read: the push deletes brands whose answer is 0.
    bk::Value getActiveProductQuantity(qint64 key, bool count = false);
    Q_INVOKABLE QVariant activeProductQuantity(qint64 key, bool count = false);

    void updateWebKey(QObject* web, bool qtyOnly = false) override;

protected:
    void addTags() override;
    void addGridColumns() override;
    void addExportExcludeFields() override;
    void preSaveHook() override;
    void cascadeSave(int64_t key) override;
    void recordPointerChanged() override;

private:
    // Writes the brand's name into oem of its products and families; with
    // save each of them is saved through its own table class.
    void cascadeName(qint64 key, bool save);
};
