#pragma once

#include "ascendBizObj.h"

#include <string>

// The Ascend product reader: one product per export row, with the two
// option columns' names as the option labels.
class ascendProduct : public ascendBizObj {
    Q_OBJECT

public:
    explicit ascendProduct(QObject* parent = nullptr);
    ~ascendProduct() override;

    void addTags() override;
    void postQueryHook() override;

    // Puts the current row's option labels and texts in order: a single
    // option always stands first, under its own column's name.
    void cleanupAttributes(const QString& label1, const QString& label2);
    // Per-row hook after the options are in order; nothing here.
    virtual void updateSeasonalName() {}

private:
    // On the cursor's current row; false when the row has no option text.
    static bool cleanup(bk::Cursor& c, const std::string& label1, const std::string& label2);
};
