/*
 * Builds two settings pages, one for image resizing and one for products created from drop-ship
 * suppliers, out of controls bound to settings by name. On the image page one master switch
 * governs the ratio and force options and the four tabs of size limits. Changing it refreshes the
 * panel, and the rules then read the switch back from the settings. The drop-ship page has no
 * dependent controls, so it is built once and needs no rules of its own.
 */
#include "bkwOptionsPages.h"

#include "bkCheckBox.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkSpinner.h"
#include "bkTextBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace bk::options;

// The size tabs are kept in m_sizes because applyRules() needs them later. The other controls are
// found again by object name.
void bkwOptionsImagePage::build()
{
    auto* g = new QGridLayout(this);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* resize = addCheck(this, g, 0, 0, QStringLiteral("chkResizeImages"), QStringLiteral("Resize images during web sync"),
                            QStringLiteral("oApp.lResizeImages"));
    addCheck(this, g, 1, 0, QStringLiteral("chkMaintainAspectRatio"), QStringLiteral("Maintain Aspect Ratio"),
             QStringLiteral("oApp.lMaintainAspectRatio"));
    // Qt takes a single ampersand in a caption as a shortcut mark, so it is doubled to show one.
    addCheck(this, g, 2, 0, QStringLiteral("chkForceImageResize"), QStringLiteral("Force Image Resize && Upload"),
             QStringLiteral("oApp.lForceImageResize"));
    addCheck(this, g, 3, 0, QStringLiteral("chkStandardizeImageRatios"), QStringLiteral("Standardize image ratio (fill with white)"),
             QStringLiteral("oApp.lStandardizeImageRatios"));
    m_sizes = new bkPageFrame(this);
    m_sizes->setObjectName(QStringLiteral("pgfImageSizes"));
    // The tab title and the word inside the setting name differ. The "Product" tab uses "Photo",
    // which gives the spinner spnMaxPhotoWidth bound to oApp.nMaxPhotoWidth. A changed kind
    // therefore points to another setting, while a changed page alters only the title.
    const struct {
        const char* page;
        const char* kind;
    } kinds[] = {{"Product", "Photo"}, {"Zoom", "Zoom"}, {"Category", "CatPhoto"}, {"Brand", "Logo"}};
    for (const auto& k : kinds) {
        bkPage* page = m_sizes->addPage(QString::fromLatin1(k.page));
        auto* pg = new QGridLayout(page);
        pg->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        const QString kind = QString::fromLatin1(k.kind);
        // The two label names repeat on all four tabs, so a search by name from the page cannot
        // tell them apart. The spinner names include the kind and stay unique.
        addLabel(page, pg, 0, 0, QStringLiteral("lblMaxWidth"), QStringLiteral("Max Width"));
        addSpinner(page, pg, 0, 1, QStringLiteral("spnMax") + kind + QStringLiteral("Width"),
                   QStringLiteral("oApp.nMax") + kind + QStringLiteral("Width"));
        addLabel(page, pg, 1, 0, QStringLiteral("lblMaxHeight"), QStringLiteral("Max Height"));
        addSpinner(page, pg, 1, 1, QStringLiteral("spnMax") + kind + QStringLiteral("Height"),
                   QStringLiteral("oApp.nMax") + kind + QStringLiteral("Height"));
    }
    // Runs after the loop, when all four tabs and their spinners exist.
    m_sizes->init();
    m_sizes->setFixedSize(300, 110);
    g->addWidget(m_sizes, 4, 0);
    addCheck(this, g, 5, 0, QStringLiteral("chkAllowThumbnailSelect"), QStringLiteral("Allow thumbnail image selection"),
             QStringLiteral("oApp.lAllowThumbnailSelect"));
    // Every dependant re-reads the setting, so the whole panel refreshes.
    onUserChange(resize, [this] { refresh(); });
}

