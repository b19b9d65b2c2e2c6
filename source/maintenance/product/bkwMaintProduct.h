#pragma once

#include "Record.h"
#include "bkwMaint.h"

class bkwCatLinkCursorAdapter;
class bkwCFLinkCursorAdapter;
class bkwCustomFieldCursorAdapter;
class bkwCursorAdapter;
class bkwFamilyCursorAdapter;
class bkwFamilyProductCursorAdapter;
class bkwOEMCursorAdapter;
class bkwPhotoCursorAdapter;
class bkwProductCursorAdapter;

// The product step's job: every row of the product table, then every
// family, each through a fixed row of small upkeep steps. A step that
// changes the record or finds that the web store needs it again asks for a
// save; the record is written back only then, so an unchanged catalogue
// saves nothing and sends nothing on the next push.
class bkwMaintProduct : public bkwMaint {
    Q_OBJECT

public:
    explicit bkwMaintProduct(QObject* parent = nullptr);
    // The tables, in the job's data session.
    bool init(const QVariantList& values = {}) override;
    QDateTime doMaintenance(bool tlFromBatch = false) override;

private:
    // The record being examined: its parent name for the tables that hang
    // off it, and the family members when it is a family.
    struct Item {
        bk::RecordPtr record;
        bool family = false;
        QString parent;
        qint64 pk = 0;
    };
    void pass(bkwCursorAdapter* table, bool families);
    void save() { setSaveTable(true); }

    void deactivateEmptyCollection(const Item& it);
    void saveSaleChanges(const Item& it);
    void unFeatureOutOfStock(const Item& it);
    void deactivateFamily(const Item& it);
    void maintainGoogleAttributes(const Item& it);
    void maintainDropShipFacet(const Item& it);
    void refreshCategoryCount(const Item& it);
    void refreshDescriptionEmpty(const Item& it);
    void refreshOEM(const Item& it);
    void saveImageChanges(const Item& it);
    void saveCustomFieldChanges(const Item& it);
    void updateAvailabilityDescription(const Item& it);
    void updateOutOfStockPriority(const Item& it);
    void updatePreorders(const Item& it);
    void updateGoogleStock(const Item& it);

    bool plugin(const char* point, const Item& it);
    void verbose(const QString& text);
    // lastSave later than lastSync: the next push sends it anyway.
    static bool dueForWeb(const bk::RecordPtr& r);

    template <typename T>
    T* member(const char* property);

    bkwProductCursorAdapter* m_products = nullptr;
    bkwFamilyCursorAdapter* m_families = nullptr;
    bkwFamilyProductCursorAdapter* m_familyProducts = nullptr;
    bkwCustomFieldCursorAdapter* m_customFields = nullptr;
    bkwCFLinkCursorAdapter* m_cfLink = nullptr;
    bkwPhotoCursorAdapter* m_images = nullptr;
    bkwOEMCursorAdapter* m_oems = nullptr;
};
