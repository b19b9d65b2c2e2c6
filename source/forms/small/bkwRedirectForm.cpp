/*
 * Edits URL redirects on a page of three bound fields, with a status control below them when the
 * factory can make one. init builds and binds the page, runs the base init, and then takes the
 * image variant away from Sync. refreshCursors shows the current record in the bound controls
 * before it has the status control refresh itself.
 */
#include "bkwRedirectForm.h"

#include "FieldBinding.h"
#include "SmallFormParts.h"
#include "bkCombobox.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkTextBox.h"

#include <QGridLayout>

using namespace bk::forms::small;

namespace {
const QString kAlias = QStringLiteral("bkredirect");
}

bkwRedirectForm::bkwRedirectForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Redirects"));
    m_cSyncClass = QStringLiteral("webAppRedirect");
    // The record key is the call's only argument, so one sync names one redirect.
    m_syncCall = bkwSyncCall{QStringLiteral("syncRedirects"), {bkwSyncCall::recordKey}};
    m_lCanAdd = true;
    m_lCanDelete = true;
    setHideOnClose(false);
}

bool bkwRedirectForm::init(const QVariantList& values)
{
    QGridLayout* grid = editGrid(bkPage2);
    txtSourcePath = boundBox(bkPage2, "txtSourcePath", kAlias, "sourcePath", 240);
    addRow(grid, 0, QStringLiteral("Source Path"), txtSourcePath);
    cboType = new bkCombobox(bkPage2);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems({QStringLiteral("manual"), QStringLiteral("product"), QStringLiteral("category")});
    // Bound as "bkredirect.type", alias and field joined by a dot, as the status boxes below are.
    bk::editors::bindField(cboType, kAlias + QStringLiteral(".type"));
    addRow(grid, 1, QStringLiteral("Type"), cboType);
    txtRef = boundBox(bkPage2, "txtRef", kAlias, "ref", 240);
    addRow(grid, 2, QStringLiteral("Ref"), txtRef);
    ctrStatusFields = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QStringLiteral("ctrStatusFields"), {}));
    // The factory may answer null, or something that is no widget; the page then has no status
    // row, and refreshCursors makes the same check.
    if (ctrStatusFields) {
        ctrStatusFields->setParent(bkPage2);
        ctrStatusFields->setObjectName(QStringLiteral("ctrStatusFields"));
        const std::pair<const char*, const char*> boxes[] = {{"txtLastSave", "lastSave"},
                                                             {"txtLastSync", "lastSync"},
                                                             {"edtLastSyncXML", "lastSyncXML"},
                                                             {"txtPK", "pk"},
                                                             {"txtWebPK", "webPK"}};
        // A box the control lacks is passed over; txtPK, when found, shows "bkredirect.pk".
        for (const auto& [box, field] : boxes)
            if (auto* w = ctrStatusFields->findChild<QWidget*>(QString::fromLatin1(box)))
                bk::editors::bindField(w, kAlias + QLatin1Char('.') + QLatin1String(field));
        grid->addWidget(ctrStatusFields, 3, 0, 1, 2);
    }
    grid->setRowStretch(4, 1);
    if (!bkwMaintForm::init(values)) return false;
    // A redirect has no images: Sync offers no "Sync+images".
    if (auto* sync = dynamic_cast<bk::forms::SyncButton*>(cmdSync)) sync->popup = nullptr;
    if (cmdSyncImages) cmdSyncImages->hide();
    resize(640, 460);
    return true;
}

void bkwRedirectForm::addCursorAdapters() { addCursorAdapter(QStringLiteral("redirect"), {}, QStringLiteral("sourcepath")); }

void bkwRedirectForm::addFilterFields()
{
    addFilterField(QStringLiteral("sourcePath"));
    addFilterField(QStringLiteral("ref"));
    addFilterField(QStringLiteral("type"));
}

void bkwRedirectForm::refreshCursors()
{
    showBound(bkPage2);
    // Called by name, since the control is held here as a plain QWidget.
    if (ctrStatusFields) QMetaObject::invokeMethod(ctrStatusFields, "refresh");
}
