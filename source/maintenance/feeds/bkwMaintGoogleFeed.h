#pragma once

#include "bkwMaint.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace pugi {
class xml_document;
}
class bkwCategory2CursorAdapter;
class bkwTextTemplateCursorAdapter;

// The Google Shopping feed: the stand-alone products and family members
// marked for the feed, their Google category and type completed from the
// category tree, restricted and uncategorised rows left out, written as an
// RSS 2.0 document with Google's product elements to the scripts folder of
// the global path, read back to prove it whole, and uploaded by SFTP. The
// outcome is the result (empty on failure) and cCompletionMessage; nothing
// is raised to the caller.
class bkwMaintGoogleFeed : public bkwMaint {
    Q_OBJECT
    Q_PROPERTY(QString cPath MEMBER m_cPath)
    Q_PROPERTY(QString cStoreFrontURL MEMBER m_cStoreFrontURL)
    Q_PROPERTY(int nRecordsProcessed MEMBER m_nRecordsProcessed)
    Q_PROPERTY(int nProductsUploaded MEMBER m_nProductsUploaded)
    Q_PROPERTY(QString cGoogleCat MEMBER m_cGoogleCat)
    Q_PROPERTY(QString cGoogleType MEMBER m_cGoogleType)
    Q_PROPERTY(bool lIsRestricted MEMBER m_lIsRestricted)
    // The OpenSSH known-hosts file the upload checks the server's key
    // against; empty: the user's own (~/.ssh/known_hosts).
    Q_PROPERTY(QString cKnownHostsFile MEMBER m_cKnownHostsFile)

public:
    explicit bkwMaintGoogleFeed(QObject* parent = nullptr);
    ~bkwMaintGoogleFeed() override;

    // The settings, then the storefront address they or the web-store
    // profile give; the tables in the job's data session.
    bool init(const QVariantList& values = {}) override;

    QDateTime doMaintenance(bool tlFromBatch = false) override { return doMaintenance(tlFromBatch, false); }
    Q_INVOKABLE QDateTime doMaintenance(bool tlFromBatch, bool tlSuppressCompletionMessage);

    // One feed row of the selection.
    struct Row {
        bool family = false; // a family member
        qint64 pk = 0;       // the product's, or the member's family's
        QString id, title, description, warranty, link, price, salePrice, availability, availabilityDate, imageLink,
            mpn, brand, gtin, size, color, googleCategory, productType, bingCategory, gender, ageGroup;
        double priceAmount = 0;
        double shipping = -1;
        QString shippingWeight;
        qint64 productNumber = 0;
        bool removed = false;
        QString parent() const { return family ? QStringLiteral("FAMILY") : QStringLiteral("PRODUCT"); }
    };

    Q_INVOKABLE int query();
    Q_INVOKABLE void resolveGCatAndType();
    Q_INVOKABLE bool getGoogleCategory(const QString& tcParent, qint64 tnFKParent);
    std::unique_ptr<pugi::xml_document> buildXML();
    bool saveXMLFile(const pugi::xml_document& toXML, QObject* toFeedOptions);
    Q_INVOKABLE bool uploadFile();

    const std::vector<Row>& rows() const { return m_rows; }
    // The feed's select; its values are bound as ?1 (true), ?2 ("PRODUCT")
    // and ?3 ("FAMILY").
    static const char* selectStatement();
    QObject* feedOptions() const { return m_options; }

protected:
    // What the Microsoft feed changes of this job.
    virtual QString feedName() const { return QStringLiteral("Google"); }
    virtual const char* settingPrefix() const { return "Google"; }
    virtual QString caption() const { return QStringLiteral("Refresh Google Shopping Feed"); }
    // Writes the feed file and proves it, in at most three tries.
    virtual bool buildAndSave();
    QString setting(const char* name) const;
    QString feedFile() const;
    // A line of the application log, written whether tracing is on or not,
    // and of the job log.
    void note(const QString& text);
    // The build's progress start; answers the rows not removed.
    int startBuild();
    // The title with its size and colour.
    static QString itemTitle(const Row& row);
    // Description and warranty with their text templates merged.
    std::pair<QString, QString> mergedTexts(const Row& row);

    // The Bing category the last resolution found, beside the Google ones.
    QString m_cBingCat;
    QString m_cPath;
    QString m_cStoreFrontURL;
    int m_nRecordsProcessed = 0;
    int m_nProductsUploaded = 0;
    std::vector<Row> m_rows;

private:
    struct Category {
        qint64 parent = 0;
        bool restricted = false;
        QString googleCategory, googleType, bingCategory;
    };
    void readCategories();
    // The zoom addresses of an owner's photos in ordinal order.
    const std::vector<QString>& photosOf(const QString& parent, qint64 pk);

    QObject* m_options = nullptr;
    bkwCategory2CursorAdapter* m_category = nullptr;
    bkwTextTemplateCursorAdapter* m_textTemplate = nullptr;
    bool m_categoriesRead = false;
    bool m_photosRead = false;
    bool m_templatesRead = false;
    std::map<qint64, Category> m_categories;
    std::map<std::pair<QString, qint64>, std::vector<qint64>> m_links;
    std::map<std::pair<QString, qint64>, std::vector<QString>> m_photos;
    QString m_cGoogleCat;
    QString m_cGoogleType;
    bool m_lIsRestricted = false;
    QString m_cKnownHostsFile;
};
