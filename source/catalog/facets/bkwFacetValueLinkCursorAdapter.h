#pragma once

#include "bkwCursorAdapter.h"

#include <QPointer>

class bkwFacetValueCursorAdapter;

// The facet values that make up a landing page, one row per value. Scoped
// to one page; lAllLinks holds every link of every page.
class bkwFacetValueLinkCursorAdapter : public bkwCursorAdapter {
    Q_OBJECT
    Q_PROPERTY(bool lAllLinks READ lAllLinks WRITE setLAllLinks)
    Q_PROPERTY(qint64 nFKLandingPage READ nFKLandingPage WRITE setNFKLandingPage)
    Q_PROPERTY(QObject* oFacetValues READ oFacetValues)

public:
    explicit bkwFacetValueLinkCursorAdapter(QObject* parent = nullptr);

    bool lAllLinks() const { return m_lAllLinks; }
    void setLAllLinks(bool on) { m_lAllLinks = on; }
    qint64 nFKLandingPage() const { return m_nFKLandingPage; }
    // The cursor stays open: the caller queries again.
    void setNFKLandingPage(qint64 key);
    QObject* oFacetValues() const { return m_oFacetValues; }

    // The facet-value table object, made once through the factory.
    Q_INVOKABLE QObject* getFacetValues();
    // Fills the service object's aFacetValues with the service ids of the
    // facet values the links held point to (read from the table); one empty
    // element when there is none.
    Q_INVOKABLE void populateFacetValueArray(QObject* service);

protected:
    void addTags() override;
    void setupSelectCmd() override;

private:
    bool m_lAllLinks = false;
    qint64 m_nFKLandingPage = 0;
    QPointer<QObject> m_oFacetValues;
};
