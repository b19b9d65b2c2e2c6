/*
 * Fills a dialog of two pages from the application settings and a change log table, and switches
 * between the pages with one button. The constructor builds the pages and controls, init writes
 * the texts and copies the log rows that concern the configured systems into the grid, and
 * toggleChangeLog turns the page and resizes the window. Grid row r and entry r of m_rows are the
 * same log row, which lets showNotes find the notes by row number. resizeEvent places the controls
 * again for each new size.
 */
#include "bkwAboutForm.h"

#include "AppServices.h"
#include "ControlKit.h"
#include "EditorKit.h"
#include "ReferenceTable.h"
#include "bkImageControl.h"
#include "bkLabelControl.h"
#include "bkOKCancelButtons.h"
#include "bkPage.h"
#include "bkPageFrame.h"

#include <QDate>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>

using bk::editors::settingText;
using bk::ui::namedMember;

namespace {

constexpr int kGrowWidth = 220;
constexpr int kGrowHeight = 150;

QString cellText(const bk::CursorPtr& table, bk::RecNo r, const char* field)
{
    // A column the table lacks, or a value that is not text, reads as empty, and concerns takes an
    // empty cell as fitting whatever system is configured.
    const int at = table->fieldIndex(field);
    if (at < 0) return {};
    const bk::Value& v = table->value(r, at);
    return v.isText() ? QString::fromStdString(v.text()).trimmed() : QString();
}

bool concerns(const QString& names, const QString& system)
{
    // The match is by substring: the cell "Alpha, Beta" concerns the system "beta". An empty
    // system name is contained in every cell, so with none configured no row is dropped on its
    // account.
    return names.isEmpty() || names.toLower().contains(system.trimmed().toLower());
}

} // namespace

QString& bkwAboutForm::changeLogTable()
{
    // Static, so a name assigned through the returned reference holds for later calls.
    static QString name = QStringLiteral("changeLog");
    return name;
}

std::vector<bkwAboutForm::LogRow> bkwAboutForm::changeLogFor(const QString& webStore, const QString& backOffice)
{
    std::vector<LogRow> rows;
    const bk::CursorPtr table = bk::loadReferenceTable(changeLogTable().toStdString());
    struct Kept {
        LogRow row;
        QString key;
    };
    std::vector<Kept> kept;
    for (bk::RecNo r = 1; r <= table->reccount(); ++r) {
        if (!concerns(cellText(table, r, "web"), webStore) || !concerns(cellText(table, r, "backoffice"), backOffice))
            continue;
        kept.push_back({{cellText(table, r, "build"), cellText(table, r, "desc"), cellText(table, r, "notes")},
                        cellText(table, r, "build")});
    }
    // Builds compare as text, and the sort is stable, so rows of the same build stay in table
    // order.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.key < b.key; });
    for (Kept& k : kept) rows.push_back(std::move(k.row));
    return rows;
}

// The logo, labels, grid and notes box start as null because their parents, the two pages, are
// made only in the body.
bkwAboutForm::bkwAboutForm(QWidget* parent)
    : bkwModalDialog(Session::Private, parent), pgfAbout(namedMember<bkPageFrame>(this, "pgfAbout")),
      imgLogo(nullptr), lblVersion(nullptr), lblNotice(nullptr), lblPhone(nullptr), grdChangeLog(nullptr),
      lblNotes(nullptr), edtNotes(nullptr), cmdChangeLog(new QPushButton(QStringLiteral("View Change Log"), this))
{
    setName(QStringLiteral("bkwAboutForm"));
    setWindowTitle(QStringLiteral("About Wexmora"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    ctrOKCancel->cmdCancel->setVisible(false);
    QWidget* about = pgfAbout->addPage(QStringLiteral("About"));
    QWidget* log = pgfAbout->addPage(QStringLiteral("Change Log"));
    // With the tab bar hidden, the user changes pages only through cmdChangeLog.
    pgfAbout->tabBar()->hide();
    imgLogo = namedMember<bkImageControl>(about, "imgLogo");
    lblVersion = namedMember<bkLabelControl>(about, "lblVersion");
    lblNotice = namedMember<bkLabelControl>(about, "lblNotice");
    lblPhone = namedMember<bkLabelControl>(about, "lblPhone");
    for (bkLabelControl* l : {lblVersion, lblNotice, lblPhone}) l->setAlignment(Qt::AlignCenter);
    imgLogo->setPicture(bk::ui::graphicsFile(QStringLiteral("graphics\\wexmora wallpaper 72dpi.png")));
    grdChangeLog = new QTableWidget(0, 2, log);
    grdChangeLog->setObjectName(QStringLiteral("grdChangeLog"));
    grdChangeLog->setHorizontalHeaderLabels({QStringLiteral("Build"), QStringLiteral("Desc")});
    grdChangeLog->horizontalHeader()->setStretchLastSection(true);
    grdChangeLog->verticalHeader()->hide();
    grdChangeLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdChangeLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdChangeLog->setSelectionMode(QAbstractItemView::SingleSelection);
    lblNotes = namedMember<bkLabelControl>(log, "lblNotes");
    lblNotes->setText(QStringLiteral("Notes"));
    edtNotes = new QPlainTextEdit(log);
    edtNotes->setObjectName(QStringLiteral("edtNotes"));
    edtNotes->setReadOnly(true);
    cmdChangeLog->setObjectName(QStringLiteral("cmdChangeLog"));
    connect(cmdChangeLog, &QPushButton::clicked, this, [this] { guard("cmdChangeLog", [this] { toggleChangeLog(); }); });
    // This follows the arrow keys as well as clicks. Row -1, for no current cell, empties the
    // notes.
    connect(grdChangeLog, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) { showNotes(row); });
    resize(420, 330);
}

bool bkwAboutForm::init(const QVariantList& values)
{
    if (!bkwModalDialog::init(values)) return false;
    const bk::AppServices& app = bk::AppServices::current();
    lblVersion->setText(QStringLiteral("Version ") + settingText("oApp", "cVersion", app.cVersion()));
    // An empty company name would leave a blank at the end, which trimmed removes.
    lblNotice->setText(QStringLiteral("\u00A9 %1 %2")
                           .arg(QDate::currentDate().year())
                           .arg(settingText("oApp", "cCompanyName", app.cCompanyName()))
                           .trimmed());
    lblPhone->setText(QStringLiteral("Support: ") + settingText("oApp", "cSupportPhone"));
    m_rows = changeLogFor(settingText("oApp", "cWebApp"), settingText("oApp", "cPOSSystem"));
    grdChangeLog->setRowCount(int(m_rows.size()));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        grdChangeLog->setItem(r, 0, new QTableWidgetItem(m_rows[size_t(r)].build));
        grdChangeLog->setItem(r, 1, new QTableWidgetItem(m_rows[size_t(r)].desc));
    }
    // toggleChangeLog works out both widths from this one, so it is taken before the window can
    // grow.
    m_nWidth = width();
    pgfAbout->setActivePage(1);
    return true;
}

