#pragma once

#include "Record.h"
#include "bkwMaint.h"

class bkwTextTemplateCursorAdapter;

// The text-template step's job: switches description templates on and off
// by their automatic start and expiry dates. A template is saved only when
// its own dates changed it, as each save sends every product and family
// that uses it to the web store again.
class bkwMaintTextTemplate : public bkwMaint {
    Q_OBJECT

public:
    explicit bkwMaintTextTemplate(QObject* parent = nullptr);
    // Every template.
    bool init(const QVariantList& values = {}) override;
    QDateTime doMaintenance(bool tlFromBatch = false) override;

    // Active from the start date through the day after the expiry date (an
    // empty expiry date leaves that end open); inactive while the start
    // date lies ahead. Asks for a save through lSaveTable.
    Q_INVOKABLE void startTemplate(const bk::RecordPtr& record);
    // Inactive once the expiry date has passed; no expiry date, no expiry.
    Q_INVOKABLE void expireTemplate(const bk::RecordPtr& record);

private:
    bkwTextTemplateCursorAdapter* m_templates = nullptr;
};
