#pragma once

#include "bkwModalDialog.h"

class bkCheckBox;

// "Refresh Merchant Center Feeds": the user picks which of the enabled
// merchant feeds to rebuild and deliver now. The feed jobs run one after
// the other under one progress window; the last job to run decides the
// application's last feed refresh stamp, and their completion messages are
// shown together in one box.
class wxMerchantCenterFeeds : public bkwModalDialog {
    Q_OBJECT
    Q_PROPERTY(QObject* oMerchantFeeds READ merchantFeeds)

public:
    explicit wxMerchantCenterFeeds(QWidget* parent = nullptr);

    // Makes the feed settings; each box whose feed is off is disabled.
    bool init(const QVariantList& values = {}) override;
    Q_INVOKABLE void ok() override;
    Q_INVOKABLE void cancel() override { release(); }
    // The ticked and enabled feeds' jobs in the order Google, Microsoft,
    // Facebook.
    Q_INVOKABLE void refreshFeeds();

    QObject* merchantFeeds() const { return m_oMerchantFeeds; }

    bkCheckBox* chkGoogle;
    bkCheckBox* chkMicrosoft;
    bkCheckBox* chkFacebook;

private:
    bool feedEnabled(const char* setting) const;

    QObject* m_oMerchantFeeds = nullptr;
};
