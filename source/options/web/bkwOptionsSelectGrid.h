#pragma once

#include "Cursor.h"
#include "bkGrid.h"

#include <QString>

#include <vector>

// A grid of check boxes over the toggles cursor curOptions: a row a
// setting, its value kept in the cursor until save() writes every row back
// into the setting it names. A concrete grid names its toggles.
class bkwOptionsSelectGrid : public bkGrid {
    Q_OBJECT
public:
    explicit bkwOptionsSelectGrid(QWidget* parent = nullptr);

    // The grid base's set-up, then the rows.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE virtual void getGridData();
    Q_INVOKABLE virtual bool save();

    bk::CursorPtr options() const { return m_options; }
    static QString alias() { return QStringLiteral("curOptions"); }

protected:
    struct Toggle {
        QString variable; // "oWebApp." or "oApp." and the property
        QString caption;
    };
    // curOptions made afresh with a row a toggle and the grid bound to it.
    void fill(const std::vector<Toggle>& toggles);
    // Every row, ticked or not, into its setting, from the first to the last.
    void writeBack();

private:
    bk::CursorPtr m_options;
};
