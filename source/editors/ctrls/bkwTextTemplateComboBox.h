#pragma once

#include "bkListControls.h"

// The description templates' names, from the text-template table open in
// the host's data session under bktexttemplate, in that table's current
// order and filter; typing selects the first name that begins with the
// text. Choosing a name makes that template the table's current row.
class bkwTextTemplateComboBox : public bkIncSearchCombobox {
    Q_OBJECT

public:
    explicit bkwTextTemplateComboBox(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;
    // The framework's refresh, then the names again.
    void refresh() override;
    Q_INVOKABLE void requery();

private:
    std::vector<long long> m_recnos;
    bool m_filling = false;
};