void bkwAboutForm::showNotes(int row)
{
    edtNotes->setPlainText(row >= 0 && row < int(m_rows.size()) ? m_rows[size_t(row)].notes : QString());
}

void bkwAboutForm::toggleChangeLog()
{
    // Drawn once, in its new size.
    setUpdatesEnabled(false);
    const QRect g = geometry();
    if (cmdChangeLog->text().startsWith(QLatin1String("View"))) {
        // Half the growth goes to each side: 420 by 330 at x, y becomes 640 by 480 at x - 110, y -
        // 75. The other branch takes the same amounts back, so both must use the same constants.
        setGeometry(g.x() - kGrowWidth / 2, g.y() - kGrowHeight / 2, m_nWidth + kGrowWidth, g.height() + kGrowHeight);
        pgfAbout->setActivePage(2);
        if (grdChangeLog->rowCount() > 0) grdChangeLog->setCurrentCell(0, 0);
        // setCurrentCell gives no signal when that cell was current already, and an empty grid has
        // no current row, so the notes are set here for both cases.
        showNotes(grdChangeLog->currentRow());
        cmdChangeLog->setText(QStringLiteral("Hide Change Log"));
        grdChangeLog->setFocus();
    } else {
        setGeometry(g.x() + kGrowWidth / 2, g.y() + kGrowHeight / 2, m_nWidth, g.height() - kGrowHeight);
        pgfAbout->setActivePage(1);
        cmdChangeLog->setText(QStringLiteral("View Change Log"));
    }
    setUpdatesEnabled(true);
}

void bkwAboutForm::resizeEvent(QResizeEvent* event)
{
    bkwModalDialog::resizeEvent(event);
    const int w = width(), h = height();
    pgfAbout->setGeometry(8, 8, w - 16, h - 58);
    const int pw = pgfAbout->width() - 8;
    imgLogo->setGeometry((pw - 200) / 2, 10, 200, 120);
    lblVersion->setGeometry(4, 140, pw - 8, 20);
    lblNotice->setGeometry(4, 164, pw - 8, 20);
    lblPhone->setGeometry(4, 188, pw - 8, 20);
    const int ph = pgfAbout->height() - 12;
    // The grid takes 55 percent of the height and the notes the rest. In a window 480 high the
    // frame is 422, ph 410 and the grid 225; the notes start at 253 and are 155 high, ending 2
    // short of ph.
    const int gridHeight = ph * 55 / 100;
    grdChangeLog->setGeometry(4, 4, pw - 8, gridHeight);
    lblNotes->setGeometry(4, gridHeight + 8, pw - 8, 18);
    edtNotes->setGeometry(4, gridHeight + 28, pw - 8, ph - gridHeight - 30);
    cmdChangeLog->setGeometry(12, h - 42, 140, 30);
    // The left edge is the button width plus the margin, 172 + 12, so the pair stays 12 from the
    // right edge at either window width.
    ctrOKCancel->setGeometry(w - 184, h - 42, 172, 30);
}
