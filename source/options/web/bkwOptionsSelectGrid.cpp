/*
 * Shows a list of on/off settings as a two-column grid of check boxes and captions. Setting up the
 * grid calls getGridData(), which a derived grid overrides to pass its toggles to fill(). That
 * reads the current settings into a cursor, where ticks stay until writeBack() copies each row to
 * its setting.
 */
#include "bkwOptionsSelectGrid.h"

#include "AppServices.h"
#include "DataSession.h"
#include "bkColumn.h"
#include "bkSettingBinding.h"

#include <QHeaderView>
#include <QLineEdit>

namespace {

// The options dialog's own data session when the grid is on it.
bk::DataSession& sessionOf(const QWidget* grid)
{
    // Falls back to the current session when the window has no session number or the number is not
    // known.
    const QVariant id = grid->window()->property("nDataSession");
    if (bk::DataSession* s = id.isValid() ? bk::DataSession::byId(id.toInt()) : nullptr) return *s;
    return bk::DataSession::current();
}

// A value that is not text gives an empty string.
QString trimmedText(const bk::Value& v) { return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString(); }

} // namespace

bkwOptionsSelectGrid::bkwOptionsSelectGrid(QWidget* parent) : bkGrid(parent)
{
    m_name = QStringLiteral("bkwOptionsSelectGrid");
}

bool bkwOptionsSelectGrid::init(const QVariantList& values)
{
    const bool ok = bkGrid::init(values);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Comes after the base set-up because the override binds columns to the grid. Being virtual,
    // it reaches the derived class.
    getGridData();
    return ok;
}

void bkwOptionsSelectGrid::getGridData()
{
    bk::AppServices::current().postMessage(QStringLiteral("You must override the abstract getGridData method"));
}

bool bkwOptionsSelectGrid::save()
{
    bk::AppServices::current().postMessage(QStringLiteral("You must override the abstract save method of the bkwOptionsSelectGrid"));
    return true;
}

void bkwOptionsSelectGrid::fill(const std::vector<Toggle>& toggles)
{
    guard("getGridData", [&] {
        bk::DataSession& session = sessionOf(this);
        // Texts are cut to the 50 characters the fields hold. A variable name must fit, since
        // writeBack() uses the stored text to find the setting.
        m_options = bk::Cursor::create("optionValue L, optionCaption C(50), optionVariable C(50)", alias().toStdString());
        for (const Toggle& t : toggles) {
            const QVariant now = bk::ui::readSetting(this, t.variable);
            m_options->append({bk::Value(now.toBool()), bk::Value(t.caption.left(50).toStdString()),
                               bk::Value(t.variable.left(50).toStdString())});
        }
        m_options->goTop();
        // The cursor has to be open in the session before the columns are bound to it by alias.
        session.openReplacing(m_options);
        const bk::SessionScope scope(session);
        setupColumn(1, alias() + QStringLiteral(".optionValue"), QString(), 30, QStringLiteral("bkGridCheckBox"), QString());
        setupColumn(2, alias() + QStringLiteral(".optionCaption"), QString(), 400, QStringLiteral("bkGridTextBox"), QString());
        if (bkColumn* caption = column(2))
            if (auto* box = qobject_cast<QLineEdit*>(caption->cellControl)) box->setReadOnly(true);
        Refresh();
    });
}

void bkwOptionsSelectGrid::writeBack()
{
    guard("save", [this] {
        // Without an earlier fill() there are no rows, and no setting is touched.
        if (!m_options) return;
        const int value = m_options->fieldIndex("optionValue");
        const int variable = m_options->fieldIndex("optionVariable");
        // Record numbers start at 1, so the last one equals the count.
        for (bk::RecNo r = 1; r <= m_options->reccount(); ++r) {
            if (m_options->isDeleted(r)) continue;
            // A name of a root and a property; nothing of it is evaluated.
            bk::ui::writeSetting(this, trimmedText(m_options->value(r, variable)), m_options->value(r, value).toBool());
        }
    });
}
