#pragma once

#include "bkwMaint.h"

#include <QString>

#include <map>

class bkwCategory2CursorAdapter;

// The Facebook catalogue feed: the stand-alone products and the members of
// active families marked for the feed, with their plain and rich
// descriptions and their Google category completed from the category tree,
// written over the tab "Sheet1" of the Google spreadsheet the feed settings
// name, a header row of the column names in capitals first. The job drives
// a progress window of its own and raises none of the job signals, so a
// window its caller binds stays untouched. The outcome is the result (empty
// on failure) and cCompletionMessage.
class bkwMaintFacebookFeed : public bkwMaint {
    Q_OBJECT
    Q_PROPERTY(int nProductsUploaded MEMBER m_nProductsUploaded)
    Q_PROPERTY(QString cGoogleCat MEMBER m_cGoogleCat)
    Q_PROPERTY(bool lIsRestricted MEMBER m_lIsRestricted)

public:
    // The row set the select fills and the sheet receives, and its columns
    // in the sheet's order.
    static constexpr const char* kAlias = "tFacebookProduct";
    static const char* fieldList();

    explicit bkwMaintFacebookFeed(QObject* parent = nullptr);
    ~bkwMaintFacebookFeed() override;

    // The settings and the category table in the job's data session.
    bool init(const QVariantList& values = {}) override;

    QDateTime doMaintenance(bool tlFromBatch = false) override { return doMaintenance(tlFromBatch, false); }
    Q_INVOKABLE QDateTime doMaintenance(bool tlFromBatch, bool tlSuppressCompletionMessage);

    // The rows selected into the row set.
    Q_INVOKABLE int query();
    // Text templates merged; the rich text with its markup, the plain text
    // without, the warranty emptied.
    Q_INVOKABLE void cleanUpCursor();
    // Every row's empty Google category completed; restricted rows removed.
    Q_INVOKABLE void resolveGCat();
    // False when the product or family is restricted; leaves cGoogleCat.
    Q_INVOKABLE bool getGoogleCategory(const QString& tcParent, qint64 tnFKParent);

    // The feed's select; its values are bound as ?1 (true), ?2 ("PRODUCT")
    // and ?3 ("FAMILY").
    static const char* selectStatement();

private:
    struct Category {
        qint64 parent = 0;
        bool restricted = false;
        QString googleCategory;
    };
    // The progress window's method, when the factory made one.
    void progress(const char* method, const QVariantList& args = {});
    void readCategories();

    QObject* m_options = nullptr;
    QObject* m_progress = nullptr;
    bkwCategory2CursorAdapter* m_category = nullptr;
    bool m_categoriesRead = false;
    std::map<qint64, Category> m_categories;
    int m_nProductsUploaded = 0;
    QString m_cGoogleCat;
    bool m_lIsRestricted = false;
};
