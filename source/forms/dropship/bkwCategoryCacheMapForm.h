#pragma once

#include "bkwMaintForm.h"

#include <QVariantList>

class bkCheckBox;
class bkCombobox;
class bkTextBox;
class QLabel;

// "Map Cache Categories": for one drop-ship supplier at a time, each of the
// supplier's categories mapped to one of the store's own categories and
// marked as firearms or not. Choosing a supplier completes its map first, so
// every supplier category has a row to map.
class bkwCategoryCacheMapForm : public bkwMaintForm {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(QVariantList aFeeds READ aFeeds)
    Q_PROPERTY(QVariantList aCategories READ aCategories)

public:
    explicit bkwCategoryCacheMapForm(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    qint64 nFKFeed() const { return m_nFKFeed; }
    // Shows the supplier's map rows, its map completed first.
    void setNFKFeed(qint64 feed);
    QVariantList aFeeds() const { return m_aFeeds; }
    QVariantList aCategories() const { return m_aCategories; }

    // The store's categories, {full name, key}, for the edit page's list.
    Q_INVOKABLE void refreshCategoryArray();
    // The suppliers switched on in the remote configuration, {name, key}.
    Q_INVOKABLE void refreshFeedArray();

    bkCombobox* cboFeed = nullptr;
    bkTextBox* txtCacheCategory = nullptr;
    QLabel* lblCategory = nullptr;
    bkCombobox* cboCategory = nullptr;
    bkCheckBox* chkFirearm = nullptr;

protected:
    void addCursorAdapters() override;
    void addFilterFields() override;
    void refreshCursors() override;
    void preSave() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildPages();
    void placeFeed();

    bkCursorAdapter* m_map = nullptr;
    bkCursorAdapter* m_categories = nullptr;
    bkCursorAdapter* m_feeds = nullptr;
    QLabel* m_lblFeed = nullptr;
    qint64 m_nFKFeed = 0;
    QVariantList m_aFeeds;
    QVariantList m_aCategories;
};
