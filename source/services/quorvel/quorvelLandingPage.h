#pragma once

#include "quorvelBizObj.h"

#include <QVariantList>

// The landing pages the service builds from a set of facet values. The
// facet values travel as a list of service ids, facet_value_ids; locally
// they are one text of ids joined by commas. A page without a title of its
// own is titled with its name and the company's.
class quorvelLandingPage : public quorvelBizObj {
    Q_OBJECT
    Q_PROPERTY(QVariantList aFacetValues MEMBER m_aFacetValues)

public:
    explicit quorvelLandingPage(QObject* parent = nullptr);

    // The service ids of the page's facet values; the first element is
    // empty when the page has none.
    QVariantList m_aFacetValues{QVariant()};

protected:
    void setFieldDefaults() override;
    bool fillHook(const bk::Value& node) override;
    void preSaveHook(const bk::RecordPtr& remote) override;
};
