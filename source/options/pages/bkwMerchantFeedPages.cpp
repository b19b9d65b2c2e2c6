/*
 * Builds the merchant feed pages: a frame with Google, Microsoft and Facebook pages, and the SFTP
 * group that the first two share. The group makes its controls unbound, because only the caption
 * of the page it sits on tells which feed it serves. The first applyRules() that recognises the
 * caption binds them, and later calls just make the text boxes follow the enable switch. The
 * container binds its own Google and Facebook controls at once and has a similar rule for the
 * sheet box.
 */
#include "bkwOptionsPages.h"

#include "bkCheckBox.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSettingBinding.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace bk::options;

namespace {

// One row serves two steps: build() names the control after it and applyRules() finds the control
// again by that name to bind it. The property is the tail of the setting's name and also picks the
// special cases for port and password.
struct FeedSetting {
    const char* name;
    const char* caption;
    const char* property;
};
// The feed's name goes between "oMerchantFeeds.c" and the rest.
const FeedSetting kFeedTexts[] = {
    {"txtServerAddress", "Upload SFTP/FTP Server Address", "ServerAddress"},
    {"txtPort", "SFTP Port", "Port"},
    {"txtUsername", "SFTP Username", "Username"},
    {"txtPassword", "SFTP Password", "Password"},
    {"txtFeedTitle", "SFTP Feed Title", "FeedTitle"},
    {"txtFeedFilename", "SFTP Feed File Name", "FeedFilename"},
    {"txtStorefrontURL", "Storefront URL (override default)", "StorefrontURL"},
};

} // namespace

void bkwMerchantFeedOptions::build()
{
    auto* g = new QGridLayout(this);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    addCheck(this, g, 0, 0, QStringLiteral("chkEnableFeed"), QStringLiteral("Enable Feed"), {}, 2);
    int row = 1;
    for (const FeedSetting& s : kFeedTexts) {
        // The label swaps the "txt" prefix for "lbl": "txtPort" gets "lblPort".
        addLabel(this, g, row, 0, QStringLiteral("lbl") + QString::fromLatin1(s.name).mid(3), QString::fromLatin1(s.caption));
        auto* box = addText(this, g, row++, 1, QString::fromLatin1(s.name), {});
        box->setMinimumWidth(240);
        // Five digits are enough for the highest port number, 65535.
        if (qstrcmp(s.property, "Port") == 0) digitsOnly(box, 5);
        if (qstrcmp(s.property, "Password") == 0) box->setPasswordChar(QStringLiteral("*"));
    }
}

void bkwMerchantFeedOptions::applyRules()
{
    // An empty m_feed means the controls are not bound yet; once it is set, this block is never
    // entered again, so nothing is bound or connected twice.
    if (m_feed.isEmpty()) {
        // Bound once it sits on its page: the page's caption names the feed.
        const auto* page = qobject_cast<const bkPage*>(parentWidget());
        const QString caption = page ? page->property("caption").toString().toUpper() : QString();
        if (caption.startsWith(QStringLiteral("GOOGLE"))) m_feed = QStringLiteral("Google");
        else if (caption.startsWith(QStringLiteral("MICROSOFT"))) m_feed = QStringLiteral("Microsoft");
        // No page or no known caption: the group stays unbound and the next refresh tries again.
        if (m_feed.isEmpty()) return;
        bk::ui::bindSetting(findChild<QWidget*>(QStringLiteral("chkEnableFeed")),
                            QStringLiteral("oMerchantFeeds.l") + m_feed + QStringLiteral("FeedEnabled"));
        for (const FeedSetting& s : kFeedTexts) {
            // The port is kept under the "n" prefix, the others under "c": on the Google page
            // these give oMerchantFeeds.nGooglePort and oMerchantFeeds.cGoogleUsername.
            const QString prefix = qstrcmp(s.property, "Port") == 0 ? QStringLiteral("oMerchantFeeds.n") : QStringLiteral("oMerchantFeeds.c");
            bk::ui::bindSetting(findChild<QWidget*>(QString::fromLatin1(s.name)), prefix + m_feed + QString::fromLatin1(s.property));
        }
        // After the binding has written the switch.
        onUserChange(findChild<QWidget*>(QStringLiteral("chkEnableFeed")), [this] { refresh(); });
        // refresh() showed the settings before it called this method, when the controls had no
        // binding, so they must be shown once more now.
        bk::options::showSettingsIn(this);
    }
    auto* enable = findChild<QCheckBox*>(QStringLiteral("chkEnableFeed"));
    // A switch that can't be found counts as off.
    const bool on = enable && enable->isChecked();
    // Every plain text box of the group's page follows the switch; the
    // page's own check boxes do not.
    QWidget* page = parentWidget() ? parentWidget() : this;
    for (bkTextBox* box : page->findChildren<bkTextBox*>()) box->setEnabled(on);
}

void bkwMerchantFeedOptionsContainer::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new bkPageFrame(this);
    m_frame->setObjectName(QStringLiteral("pgfFeeds"));
    layout->addWidget(m_frame);
    bkPage* google = m_frame->addPage(QStringLiteral("Google"));
    bkPage* microsoft = m_frame->addPage(QStringLiteral("Microsoft (Bing)"));
    bkPage* facebook = m_frame->addPage(QStringLiteral("Facebook"));
    // The Facebook page gets no member class, as its controls are made directly below.
    for (bkPage* p : {google, microsoft}) {
        p->setProperty("cMemberClass", QStringLiteral("bkwMerchantFeedOptions"));
        p->setMinimumSize(480, 340);
    }
    // Below the SFTP group, which takes the page's top left.
    auto* g = new QGridLayout(google);
    g->setContentsMargins(12, 290, 0, 0);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    addCheck(google, g, 0, 0, QStringLiteral("chkGoogleItemGroupIDAllProducts"), QStringLiteral("Include Item Group ID on all products"),
             QStringLiteral("oMerchantFeeds.lGoogleItemGroupIDAllProducts"));
    addCheck(google, g, 1, 0, QStringLiteral("chkGoogleIncFamImagesWithMember"), QStringLiteral("Include Family images w/ member products"),
             QStringLiteral("oMerchantFeeds.lGoogleIncFamImagesWithMember"));

    auto* f = new QGridLayout(facebook);
    f->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    addLabel(facebook, f, 0, 0, QStringLiteral("lblFacebookSheetID"), QStringLiteral("Google Sheet ID"));
    addText(facebook, f, 0, 1, QStringLiteral("txtFacebookSheetID"), QStringLiteral("oMerchantFeeds.cFacebookSheetID"))
        ->setMinimumWidth(300);
    auto* enable = addCheck(facebook, f, 1, 0, QStringLiteral("chkFacebookFeedEnabled"), QStringLiteral("Enable Feed"),
                            QStringLiteral("oMerchantFeeds.lFacebookFeedEnabled"));
    // Only the sheet box depends on this switch, so the rules are enough and the settings need not
    // be shown again.
    onUserChange(enable, [this] { applyRules(); });
    // Left until the pages have their member class, size and controls.
    m_frame->init();
}

void bkwMerchantFeedOptionsContainer::applyRules()
{
    // Looked up by object name, so the name given in build() and this one must stay the same;
    // without the switch the sheet box is disabled.
    auto* enable = findChild<QCheckBox*>(QStringLiteral("chkFacebookFeedEnabled"));
    if (auto* sheet = findChild<QWidget*>(QStringLiteral("txtFacebookSheetID"))) sheet->setEnabled(enable && enable->isChecked());
}
