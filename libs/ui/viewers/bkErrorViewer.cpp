/*
 * Shows the error log in a grid with the long texts of the current entry on pages below, and
 * purges old entries. init reads the log into m_log, opens it in the private session and ties the
 * grid's current row to the cursor position; showEntry then fills the pages from that position.
 * Each window activation moves back to the last entry. purgeLog works on the table file itself,
 * not on m_log, and ends by releasing the viewer.
 */
#include "bkErrorViewer.h"

#include "AppServices.h"
#include "FreeTable.h"
#include "QObjectAdapter.h"
#include "bkCommandButton.h"
#include "bkEditBox.h"
#include "bkErrorMgr.h"
#include "bkGrid.h"
#include "bkOKCancelButtons.h"
#include "bkObjectFactory.h"
#include "bkPage.h"
#include "bkPageFrame.h"
#include "bkRuntimeError.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// One clock for all viewers, kept in a function-local static. It starts as an empty function,
// which purgeBoundary takes as the system time; passing an empty function to setClock brings that
// back.
std::function<QDateTime()>& purgeClock()
{
    static std::function<QDateTime()> c;
    return c;
}

struct MemoPage {
    const char* caption;
    const char* field;
};
// The caption's access key marks the letter the page is reached by.
constexpr MemoPage kPages[] = {{"Long &Description", "longdesc"},
                               {"&Memory", "memory"},
                               {"&Objects", "objects"},
                               {"Stat&us", "status"},
                               {"Call &Stack", "stack"}};

// Milliseconds are dropped: 10:15:30.900 becomes 10:15:30.
bk::DateTime toDateTime(const QDateTime& t)
{
    const QDate d = t.date();
    const QTime tm = t.time();
    return bk::DateTime::fromParts(d.year(), d.month(), d.day(), tm.hour(), tm.minute(), tm.second());
}

} // namespace

bkErrorViewer::bkErrorViewer(QWidget* parent)
    : bkLogViewer(Session::Private, parent), grdError(new bkGrid()), pgfError(new bkPageFrame()),
      cmdPurge(new bkCommandButton())
{
    setName(QStringLiteral("bkErrorViewer"));
    setWindowTitle(QStringLiteral("Error Viewer"));
    ctrOKCancel->cmdCancel->setEnabled(false);
    cmdPurge->setText(QStringLiteral("Purge old entries"));
    connect(cmdPurge, &QAbstractButton::clicked, this, [this] { bk::atBoundary([this] { purgeLog(); }, "purgeLog"); });

    // memos must keep the order of kPages, because showEntry uses one index for both. The object
    // name joins "edt" and the field, as in "edtmemory".
    for (const MemoPage& p : kPages) {
        bkPage* page = pgfError->addPage(QString::fromLatin1(p.caption));
        auto* memo = new bkEditBox(page);
        memo->setReadOnly(true);
        memo->setObjectName(QStringLiteral("edt") + QString::fromLatin1(p.field));
        auto* l = new QVBoxLayout(page);
        l->addWidget(memo);
        memos.push_back(memo);
    }
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(grdError, 1);
    layout->addWidget(pgfError, 1);
    layout->addWidget(cmdPurge, 0, Qt::AlignLeft);
    layout->addWidget(ctrOKCancel, 0, Qt::AlignRight);
    setCentralWidget(body);
    resize(760, 560);
}

bkErrorViewer::~bkErrorViewer() = default;

void bkErrorViewer::setClock(std::function<QDateTime()> c) { purgeClock() = std::move(c); }

// Counts whole calendar days: at 14:20 on the 15th the boundary is 00:00 on the 8th. An entry of
// exactly that moment stays, one of 23:59:59 on the 7th goes.
QDateTime bkErrorViewer::purgeBoundary()
{
    const QDateTime now = purgeClock() ? purgeClock()() : QDateTime::currentDateTime();
    return QDateTime(now.date().addDays(-7), QTime(0, 0));
}

QString bkErrorViewer::logPath() const
{
    bkErrorMgr* em = bkErrorMgr::global();
    return em ? em->logPath() : QString();
}

// False only when there is no log path. A log that cannot be read is traced and replaced by an
// empty cursor of the same schema, so the grid still finds its "log" fields.
bool bkErrorViewer::readLog()
{
    const QString path = logPath();
    if (path.isEmpty()) return false;
    try {
        auto table = bk::FreeTable::open(path.toStdString());
        m_log = table->read();
    } catch (const bkRuntimeError& e) {
        bk::AppServices::current().trace(QStringLiteral("Error log not read: ") + QString::fromStdString(e.message()));
        m_log = bk::Cursor::create(bk::Schema::parse(bkErrorMgr::kLogSchema));
    }
    m_log->setAlias("log");
    if (bk::DataSession* s = privateSession()) s->openReplacing(m_log);
    return true;
}

