#pragma once

#include "bkwModalDialog.h"

#include <QVariantList>

class bkCombobox;
class QLabel;

// "Select Product Cache Feed": one of the suppliers switched on, for a
// caller that reads nFKFeed, cFeedName and cShortName once the modal show
// returns, or lCancelled.
class bkwCacheFeedPicker : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 nFKFeed READ nFKFeed WRITE setNFKFeed)
    Q_PROPERTY(QString cFeedName READ cFeedName)
    Q_PROPERTY(QString cShortName READ cShortName)
    Q_PROPERTY(QObject* oFeed READ oFeed)
    Q_PROPERTY(QVariantList aFeeds READ aFeeds)

public:
    explicit bkwCacheFeedPicker(QWidget* parent = nullptr);
    bool init(const QVariantList& values = {}) override;

    qint64 nFKFeed() const { return m_nFKFeed; }
    void setNFKFeed(qint64 feed);
    QString cFeedName() const { return m_cFeedName; }
    QString cShortName() const { return m_cShortName; }
    QObject* oFeed() const { return m_oFeed; }
    QVariantList aFeeds() const { return m_aFeeds; }

    Q_INVOKABLE void refreshFeedArray();
    Q_INVOKABLE void ok() override;

    QLabel* lblFeed;
    bkCombobox* cboFeed;

protected:
    void releaseMembers() override;

private:
    QObject* m_oFeed = nullptr;
    qint64 m_nFKFeed = 0;
    QString m_cFeedName;
    QString m_cShortName;
    QVariantList m_aFeeds;
};
