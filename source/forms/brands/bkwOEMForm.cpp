/*
 * Edits brands: a list page from the base and an edit page whose boxes are bound to fields of
 * bkoem. The constructor names the sync operation and init builds the edit page before the base
 * starts. From then on refreshCursors carries the record into the boxes, logoTextChanged notes a
 * newly picked picture, and save swaps its path for the name of a copy before the record is
 * stored. m_showing links the first two, so that showing a record does not count as picking a
 * picture.
 */
#include "bkwOEMForm.h"

#include "CatalogSettings.h"
#include "FieldBinding.h"
#include "QObjectAdapter.h"
#include "bkCommandButton.h"
#include "bkContainers.h"
#include "bkCursorAdapter.h"
#include "bkLabels.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkTextBox.h"
#include "bkWaitMessage.h"
#include "bkwWebFormParts.h"
#include "MemberKit.h"
#include "textutils.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace {

const QString kAlias = QStringLiteral("bkoem");

// Gives the source a box is bound to: field("name") is "bkoem.name".
QString field(const char* name) { return kAlias + QLatin1Char('.') + QLatin1String(name); }

bkTextBox* boundBox(QWidget* parent, const char* name, const char* source)
{
    auto* t = new bkTextBox(parent);
    t->setObjectName(QString::fromLatin1(name));
    bk::editors::bindField(t, field(source));
    return t;
}

QLabel* caption(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

bkwOEMForm::bkwOEMForm(QWidget* parent) : bkwMaintForm(parent)
{
    setWindowTitle(QStringLiteral("Brands"));
    m_cSyncClass = QStringLiteral("webAppOEM");
    // One argument, the record's key: runOperation fills it with the current row's pk when the
    // sync runs. It is set in the constructor so that it is there before init.
    m_syncCall = bkwSyncCall{QStringLiteral("syncOEM"), {bkwSyncCall::recordKey}};
    m_lCanAdd = true;
    m_lCanDelete = true;
}

bool bkwOEMForm::init(const QVariantList& values)
{
    // Comes before the base's init, so the page's boxes already exist while that runs.
    buildEditPage();
    if (!bkwMaintForm::init(values)) return false;
    resize(720, 480);
    return true;
}

void bkwOEMForm::addCursorAdapters() { addCursorAdapter(QStringLiteral("oem"), {}, QStringLiteral("name")); }

void bkwOEMForm::addFilterFields()
{
    // transform turns the numeric keys into text, so they can be filtered the way name is.
    addFilterField(QStringLiteral("transform(pk)"));
    addFilterField(QStringLiteral("name"));
    addFilterField(QStringLiteral("transform(oemID)"));
}

void bkwOEMForm::buildEditPage()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(8, 44, 8, 8);
    txtName = boundBox(bkPage2, "txtName", "name");
    txtName->setMaxLength(50);
    cmdProper = bk::forms::addNameRow(grid, bkPage2, txtName);

    pgfOEM = new bkPageFrame(bkPage2);
    pgfOEM->setObjectName(QStringLiteral("pgfOEM"));
    bkPage* general = pgfOEM->addPage(QStringLiteral("&General"));
    bkPage* status = pgfOEM->addPage(QStringLiteral("&Status"));
    grid->addWidget(pgfOEM, 1, 0, 1, 3);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    auto* g = new QGridLayout(general);
    txtDescription = boundBox(general, "txtDescription", "description");
    g->addWidget(caption(general, QStringLiteral("Description")), 0, 0);
    g->addWidget(txtDescription, 0, 1);
    ctrLogo = bk::forms::makePicturePicker(general, QStringLiteral("ctrLogo"));
    if (ctrLogo) {
        // A picker without a text box is still shown, but has no field and notes no change.
        if (QLineEdit* box = bk::forms::pickerBox(ctrLogo)) {
            bk::editors::bindField(box, field("logoSource"));
            // textChanged also fires when code sets the text, which catches the picker's own
            // button. It fires for refreshCursors too, hence the check of m_showing.
            connect(box, &QLineEdit::textChanged, this, [this] { logoTextChanged(); });
        }
        g->addWidget(caption(general, QStringLiteral("Photo")), 1, 0);
        g->addWidget(ctrLogo, 1, 1);
    }
    txtLogoName = boundBox(general, "txtLogoName", "logoName");
    // Display only: the user cannot type here, and notePickedImage empties the box when another
    // picture is picked.
    txtLogoName->setEnabled(false);
    g->addWidget(txtLogoName, 2, 1);
    txtPageTitle = boundBox(general, "txtPageTitle", "pageTitle");
    g->addWidget(caption(general, QStringLiteral("Page Title")), 3, 0);
    g->addWidget(txtPageTitle, 3, 1);
    txtMetaDescription = boundBox(general, "txtMetaDescription", "metaDescription");
    g->addWidget(caption(general, QStringLiteral("Meta Description")), 4, 0);
    g->addWidget(txtMetaDescription, 4, 1);
    txtCountryOfOrigin = boundBox(general, "txtCountryOfOrigin", "countryOfOrigin");
    g->addWidget(caption(general, QStringLiteral("Country of Origin")), 5, 0);
    g->addWidget(txtCountryOfOrigin, 5, 1);
    g->setRowStretch(6, 1);

    auto* s = new QGridLayout(status);
    // May be null, for instance when the class is not in the build; the "Status" page then stays
    // empty and refreshCursors skips the panel.
    ctrStatus = qobject_cast<QWidget*>(bkObjectFactory::createInstance(QStringLiteral("bkwStatus"), {}));
    if (ctrStatus) {
        bk::forms::bindStatusPanel(ctrStatus, kAlias, "oemID");
        ctrStatus->setParent(status);
        s->addWidget(ctrStatus, 0, 0);
    }
    s->setRowStretch(1, 1);
    bkPage2->setLayout(grid);
}

void bkwOEMForm::refreshCursors()
{
    // The values shown are the record's, not a change by the user.
    m_showing = true;
    // The search goes through all levels, so it reaches the boxes on both inner pages and the one
    // inside the picker. Labels and other widgets without a source are passed over.
    for (QWidget* w : bkPage2->findChildren<QWidget*>())
        if (!bk::editors::boundSource(w).isEmpty()) bk::editors::showField(w);
    if (ctrStatus) QMetaObject::invokeMethod(ctrStatus, "refresh");
    m_showing = false;
}

void bkwOEMForm::logoTextChanged()
{
    // Without this, moving to another brand would mark its logo as changed and clear its logoName.
    if (m_showing) return;
    bk::forms::notePickedImage(oCursor(), ctrLogo, "logoChanged", "logoName", txtLogoName);
}

bool bkwOEMForm::save()
{
    bkCursorAdapter* main = oCursor();
    if (main) {
        // Has to happen before the base's save, so that the copy's name is stored and not a path
        // of this workstation. "C:/pics/acme.png" is copied and replaced; for "acme.png" the field
        // is not written at all.
        const QString source = QString::fromStdString(main->getValue(QStringLiteral("logoSource")).toString()).trimmed();
        // A bare name is a copy already in the folder.
        if (source.contains(QLatin1Char('/')) || source.contains(QLatin1Char('\\')))
            main->replace(QStringLiteral("logoSource"), bk::Value(bk::forms::copyPickedImage(source, oWait).toStdString()));
    }
    return bkMaintForm::save();
}
