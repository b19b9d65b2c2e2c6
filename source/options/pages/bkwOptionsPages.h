#pragma once

#include "OptionsKit.h"

class bkCheckBox;
class bkPageFrame;
class bkPage;

// Page "Data/Sync": the editors' presentation, the rules of the back-office
// pull, what a pull may overwrite, and two daily-maintenance switches.
class bkwOptionsDataSyncPage : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwOptionsDataSyncPage(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwOptionsDataSyncPage"))
    {
    }
    // The five systems whose pull links families by name.
    static bool linksFamilies(const QString& backOffice);
    // Forgets every family prompt count, at once.
    Q_INVOKABLE void clearFamilyPromptHistory();

protected:
    void build() override;
    void applyRules() override;

private:
    bkPageFrame* m_frame = nullptr;
};

// Page "Images": the image-resizing settings.
class bkwOptionsImagePage : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwOptionsImagePage(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwOptionsImagePage"))
    {
    }

protected:
    void build() override;
    void applyRules() override;

private:
    bkPageFrame* m_sizes = nullptr;
};

// Page "Drop Ship": how products made from a supplier's catalogue look.
class bkwOptionsDropShipPage : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwOptionsDropShipPage(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwOptionsDropShipPage"))
    {
    }

protected:
    void build() override;
};

// The SFTP upload settings of one feed, bound to the Google or the
// Microsoft settings by the caption of the page it sits on.
class bkwMerchantFeedOptions : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwMerchantFeedOptions(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwMerchantFeedOptions"))
    {
    }
    // "Google", "Microsoft" or empty when the page names neither.
    QString feed() const { return m_feed; }

protected:
    void build() override;
    void applyRules() override;

private:
    QString m_feed;
};

// Page "Merchant Center Feeds": Google, Microsoft (Bing) and Facebook.
class bkwMerchantFeedOptionsContainer : public bkwOptionsPanel {
    Q_OBJECT
public:
    explicit bkwMerchantFeedOptionsContainer(QWidget* parent = nullptr)
        : bkwOptionsPanel(parent, QStringLiteral("bkwMerchantFeedOptionsContainer"))
    {
    }

protected:
    void build() override;
    void applyRules() override;

private:
    bkPageFrame* m_frame = nullptr;
};