// Unlike the data page, this one goes by the stored setting, so a change must have reached the
// settings before the rules can show it.
void bkwOptionsImagePage::applyRules()
{
    // Read from the settings object, not from the box, at every refresh.
    const bool on = appSetting("lResizeImages").toBool();
    // The thumbnail option is left out on purpose of the list: it stays usable when resizing is
    // off.
    for (const char* name : {"chkMaintainAspectRatio", "chkForceImageResize", "chkStandardizeImageRatios"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->setEnabled(on);
    // Null until build() has run; the named controls above are simply not found in that case.
    if (!m_sizes) return;
    m_sizes->setVisible(on);
    // The search goes through all levels and so reaches the eight spinners on the four tabs. A
    // spinner added to a tab is covered without a change here.
    for (bkSpinner* s : m_sizes->findChildren<bkSpinner*>()) s->setEnabled(on);
}

// The frame stays a local variable, as nothing outside this method refers to it; the page owns it
// through the Qt parent.
void bkwOptionsDropShipPage::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* frame = new bkPageFrame(this);
    frame->setObjectName(QStringLiteral("pgfDropShip"));
    layout->addWidget(frame);
    // The ampersand marks G as the shortcut letter in the title, and the caption property keeps
    // the plain word.
    bkPage* general = frame->addPage(QStringLiteral("&General"));
    general->setProperty("caption", QStringLiteral("General"));
    auto* g = new QGridLayout(general);
    g->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    g->setColumnStretch(9, 1);
    addCheck(general, g, 0, 0, QStringLiteral("chkCreateAsActive"), QStringLiteral("Create products from cache as active"),
             QStringLiteral("oConfigDropShip.lCreateAsActive"), 3);
    addLabel(general, g, 1, 0, QStringLiteral("lblTextTemplatePosition"), QStringLiteral("Text template position"));
    addList(general, g, 1, 1, QStringLiteral("cboTextTemplatePosition"),
            {QStringLiteral("NONE"), QStringLiteral("TOP"), QStringLiteral("BOTTOM")},
            QStringLiteral("oConfigDropShip.cTextTemplatePosition"));
    addLabel(general, g, 2, 0, QStringLiteral("lblThresholdPercentage"), QStringLiteral("Buffer percentage"));
    // The box and its "%" side by side in one cell.
    auto* buffer = new QWidget(general);
    auto* row = new QHBoxLayout(buffer);
    row->setContentsMargins(0, 0, 0, 0);
    // No grid is passed for the box or its sign, because the row layout places them. Both helpers
    // return the control they made, which is what makes this possible.
    auto* percent = addText(buffer, nullptr, 0, 0, QStringLiteral("txtThresholdPercentage"),
                            QStringLiteral("oConfigDropShip.nThresholdPercentage"), 2);
    digitsOnly(percent, 2);
    percent->setMaximumWidth(40);
    row->addWidget(percent);
    row->addWidget(addLabel(buffer, nullptr, 0, 0, QStringLiteral("lblPercent"), QStringLiteral("%")));
    // Takes up the spare width, so the sign stays next to the box instead of drifting to the
    // right.
    row->addStretch();
    g->addWidget(buffer, 2, 1);
    addCheck(general, g, 3, 0, QStringLiteral("chkSpecsAsWarranty"), QStringLiteral("Create specifications as warranty"),
             QStringLiteral("oConfigDropShip.lSpecsAsWarranty"), 3);
    addLabel(general, g, 4, 0, QStringLiteral("lblCreateSpecsAs"), QStringLiteral("Format specifications as"));
    addList(general, g, 4, 1, QStringLiteral("cboCreateSpecsAs"),
            {QStringLiteral("Table"), QStringLiteral("Bulleted List"), QStringLiteral("None")},
            QStringLiteral("oConfigDropShip.cCreateSpecsAs"));
    addLabel(general, g, 5, 0, QStringLiteral("lblAvailabilityDescription"), QStringLiteral("Availability Description"));
    addText(general, g, 5, 1, QStringLiteral("txtAvailabilityDescription"), QStringLiteral("oConfigDropShip.cAvailabilityDescription"))
        ->setMinimumWidth(220);
    addLabel(general, g, 6, 0, QStringLiteral("lblAvailabilityDescFirearms"), QStringLiteral("Firearms"));
    addText(general, g, 6, 1, QStringLiteral("txtAvailabilityDescFirearms"), QStringLiteral("oConfigDropShip.cAvailabilityDescFirearms"))
        ->setMinimumWidth(220);
    frame->init();
}
