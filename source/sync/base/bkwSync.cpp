/*
 * Carries a sync run from the run lock to the closing summary. start() takes the lock, opens a
 * fresh log and creates the table objects; sync() then goes through the steps in a fixed order and
 * ends with the plugin hook, the summary and, after errors, the log viewer. The steps share the
 * log, the counters and the cancel flag: logWarning() and logError() raise counts that summary()
 * prints, and cancelSync() sets the flag that sync() tests between steps. The step methods in
 * their form here announce the step and return true without moving data.
 */
#include "bkwSync.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "QObjectAdapter.h"
#include "ReferenceTable.h"
#include "SyncLog.h"
#include "SyncRunLock.h"
#include <QFile>
#include "bkXMLBuilder.h"
#include "bkwCursorAdapter.h"

using bk::AppServices;
using bk::QObjectAdapter;
using bk::sync::SyncLog;
using bk::sync::SyncRunLock;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kRunningHere = QStringLiteral("Sync running on another workstation.");
const QString kRunningElsewhere = QStringLiteral("Sync already running on another workstation.");

bool webFlag(const char* name) { return bk::catalog::settingFlag("oWebApp", name); }

bool sameText(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// "back office" -> "Back Office".
QString capitalised(const QString& text)
{
    // Lower-cased first, so "BACK OFFICE" comes out the same way. A capital is given just at the
    // start and right after white space: "3d view" becomes "3d View", because the digit has
    // already used up the word's start.
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

QString counted(int n, const char* word, const char* tail)
{
    // The tail brings its own leading space: 1 gives "1 product added.", 0 and 2 give "0 products
    // added." and "2 products added.".
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(word) + (n == 1 ? QString() : QStringLiteral("s")) +
           QLatin1String(tail);
}

QString readIfPresent(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text, so a log entry can be written before a
    // request or response exists.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The application's XML folder (oApp.cXMLPath), ending with a separator.
QString xmlFolder()
{
    QString path = bk::catalog::settingText("oApp", "cXMLPath");
    // An empty setting stays empty: a separator added to it would point at the root folder. Both
    // kinds of slash count as an ending.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return path;
}

} // namespace

bkwSync::bkwSync(QObject* parent) : bkwSyncEngine(parent)
{
    m_name = QStringLiteral("bkwSync");
    m_lSyncQuantities = false;
    m_lSyncCategories = true;
    m_lSyncSubCategories = true;
    m_lSyncSalesReps = true;
    m_lSyncCustomers = true;
    m_lSyncOEM = true;
    m_lSyncProducts = true;
    m_lSyncFamilies = true;
    m_lSyncImages = true;
    // Unlike the fixed defaults above, this switch comes from the web profile and is read once, at
    // construction.
    m_lSyncProdStatuses = webFlag("lSyncProductStatus");
    // The name is joined on directly, so cGlobalPath() has to end with a separator. The run lock
    // and the log are both derived from this one path.
    m_cLogFile = AppServices::current().cGlobalPath() + QStringLiteral("SyncLog");
}

bkwSync::~bkwSync() = default;

QString bkwSync::origin(const char* method) const
{
    // Hooks and traces ask for it on every row of a pull: one allocation.
    const QLatin1String head("PROCEDURE "), tail(" bkwSync");
    const QLatin1String cls(metaObject()->className()), name(method);
    QString out;
    out.reserve(head.size() + cls.size() + 1 + name.size() + tail.size());
    out.append(head).append(cls).append(QLatin1Char('.')).append(name).append(tail);
    return out;
}

std::vector<bkwSync::TableMember> bkwSync::tableMembers()
{
    // The category setting decides up to three entries. Left at its default, "category2", it gives
    // "category2" and "subcategory2", and both link members use "catLink"; with exactly "category"
    // the subcategory links get "subCatLink" instead.
    const QString local = bk::catalog::settingText("oWebApp", "cClassLocalCategory", QStringLiteral("category2"));
    const bool linked = bk::catalog::settingFlag("oApp", "lUseLinkedCustomFields");
    return {
        {"oCategories", local},
        {"oSubCategories", QStringLiteral("sub") + local},
        {"oCatLink", QStringLiteral("catLink")},
        {"oSubCatLink", local == QLatin1String("category") ? QStringLiteral("subCatLink") : QStringLiteral("catLink")},
        {"oCoupons", QStringLiteral("coupon")},
        {"oCustomers", QStringLiteral("customer")},
        {"oCustomFields", linked ? QStringLiteral("cfLink") : QStringLiteral("customField")},
        {"oFamilies", QStringLiteral("family")},
        {"oFamilyProducts", QStringLiteral("familyProduct")},
        {"oInvoices", QStringLiteral("invoice")},
        {"oInvoiceDetails", QStringLiteral("invoiceDetail")},
        {"oOEM", QStringLiteral("oem")},
        {"oProducts", QStringLiteral("product")},
        {"oProductsRelated", QStringLiteral("productRelated")},
        {"oRedirects", QStringLiteral("redirect")},
    };
}

void bkwSync::makeTables()
{
    for (const TableMember& m : tableMembers()) getObjectRef(m.key, QString::fromLatin1(m.property));
}

bkwCursorAdapter* bkwSync::table(const char* name) const
{
    // Gives null when the property is missing or empty or holds an object of another class, so
    // callers have to test the result.
    return qobject_cast<bkwCursorAdapter*>(property(name).value<QObject*>());
}

// ---- start and the run ----

bool bkwSync::start()
{
    return guard("start", [&] {
        // Cleared first, so that after a failed logInfo() the flag tells a refusal by a running
        // sync in this call from another failure.
        m_refusedRunning = false;
        // The last argument makes logMessage() go through startLog(), which takes the run lock.
        // The tables are made after that, so a refused start creates none.
        if (!logInfo(QStringLiteral("----- Begin log -----"), origin("start"), true)) {
            if (m_refusedRunning) refusedForRunningSync();
            AppServices::current().postMessage(m_cErrorText);
            return false;
        }
        makeTables();
        markStarted();
        return true;
    });
}

QDateTime bkwSync::sync(const QString& type)
{
    beforeSync(type);
    const bool invoices = sameText(type, "invoices");
    const bool web = sameText(m_cType, "Web");
    // Tested afresh before each step, so a cancel during one step skips the following ones that go
    // through it.
    auto go = [this](bool flag) { return flag && !m_lCancel; };
    if (type.isEmpty()) {
        // Quantities run twice, first for products and then for families; a cancel in the first
        // pass skips the second.
        if (go(m_lSyncQuantities)) syncQuantities(false);
        if (go(m_lSyncQuantities)) syncQuantities(true);
        if (go(m_lSyncCategories)) syncCategories();
        if (go(m_lSyncSubCategories)) syncSubCategories();
        if (go(m_lSyncSalesReps)) syncSalesReps();
        if (go(m_lSyncCustomers)) syncCustomers();
        if (go(m_lSyncOEM)) syncOEM();
        if (web && go(m_lSyncProdStatuses)) syncProdStatuses();
        if (go(m_lSyncProducts)) syncProducts(false, false);
        if (go(m_lSyncFamilies)) {
            syncFamilies();
            // In one-pass mode the family step sends each family's members itself.
            if (!webFlag("lSyncFamiliesOnePass") && !m_lCancel) syncFamilyProducts();
        }
        // Gated by the profile alone: after a cancel they still open, and
        // their loops end at once on the flag.
        if (web && webFlag("lSyncCoupons")) syncCoupons();
        if (web && webFlag("lSyncRedirects")) syncRedirects();
    } else if (invoices && !m_lCancel) {
        syncInvoices();
    }
    // Reached after a cancel too, and also when the type is neither empty nor "invoices" and no
    // step has run. The hook comes before the summary, so counters or a message it changes on this
    // object still show there.
    afterSync(type);
    emit progressHide();
    const QString text = summary(type);
    logInfo(text, origin("sync"));
    emit postMessage(text, false, 0, 600000, true);
    showLog();
    // A null time marks a cancelled run, so a caller can tell it from a finished one and keep its
    // former last-run stamp.
    return m_lCancel ? QDateTime() : QDateTime::currentDateTime();
}

QString bkwSync::summary(const QString& type) const
{
    QString s = m_cType + QStringLiteral(" sync complete.  ");
    // The notice goes in front of the usual text, so a cancelled run still reports what it had
    // done up to then.
    if (m_lCancel) s = QStringLiteral("*****  SYNC CANCELLED PREMATURELY  *****") + kCRLF + kCRLF + s;
    s += kCRLF + kCRLF;
    if (!m_cMessage.isEmpty()) s += m_cMessage + kCRLF;
    if (!sameText(type, "invoices")) {
        // A full run reports quantities, products, warnings and errors, with zero counts included.
        // The invoice form below reports orders instead and mentions its own errors and warnings
        // just when there are some.
        s += QString::number(m_nQtyUpd) + QStringLiteral(" quantities updated.  ") + kCRLF;
        s += counted(m_nProductsAdd, "product", " added.  ") + kCRLF;
        s += counted(m_nProductsUpd, "product", " updated.  ") + kCRLF;
        s += counted(m_nWarnings, "warning", " occurred during sync.") + kCRLF;
        s += counted(m_nErrors, "error", " occurred during sync.");
        return s;
    }
    s += counted(m_nInvoiceAdd, "order", " added.") + kCRLF + counted(m_nInvoiceUpd, "order", " updated.");
    if (m_nInvoiceErrors > 0)
        s += kCRLF + kCRLF + QStringLiteral(">>>>>  ") + QString::number(m_nInvoiceErrors) +
             QStringLiteral(" error(s) occurred. Review invoice notes for specific errors.  <<<<<");
    if (m_nInvoiceWarnings > 0)
        s += kCRLF + kCRLF + QStringLiteral("-----  ") + QString::number(m_nInvoiceWarnings) +
             QStringLiteral(" warning(s) occurred. Review invoice notes for specifics.  -----");
    return s;
}

void bkwSync::afterSync(const QString& type)
{
    AppServices::current().runPlugin(origin("afterSync"), this, {type});
}

void bkwSync::cancelSync()
{
    // Sets a flag and returns; nothing is interrupted here. sync() sees it before the next step,
    // and a step with a loop of its own has to test it there.
    m_lCancel = true;
    AppServices::current().trace(QStringLiteral("Sync cancelled"), origin("cancelSync"));
}

// ---- the sync log and the run lock ----

bool bkwSync::isRunning()
{
    return guard("isRunning", [&] {
        // An engine that holds the run lock asks only about generation 1.
        if (!m_runLock) {
            // The run lock is asked before the log. A holder in this process gives true without a
            // new error text; one elsewhere also sets the text.
            switch (SyncRunLock::holder(SyncRunLock::current(m_cLogFile))) {
            case SyncRunLock::Holder::ThisProcess: return true;
            case SyncRunLock::Holder::Elsewhere: m_cErrorText = kRunningElsewhere; return true;
            case SyncRunLock::Holder::Nobody: break;
            }
        }
        if (!m_log) m_log = std::make_unique<SyncLog>(m_cLogFile);
        // The log is asked as well, so a log held by someone counts as a running sync even when
        // nobody holds the run lock.
        switch (m_log->testFirst()) {
        case SyncLog::First::HeldHere: return true;
        case SyncLog::First::HeldElsewhere: m_cErrorText = kRunningElsewhere; return true;
        default: return false;
        }
    });
}

bool bkwSync::startLog()
{
    // This engine's own log is closed before isRunning() tests the same file.
    if (m_log) m_log->close();
    // Taken before isRunning() is called: with the lock in hand that method skips the question
    // about the holder, which would otherwise concern this very engine. A lock kept from an
    // earlier start is used again.
    if (!m_runLock) m_runLock = SyncRunLock::take(SyncRunLock::current(m_cLogFile));
    if (!m_runLock || isRunning()) {
        // A refusal gives the lock back, so this engine does not block others. The text set here
        // replaces the one isRunning() may have left, and the flag tells start() why it failed.
        m_runLock.reset();
        m_cErrorText = kRunningHere;
        m_refusedRunning = true;
        return false;
    }
    if (!m_log) m_log = std::make_unique<SyncLog>(m_cLogFile);
    // Rotated after the lock and the test have both passed, so a refused start leaves the log of
    // the running sync as it is.
    m_log->rotate();
    return true;
}

bool bkwSync::logMessage(const QString& message, const QString& origin, bool newLog, const QString& type)
{
    // Without a log the call succeeds at once, before the trace and before startLog(), so no run
    // lock is taken either.
    if (m_lNoLog) return true;
    AppServices& app = AppServices::current();
    app.trace(message, origin);
    // The second word of what origin() builds: "PROCEDURE bkwSync.start bkwSync" gives
    // "bkwSync.start".
    QString method = origin.section(QLatin1Char(' '), 1, 1);
    QString text = message;
    if (newLog) {
        // The opening entry replaces the caller's message, which goes to the trace alone. With the
        // type "back office" it reads "Back Office sync begins." after the company name.
        text = app.cCompanyName() + QLatin1Char(' ') + capitalised(m_cType) + QStringLiteral(" sync begins. (v. ") +
               app.cVersion() + QStringLiteral("; workstation: ") + bk::catalog::computerName() +
               QStringLiteral("; user: ") + bk::catalog::userName() + QStringLiteral(" )");
        method.clear();
        if (!startLog()) return false;
    } else if (!m_log) {
        // Entries written without start() open the log on demand; this path neither rotates it nor
        // asks for the run lock.
        m_log = std::make_unique<SyncLog>(m_cLogFile);
    }
    const QString folder = xmlFolder();
    // An entry without a type is filed as an error. The request and response files are read at
    // this moment, so the entry carries the exchange they hold when it is written.
    m_log->append(bk::DateTime::now(), type.isEmpty() ? QStringLiteral("error") : type, method, text,
                  readIfPresent(folder + QStringLiteral("request.xml")),
                  readIfPresent(folder + QStringLiteral("response.xml")));
    return true;
}

bool bkwSync::logInfo(const QString& message, const QString& origin, bool newLog)
{
    return logMessage(message, origin, newLog, QStringLiteral("info"));
}

bool bkwSync::logWarning(const QString& message, const QString& origin)
{
    // Counted before logging, so the summary is right even when logging is switched off.
    ++m_nWarnings;
    return logMessage(message, origin, false, QStringLiteral("warning"));
}

bool bkwSync::logError(const QString& message, const QString& origin)
{
    ++m_nErrors;
    return logMessage(message, origin, false, QStringLiteral("error"));
}

void bkwSync::showLog()
{
    // Warnings alone do not bring up the viewer, and a quiet run does not show it even after
    // errors.
    if (m_nErrors < 1 || AppServices::current().lQuiet()) return;
    if (!m_log || !m_log->isOpen()) return;
    // Closed before the preview, so a run elsewhere is not kept from its
    // log while the user reads; the run lock stays with the engine.
    m_log->close();
    if (QObject* app = QObjectAdapter::globalObject("oApp"))
        if (QObjectAdapter::hasMethod(app, "viewSyncLog")) QObjectAdapter::invoke(app, "viewSyncLog", {bk::Value(1)});
}

// ---- friendly error texts ----

bkXMLBuilder* bkwSync::xmlBuilder()
{
    return qobject_cast<bkXMLBuilder*>(getObjectRef(QStringLiteral("xmlBuilder"), QStringLiteral("oXMLBuilder")));
}

QString bkwSync::translateError(const QString& errorText)
{
    AppServices& app = AppServices::current();
    app.trace(QStringLiteral("Error to translate: ") + errorText, origin("translateError"));
    // Loaded at the first call and kept for the life of the process, so later changes to the table
    // are not seen until a restart.
    static const bk::CursorPtr table = bk::loadReferenceTable("xwError", {{"xwError", "xwError", {}, false}});
    QString answer = errorText;
    // Empty text is not looked up: in a search by beginnings it would match whatever key comes
    // first. Without a match the answer stays the original text.
    if (!errorText.isEmpty()) {
        // Decoded before it is upper-cased, so that an entity's own name
        // ("&amp;") is still known when it is read.
        std::string searched = errorText.toStdString();
        if (bkXMLBuilder* b = xmlBuilder()) searched = b->htmlDecode(searched);
        // Upper-cased through QString, so that accented letters change too, which a byte-wise
        // conversion of the UTF-8 text would miss. "Size &amp; colour" is searched as "SIZE &
        // COLOUR".
        searched = QString::fromStdString(searched).toUpper().toStdString();
        // Exact off: a key that begins with the searched text matches.
        if (table->seek(bk::Value(searched), "xwError", 0))
            answer = QString::fromStdString(table->value(table->recno(), "wxError").toString()).trimmed();
    }
    app.trace(QStringLiteral("Translated error: ") + answer, origin("translateError"));
    return answer;
}

// ---- the steps' base forms ----

QString bkwSync::caption(const QString& words) const
{
    // "Syncing brands" with the direction "up" gives "Syncing brands up..."; without a direction,
    // "Syncing brands...".
    return words + (m_cSyncDirection.isEmpty() ? QString() : QLatin1Char(' ') + m_cSyncDirection) + QStringLiteral("...");
}

void bkwSync::openStep(const QString& line, const QString& words, const char* method)
{
    // The log line comes first, then the display is cleared, then the caption is set; the result
    // of logging is not looked at, so a step goes on without its line.
    logInfo(line, origin(method));
    emit progressReset();
    emit progressCaption(caption(words));
}

bool bkwSync::syncQuantities(bool families)
{
    // Both passes share the method name in the log, so the opening line is what tells product from
    // family quantities.
    openStep(families ? QStringLiteral("----- Begin family product quantity sync -----")
                      : QStringLiteral("----- Begin product quantity sync -----"),
             families ? QStringLiteral("Syncing family product quantities") : QStringLiteral("Syncing product quantities"),
             "syncQuantities");
    return true;
}

bool bkwSync::syncCategories()
{
    openStep(QStringLiteral("----- Begin category sync -----"), QStringLiteral("Syncing categories"), "syncCategories");
    return true;
}

bool bkwSync::syncSubCategories()
{
    openStep(QStringLiteral("----- Begin subcategory sync -----"), QStringLiteral("Syncing subcategories"),
             "syncSubCategories");
    return true;
}

bool bkwSync::syncSalesReps()
{
    openStep(QStringLiteral("----- Begin sales rep sync -----"), QStringLiteral("Syncing sales reps"), "syncSalesReps");
    return true;
}

bool bkwSync::syncCustomers()
{
    openStep(QStringLiteral("----- Begin customer sync -----"), QStringLiteral("Syncing customers"), "syncCustomers");
    return true;
}

bool bkwSync::syncOEM()
{
    // The log says OEM while the user reads "brands"; a search in the log has to use the first
    // word.
    openStep(QStringLiteral("----- Begin OEM sync -----"), QStringLiteral("Syncing brands"), "syncOEM");
    return true;
}

bool bkwSync::syncProdStatuses()
{
    openStep(QStringLiteral("----- Begin product status sync -----"), QStringLiteral("Syncing product statuses"),
             "syncProdStatuses");
    return true;
}

bool bkwSync::syncProducts(bool families, bool import)
{
    // This step clears the display before its opening line.
    emit progressReset();
    logInfo(families ? QStringLiteral("----- Begin family sync -----") : QStringLiteral("----- Begin product sync -----"),
            origin("syncProducts"));
    // Families take precedence over the import flag, which changes the caption alone: an import of
    // products shows "Importing products..." but is logged as "Begin product sync".
    emit progressCaption(caption(families ? QStringLiteral("Syncing families")
                                          : (import ? QStringLiteral("Importing") : QStringLiteral("Syncing")) +
                                                QStringLiteral(" products")));
    return true;
}

bool bkwSync::syncFamilies()
{
    openStep(QStringLiteral("----- Begin family sync -----"), QStringLiteral("Syncing families"), "syncFamilies");
    return true;
}

bool bkwSync::syncFamilyProducts()
{
    const QString line = QStringLiteral("----- Begin family product sync -----");
    // One pass: called once per family, the line opens the run's members once.
    if (webFlag("lSyncFamiliesOnePass")) {
        // No progress signals on this path: the display belongs to the family step that is
        // calling, and clearing it for each family would lose its place. The flag is not cleared
        // here, so the line stays out until something else resets it.
        if (!m_lFamProdLogStarted) logInfo(line, origin("syncFamilyProducts"));
        m_lFamProdLogStarted = true;
        return true;
    }
    openStep(line, QStringLiteral("Syncing family products"), "syncFamilyProducts");
    return true;
}

bool bkwSync::syncCoupons()
{
    openStep(QStringLiteral("----- Begin coupon sync -----"), QStringLiteral("Syncing coupons"), "syncCoupons");
    return true;
}

bool bkwSync::syncRedirects()
{
    openStep(QStringLiteral("----- Begin redirect sync -----"), QStringLiteral("Syncing redirects"), "syncRedirects");
    return true;
}

bool bkwSync::syncInvoices()
{
    // The log speaks of invoices, the caption and the summary of orders; both mean the same rows.
    openStep(QStringLiteral("----- Begin invoice sync -----"), QStringLiteral("Syncing orders"), "syncInvoices");
    return true;
}
