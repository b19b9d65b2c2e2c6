/*
 * Builds three small option panels and a fee box. A panel creates its controls in build(), after
 * which the base class shows the settings and runs applyRules(). Company name and home state are
 * bound controls, so the binding carries their values. The back-office list is unbound:
 * applyRules() reads cPOSSystem into it, and choose() writes the setting and tells the host
 * window. The fee box stands apart and raises a flag on its window when the typed text leaves the
 * original value.
 */
#include "bkwSmallOptions.h"

#include "DataSession.h"
#include "QObjectAdapter.h"
#include "bkCombobox.h"
#include "bkSettingBinding.h"

#include <QGridLayout>

using namespace bk::options;

QStringList bkwBackOfficeSystemOption::systems()
{
    return {QStringLiteral("Ascend"), QStringLiteral("ARS"),        QStringLiteral("AXiS"),
            QStringLiteral("Celerant"), QStringLiteral("Keystroke"), QStringLiteral("QBO"),
            QStringLiteral("QuickBooks"), QStringLiteral("QuickBooks POS")};
}

QString bkwBackOfficeSystemOption::storedName(const QString& shown)
{
    QString name = shown;
    name.remove(QLatin1Char(' '));
    return name;
}

// The removed blanks can't be computed back, so the one shown name that has a blank is mapped by
// hand. Another such name in systems() needs its own case here, or applyRules() won't find it in
// the list.
QString bkwBackOfficeSystemOption::shownName(const QString& stored)
{
    return stored == QStringLiteral("QuickBooksPOS") ? QStringLiteral("QuickBooks POS") : stored;
}

void bkwBackOfficeSystemOption::build()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    addLabel(this, grid, 0, 0, QStringLiteral("lblBackOfficeSystem"), QStringLiteral("Back Office System"));
    // No binding: the stored name differs from the shown one.
    m_list = addList(this, grid, 0, 1, QStringLiteral("cboBackOfficeSystem"), systems(), {});
    // activated comes from the user's choice alone, not from setCurrentIndex(), so applyRules()
    // and choose() can set the index without running choose() again.
    connect(m_list, &QComboBox::activated, this, [this](int) { choose(m_list->currentText()); });
}

void bkwBackOfficeSystemOption::applyRules()
{
    if (!m_list) return;
    const QString stored = appSetting("cPOSSystem").toString().trimmed();
    m_list->setCurrentIndex(stored.isEmpty() ? -1 : m_list->findText(shownName(stored), Qt::MatchFixedString));
}

void bkwBackOfficeSystemOption::choose(const QString& shown)
{
    guard("choose", [&] {
        const QString name = storedName(shown);
        // Written before the host is told, so that a handler reading cPOSSystem finds the new
        // name.
        setAppSetting("cPOSSystem", name);
        QObject* host = this->host();
        // The host remakes the profile, swaps the group and applies the
        // system's defaults in one place.
        if (host && bk::QObjectAdapter::hasMethod(host, "backOfficeChanged"))
            bk::QObjectAdapter::invoke(host, "backOfficeChanged", {bk::Value(name.toStdString())});
        if (m_list) m_list->setCurrentIndex(m_list->findText(shown, Qt::MatchFixedString));
    });
}

void bkwCompanyNameOption::build()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    addLabel(this, grid, 0, 0, QStringLiteral("lblCompanyName"), QStringLiteral("Company Name"));
    addText(this, grid, 0, 1, QStringLiteral("txtCompanyName"), QStringLiteral("oApp.cCompanyName"), 254)
        ->setMinimumWidth(260);
}

void bkwHomeStateOption::build()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    addLabel(this, grid, 0, 0, QStringLiteral("lblHomeState"), QStringLiteral("Home state"));
    QStringList codes;
    // The host opened the table in its own session.
    const QVariant id = host() ? host()->property("nDataSession") : QVariant();
    bk::DataSession* session = id.isValid() ? bk::DataSession::byId(id.toInt()) : nullptr;
    // Without a session, or without the table in it, the list stays empty.
    if (!session) session = bk::DataSession::currentOrNull();
    if (session) {
        if (bk::CursorPtr states = session->find("states")) {
            for (bk::RecNo r = 1; r <= states->reccount(); ++r)
                codes << QString::fromStdString(states->value(r, "cState").toString()).trimmed();
        }
    }
    addList(this, grid, 0, 1, QStringLiteral("cboHomeState"), codes, QStringLiteral("oApp.cHomeState"));
}

bkwFFLFeeTextbox::bkwFFLFeeTextbox(QWidget* parent) : bkTextBox(parent)
{
    m_name = QStringLiteral("bkwFFLFeeTextbox");
    connect(this, &QLineEdit::textEdited, this, [this](const QString&) { interactiveChange(); });
}

bool bkwFFLFeeTextbox::bindFee(const QString& binding)
{
    if (!bk::ui::bindSetting(this, binding)) return false;
    // An invalid value marks "not taken yet"; binding again later keeps the first original.
    if (!m_uOriginalValue.isValid()) m_uOriginalValue = bk::ui::readSetting(this, binding);
    return true;
}

void bkwFFLFeeTextbox::interactiveChange()
{
    QWidget* host = window();
    if (!host || host->property("lFirearmsResync").toBool()) return;
    bool number = false;
    const double typed = text().trimmed().toDouble(&number);
    // Numbers are compared as numbers: "25.00" typed over 25 is no change. An emptied box is no
    // number, so it is compared as text and differs from "25".
    const bool same = number && m_uOriginalValue.canConvert<double>() ? typed == m_uOriginalValue.toDouble()
                                                                      : text().trimmed() == m_uOriginalValue.toString().trimmed();
    if (!same) host->setProperty("lFirearmsResync", true);
}
