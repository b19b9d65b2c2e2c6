#pragma once

#include "bkwNameForm.h"

// The groups under which collections list their members. A group's name is
// published with the products and families that carry it, so renaming a
// group marks them for the next web push; a group still carried cannot go.
class bkwGroupForm : public bkwNameForm {
    Q_OBJECT
public:
    explicit bkwGroupForm(QWidget* parent = nullptr);

protected:
    // Refused, with "Group is in use.", while a product or a family has it.
    bool preDelete() override;
    // After an existing group was edited: every record that publishes group
    // names saved again unchanged, so its stamp sends it.
    void postSave() override;

private:
    void markForResync(qint64 group);
};