bool bkErrorViewer::init(const QVariantList& values)
{
    // Comes before the columns are set up, since these name their fields as "log.datetime" and so
    // on.
    readLog();
    if (bk::DataSession* s = privateSession()) {
        // Makes the private session the current one while the columns are bound, as "log" is open
        // there.
        bk::SessionScope scope(*s);
        const char* fields[] = {"datetime", "errorno", "lineno", "procedure"};
        for (int i = 0; i < 4; ++i)
            grdError->setupColumn(i + 1, QStringLiteral("log.") + QLatin1String(fields[i]), QLatin1String(fields[i]),
                                  i == 0 ? 140 : i == 3 ? 100 + 66 : 100, QStringLiteral("bkTextBox"), QString());
    }
    grdError->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A view without a model has no selection model. The connection belongs to the selection model
    // present now; setting another model on the grid later would bring a new one without it.
    if (grdError->selectionModel())
        connect(grdError->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) {
                    // Grid rows count from 0 and records from 1, so row 4 is record 5.
                    if (m_log && current.isValid()) m_log->goTo(current.row() + 1);
                    showEntry();
                });
    return bkLogViewer::init(values);
}

// Reads at the cursor's current position, so the cursor must be moved first. No log, end of file
// or a value that is not text empties the page, so nothing of the previous entry remains.
void bkErrorViewer::showEntry()
{
    for (std::size_t i = 0; i < memos.size(); ++i) {
        const bk::Value v = m_log && !m_log->eof() ? m_log->get(kPages[i].field) : bk::Value();
        memos[i]->setValue(v.isText() ? QString::fromStdString(v.text()) : QString());
    }
}

void bkErrorViewer::selectNewest()
{
    if (!m_log) return;
    m_log->goTop();
    grdError->Refresh();
    m_log->goBottom();
    grdError->Refresh();
    const int rows = static_cast<int>(m_log->reccount());
    if (rows > 0) grdError->setCurrentIndex(grdError->model()->index(rows - 1, 0));
    // Called directly because setting a row that is already current sends no change signal; it
    // also empties the pages when the log has no rows.
    showEntry();
    grdError->setFocus();
}

bool bkErrorViewer::event(QEvent* e)
{
    const bool handled = bkLogViewer::event(e);
    if (e->type() == QEvent::WindowActivate) selectNewest();
    return handled;
}

bool bkErrorViewer::purgeLog()
{
    bk::AppServices& app = bk::AppServices::current();
    const QString question = QStringLiteral("This process will remove all error log entries older than\r\n") +
                             QStringLiteral("7 days. The log viewer will close to complete this process.\r\n\r\n") +
                             QStringLiteral("Continue?");
    if (!app.yesNo(question)) return false;
    hide();

    // The progress window is optional and driven by method name. QPointer turns null if the object
    // is destroyed meanwhile, so each use tests it again.
    QPointer<QObject> progress = bkObjectFactory::instance().make(QStringLiteral("progress"));
    if (progress) {
        QMetaObject::invokeMethod(progress, "show", Q_ARG(int, 2));
        bk::QObjectAdapter::writeProperty(progress, "Caption", QStringLiteral("Purge error log..."));
    }
    const bk::DateTime boundary = toDateTime(purgeBoundary());
    const QString path = logPath();
    QString failed;
    try {
        auto table = bk::FreeTable::open(path.toStdString());
        auto rows = table->read();
        const std::vector<int64_t> recnos = table->recnos();
        const int field = rows->fieldIndex("datetime");
        std::vector<int64_t> old;
        for (bk::RecNo r = 1; r <= rows->reccount(); ++r) {
            const bk::Value& v = rows->value(r, field);
            // recnos runs parallel to the rows read, whose positions can differ from record
            // numbers: with recnos 2, 5, 9 an old second row means deleting record 5. Entries
            // without a usable date are kept.
            if (v.isDateTime() && !v.dateTime().isEmpty() && v.dateTime() < boundary) old.push_back(recnos[r - 1]);
        }
        if (progress) QMetaObject::invokeMethod(progress, "setTotal", Q_ARG(qint64, qint64(old.size())), Q_ARG(bool, false));
        // One record per call, so that the progress advances with each deletion.
        for (int64_t recno : old) {
            table->deleteRecords({recno});
            if (progress) QMetaObject::invokeMethod(progress, "update", Q_ARG(QVariant, QVariant()));
        }
    } catch (const bkRuntimeError& e) {
        failed = QString::fromStdString(e.message());
        app.trace(QStringLiteral("Error log purge: ") + failed);
    }
    // The physical removal needs the log to itself; while another process
    // holds it the entries stay deleted (and hidden) until a later purge.
    bkErrorMgr* em = bkErrorMgr::global();
    // The error manager lets go of its tables before the exclusive open, and loads them again
    // afterwards whether or not the pack succeeded.
    if (em) em->closeTables();
    try {
        bk::FreeTable::open(path.toStdString(), true)->pack();
    } catch (const bkRuntimeError&) {
    }
    if (em) em->load();
    app.postMessage(failed.isEmpty() ? QStringLiteral("Purge complete.")
                                     : QStringLiteral("The error log could not be purged: ") + failed);
    if (auto* window = qobject_cast<bkForm*>(progress.data())) window->release();
    release();
    return true;
}
