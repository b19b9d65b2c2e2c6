#pragma once

#include "Value.h"
#include "bkCustom.h"

#include <QStringList>

// The feature switches, supplier logins and the notice webhook that come as
// one JSON document from the configuration service. Until a document is
// loaded every switch is off.
//
// A document maps onto the properties by node and subnode: the type letter
// of the subnode's value ("l" for true or false, "c" for text), the node's
// name and the subnode's name, joined, name a property (compared without
// regard to case); anything else is ignored.
class bkwRemoteConfig : public bkCustom {
    Q_OBJECT
    Q_PROPERTY(bool lCollectionEnabled MEMBER lCollectionEnabled)
    Q_PROPERTY(bool lFacetEnabled MEMBER lFacetEnabled)
    Q_PROPERTY(QString cFacetImplicit MEMBER cFacetImplicit)
    Q_PROPERTY(bool lDropShipEnabled MEMBER lDropShipEnabled)
    Q_PROPERTY(QString cDropShipEnhanceFeedOrder MEMBER cDropShipEnhanceFeedOrder)
    Q_PROPERTY(bool lAutoEnableEnhanced MEMBER lAutoEnableEnhanced)
    Q_PROPERTY(bool lMerchantCenterFeedsEnabled MEMBER lMerchantCenterFeedsEnabled)
    Q_PROPERTY(bool lFeedACUEnabled MEMBER lFeedACUEnabled)
    Q_PROPERTY(QString cFeedACUUsername MEMBER cFeedACUUsername)
    Q_PROPERTY(QString cFeedACUPassword MEMBER cFeedACUPassword)
    Q_PROPERTY(bool lFeedSSEnabled MEMBER lFeedSSEnabled)
    Q_PROPERTY(QString cFeedSSCustomerNumber MEMBER cFeedSSCustomerNumber)
    Q_PROPERTY(QString cFeedSSUsername MEMBER cFeedSSUsername)
    Q_PROPERTY(QString cFeedSSPassword MEMBER cFeedSSPassword)
    Q_PROPERTY(QString cFeedSSFFL MEMBER cFeedSSFFL)
    Q_PROPERTY(bool lFeedPDEnabled MEMBER lFeedPDEnabled)
    Q_PROPERTY(QString cFeedPDUsername MEMBER cFeedPDUsername)
    Q_PROPERTY(QString cFeedPDPassword MEMBER cFeedPDPassword)
    Q_PROPERTY(bool lFeedVHCEnabled MEMBER lFeedVHCEnabled)
    Q_PROPERTY(QString cSlackWebhookWexmora MEMBER cSlackWebhookWexmora)
    // Where the document is fetched from, and the authorities to trust
    // instead of the system's (empty: the system's).
    Q_PROPERTY(QString cCAFile MEMBER cCAFile)
    Q_PROPERTY(int nFetchTimeout MEMBER nFetchTimeout)
    Q_PROPERTY(QString cErrorText MEMBER cErrorText)

public:
    explicit bkwRemoteConfig(QObject* parent = nullptr);

    // JSON text (empty reads as an empty object) or an object tree; any
    // other value is a caller's error.
    Q_INVOKABLE void load(const QVariant& value);
    void loadText(const QString& text);
    void loadTree(const bk::Value& tree);
    // The document as last loaded (an empty object before any).
    bk::Value document() const { return m_oRemoteConfig; }

    // Fetches the document from an "https:" address and loads it: a text
    // that does not begin with "{" loads as "{}". False, with cErrorText and
    // every property as it was, when the address is not https, or the
    // fetch fails or answers an error status.
    Q_INVOKABLE bool fetch(const QString& url);
    // The installation's address: the application's cRemoteConfigURL, else
    // the environment variable WEXMORA_REMOTE_CONFIG_URL. Empty: no fetch.
    static QString configuredURL();
    // fetch of configuredURL; true, fetching nothing, when none is set.
    Q_INVOKABLE bool fetchConfigured();

    // cFacetImplicit as names: split at commas, blanks and one pair of
    // enclosing quotes removed, empty names dropped.
    QStringList facetImplicitNames() const;

    bool lCollectionEnabled = false;
    bool lFacetEnabled = false;
    QString cFacetImplicit;
    bool lDropShipEnabled = false;
    QString cDropShipEnhanceFeedOrder;
    bool lAutoEnableEnhanced = false;
    bool lMerchantCenterFeedsEnabled = false;
    bool lFeedACUEnabled = false;
    QString cFeedACUUsername;
    QString cFeedACUPassword;
    bool lFeedSSEnabled = false;
    QString cFeedSSCustomerNumber;
    QString cFeedSSUsername;
    QString cFeedSSPassword;
    QString cFeedSSFFL;
    bool lFeedPDEnabled = false;
    QString cFeedPDUsername;
    QString cFeedPDPassword;
    bool lFeedVHCEnabled = false;
    QString cSlackWebhookWexmora;
    QString cCAFile;
    int nFetchTimeout = 15;
    QString cErrorText;

private:
    void map();
    bk::Value m_oRemoteConfig;
};
