/*
 * Asks whether a deleted landing page should redirect, and checks the target before closing. The
 * option buttons drive refreshRef() and the type list drives refreshLabel(), so the reference box
 * and its label follow the choices. ok() stores the decision in m_lCreateRedirect and hides the
 * dialog, leaving the values in the controls for the host to read.
 */
#include "bkwLandingPageDelete.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "bkCombobox.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkOptionGroup.h"
#include "bkTextBox.h"
#include "textutils.h"

#include <QRadioButton>

bkwLandingPageDelete::bkwLandingPageDelete(QWidget* parent)
    : bkwModalDialog(parent),
      opgRedirect(bk::ui::namedMember<bkOptionGroup>(this, "opgRedirect")),
      cboType(bk::ui::namedMember<bkCombobox>(this, "cboType")),
      lblRef(bk::ui::namedMember<bkLabelControl>(this, "lblRef")),
      txt301URL(bk::ui::namedMember<bkTextBox>(this, "txt301URL"))
{
    setName(QStringLiteral("bkwLandingPageDelete"));
    setWindowTitle(QStringLiteral("Delete Landing Page"));
    resize(420, 176);
    opgRedirect->button(1)->setText(QStringLiteral("Redirect to URL:"));
    opgRedirect->button(2)->setText(QStringLiteral("No redirect"));
    opgRedirect->setValue(1);
    cboType->addItems({QStringLiteral("manual"), QStringLiteral("product"), QStringLiteral("category")});
    cboType->setCurrentIndex(0);
    txt301URL->setMaxLength(kRefWidth);
    ctrOKCancel->cmdOK->setText(QStringLiteral("&Delete"));

    opgRedirect->setGeometry(12, 10, 160, 56);
    cboType->setGeometry(180, 12, 120, 24);
    lblRef->setGeometry(12, 78, 64, 22);
    txt301URL->setGeometry(80, 76, 328, 24);
    ctrOKCancel->setGeometry(width() - 196, height() - 44, 184, 30);

    // A switch toggles both buttons, so only the one going on triggers the refresh.
    for (int n : {1, 2})
        connect(opgRedirect->button(n), &QRadioButton::toggled, this, [this](bool on) {
            if (on) refreshRef();
        });
    connect(cboType, &QComboBox::currentTextChanged, this, [this] { refreshLabel(); });
    // The defaults were set before the handlers were connected, so both refreshes are run once by
    // hand.
    refreshLabel();
    refreshRef();
}

bool bkwLandingPageDelete::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    opgRedirect->init();
    cboType->init();
    return true;
}

QString bkwLandingPageDelete::c301Type() const { return cboType->currentText(); }
void bkwLandingPageDelete::setC301Type(const QString& type) { cboType->setCurrentText(type); }
QString bkwLandingPageDelete::c301Ref() const { return txt301URL->text(); }
void bkwLandingPageDelete::setC301Ref(const QString& ref) { txt301URL->setValue(ref); }

void bkwLandingPageDelete::refreshRef()
{
    const bool redirect = opgRedirect->value() == 1;
    // Going back to "Redirect to URL:" gives an enabled but empty box, as the old text was
    // cleared.
    txt301URL->setEnabled(redirect);
    // A reference nobody can see being kept would still be stored.
    if (!redirect) txt301URL->setValue(QString());
}

void bkwLandingPageDelete::refreshLabel()
{
    lblRef->setText(c301Type() == QLatin1String("manual") ? QStringLiteral("URL") : QStringLiteral("Web PK"));
}

bool bkwLandingPageDelete::isValidRedirect(const QString& type, const QString& ref)
{
    if (type == QLatin1String("manual"))
        return ref.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
               ref.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) || ref.startsWith(QLatin1Char('/'));
    if (type == QLatin1String("product") || type == QLatin1String("category"))
        return bk::isnumeric(bk::Value(ref.toStdString()));
    return false;
}

void bkwLandingPageDelete::ok()
{
    // Set anew on each attempt, so the result reflects the current choice and not an earlier
    // value.
    m_lCreateRedirect = true;
    // Without a redirect there is nothing to check, so the dialog closes whatever the type list
    // says.
    if (opgRedirect->value() == 2) {
        m_lCreateRedirect = false;
        hide();
        return;
    }
    if (isValidRedirect(c301Type(), c301Ref())) {
        hide();
        return;
    }
    bk::AppServices::current().postMessage(QStringLiteral("Invalid Redirect."));
}
