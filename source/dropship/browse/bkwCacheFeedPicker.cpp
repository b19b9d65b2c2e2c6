/*
 * A modal dialog for choosing one of the enabled feeds. init() makes the feed object and fills the
 * list, each choice passes through setNFKFeed(), and ok() looks up the names of the chosen key
 * before closing. Key 0 means no choice and keeps the OK button off.
 */
#include "bkwCacheFeedPicker.h"

#include "ControlKit.h"
#include "FeedSwitches.h"
#include "bkCombobox.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"

#include <QLabel>

bkwCacheFeedPicker::bkwCacheFeedPicker(QWidget* parent)
    : bkwModalDialog(parent), lblFeed(new QLabel(QStringLiteral("Feed"), this)),
      cboFeed(bk::ui::namedMember<bkCombobox>(this, "cboFeed"))
{
    setName(QStringLiteral("bkwCacheFeedPicker"));
    setWindowTitle(QStringLiteral("Select Product Cache Feed"));
    lblFeed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFeed->setGeometry(12, 16, 40, 24);
    cboFeed->setGeometry(58, 16, 230, 24);
    resize(300, 100);
    ctrOKCancel->setGeometry(width() - 184, height() - 40, 172, 30);
    connect(cboFeed, &QComboBox::currentIndexChanged, this,
            [this](int i) { setNFKFeed(i >= 0 ? cboFeed->itemData(i).toLongLong() : 0); });
}

bool bkwCacheFeedPicker::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    m_oFeed = bkObjectFactory::instance().make(QStringLiteral("cacheFeed"));
    refreshFeedArray();
    return true;
}

void bkwCacheFeedPicker::refreshFeedArray()
{
    m_aFeeds = bk::dropship::enabledFeeds(m_oFeed);
    // Clearing and refilling would otherwise fire currentIndexChanged, and setNFKFeed() would
    // overwrite the key that findData() needs below.
    const QSignalBlocker block(cboFeed);
    cboFeed->clear();
    for (const QVariant& row : m_aFeeds) {
        const QVariantList r = row.toList();
        cboFeed->addItem(r.value(0).toString().trimmed(), r.value(1).toLongLong());
    }
    cboFeed->setCurrentIndex(cboFeed->findData(m_nFKFeed));
    // A key that is no longer listed gives index -1 and is dropped, which also disables OK.
    if (cboFeed->currentIndex() < 0) m_nFKFeed = 0;
    ctrOKCancel->cmdOK->setEnabled(m_nFKFeed != 0);
}

void bkwCacheFeedPicker::setNFKFeed(qint64 feed)
{
    m_nFKFeed = feed;
    ctrOKCancel->cmdOK->setEnabled(m_nFKFeed != 0);
}

void bkwCacheFeedPicker::ok()
{
    if (m_oFeed && m_nFKFeed != 0) {
        QMetaObject::invokeMethod(m_oFeed, "getFeedName", Q_RETURN_ARG(QString, m_cFeedName), Q_ARG(qint64, m_nFKFeed));
        QMetaObject::invokeMethod(m_oFeed, "getShortName", Q_RETURN_ARG(QString, m_cShortName), Q_ARG(qint64, m_nFKFeed));
        m_cFeedName = m_cFeedName.trimmed();
        m_cShortName = m_cShortName.trimmed();
    }
    bkwModalDialog::ok();
}

void bkwCacheFeedPicker::releaseMembers()
{
    bkwModalDialog::releaseMembers();
    bk::MemberKit::release(m_oFeed);
    // Cleared so that a later ok() finds no feed object and skips the name lookup.
    m_oFeed = nullptr;
}
