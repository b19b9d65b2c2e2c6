/*
 * Sends the unsynced orders to the back office and records on each order how it went. One pass
 * over the filtered invoices builds an XML element per order part and remembers in a parallel list
 * which order it belongs to. The writer takes all elements at once, and its result rows are then
 * matched back to the parts, gathered per order and saved. The order's merchant notes carry state
 * between runs: an error or warning block there lists the parts already written, and the next run
 * reads it to leave those out.
 */
#include "bkwSyncPOS.h"

#include "AppServices.h"
#include "CatalogSettings.h"
#include "OrderStatus.h"
#include "QObjectAdapter.h"
#include "bkwInvoice.h"
#include "bkwInvoiceCursorAdapter.h"
#include "textutils.h"

#include <QFile>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <sstream>
#include <vector>

using bk::Value;
using bk::catalog::settingFlag;
using bk::catalog::settingText;

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Common start of both block kinds, "{WXError" and "{WXWarning", so one search finds either.
const QString kBlockStart = QStringLiteral("{WX");
// Written by syncInvoices and searched for by writtenBefore on the next run. If the two ever
// differed, parts already written would be sent twice.
const QString kWrittenParts = QStringLiteral("Written parts: ");

QString text(const Value& v) { return v.isText() ? QString::fromStdString(v.text()) : QString(); }

// One Invoice element handed to the writer and the order it belongs to.
struct SentPart {
    QString name; // the element's InvoiceNumber text
    // The order's primary key, not its number; the final update seeks by it.
    int64_t order = 0;
    bool split = false;
};

// What the writer's rows said about the parts of one order.
struct Outcome {
    QString number;  // as the rows name the order, for the trace
    QStringList written;
    QStringList problems; // "<part>: <message>" of split orders
    QString message;      // the last message, for an order sent whole
    bool failed = false;
    bool warned = false;
    bool split = false;
    QStringList markups;
};

// The parts an earlier run wrote for the order, as its last block lists them.
QStringList writtenBefore(const QString& notes)
{
    // The search for the list starts at the block, so the same words in the merchant's own text
    // before it are ignored. Notes ending in "{WXWarning ... Written parts: 7, 7-1}" give "7" and
    // "7-1"; notes without a block or without a list give an empty list.
    const int start = int(notes.indexOf(kBlockStart));
    if (start < 0) return {};
    const int at = int(notes.indexOf(kWrittenParts, start));
    if (at < 0) return {};
    QString list = notes.mid(at + kWrittenParts.size());
    // The closing brace that block() appends ends the list.
    const int end = int(list.indexOf(QLatin1Char('}')));
    if (end >= 0) list = list.left(end);
    QStringList parts;
    for (const QString& p : list.split(QStringLiteral(", "), Qt::SkipEmptyParts)) parts << p.trimmed();
    return parts;
}

// The notes without this step's last block, ready for a new one.
QString notesBeforeBlock(const QString& notes)
{
    // Empty notes stay empty. Any others come back ending in CRLF, so a new block starts on its
    // own line. Everything from the first "{WX" to the end is dropped, which is why the block has
    // to be the last thing in the notes.
    if (notes.isEmpty()) return notes;
    QString kept = notes;
    const int start = int(kept.indexOf(kBlockStart));
    if (start >= 0) kept = QString::fromStdString(bk::striplastcrlf(kept.left(start).toStdString()));
    return kept + kCRLF;
}

QString block(bool error, const QString& body)
{
    // Both openings must keep beginning with kBlockStart, or the block would be neither read back
    // nor replaced.
    return (error ? QStringLiteral("{WXError") : QStringLiteral("{WXWarning")) + kCRLF +
           QString(30, error ? QLatin1Char('=') : QLatin1Char('-')) + kCRLF + body + QStringLiteral("}");
}

bool matches(const SentPart& part, qint64 number, const QString& receipt)
{
    // A row with a number is compared by the number taken from the part's name, which several
    // parts of one order can share; a row without one must equal the whole name.
    return number > 0 ? bkwInvoice::getInvoiceNumber(part.name) == number : part.name == receipt;
}

} // namespace

bool bkwSyncPOS::syncInvoices()
{
    bk::AppServices& app = bk::AppServices::current();
    const QString from = origin("syncInvoices");
    auto trace = [&](const QString& message) {
        if (app.lTraceEnabled()) app.trace(message, from);
    };
    const QString system = settingText("oApp", "cPOSSystem");

    m_cSyncDirection.replace(QStringLiteral("from "), QStringLiteral("to "));
    const QString bench = app.benchmarkStart();
    // The orders form holds rows this step is about to change.
    if (QObject* forms = bk::QObjectAdapter::globalObject("oForms"))
        QMetaObject::invokeMethod(forms, "closeFormByName", Q_ARG(QString, QStringLiteral("bkwInvoiceForm")));
    bkwSync::syncInvoices();

    auto* invoices = qobject_cast<bkwInvoiceCursorAdapter*>(oInvoices());
    if (!invoices) return false;
    // Takes the unsynced-only filter off again on every way out of the function, the early returns
    // included.
    struct Unfilter {
        bkwInvoiceCursorAdapter* table;
        ~Unfilter() { table->setLUnsyncedOnly(false); }
    } unfilter{invoices};
    auto finish = [&] { app.benchmarkStop(bench, QStringLiteral("Sync Orders to ") + system, from, 1); };

    // Has to be set before the query, since the count and the loop below both rest on the filtered
    // rows.
    invoices->setLUnsyncedOnly(true);
    emit progressStatus(QStringLiteral("Querying Orders..."));
    invoices->query();
    emit progressStatus(QString());
    // Two steps for each order, one when its XML is built and one left for the writer's progress,
    // plus one for the final update. Three orders give 7; a total of 1 means there is nothing to
    // send.
    const qint64 count = 2 * qint64(invoices->nFilterCount()) + 1;
    if (count == 1) {
        finish();
        return true;
    }

    pugi::xml_document document;
    emit progressTotal(count, false);
    if (system.startsWith(QLatin1String("QuickBooks")) && settingFlag("oApp", "lSyncCustomersToPOS"))
        emit progressStatus(QStringLiteral("Retrieving customer list from ") + system + QStringLiteral(" database..."));
    auto* writer = qobject_cast<bkwInvoice*>(makeMember(QStringLiteral("boappInvoice"), QStringLiteral("oPOSInvoices")));
    if (!writer) {
        finish();
        return false;
    }
    emit progressStatus(QString());
    // One counter for the build loop, the writer's signal and the last step. The lambda holds its
    // own reference to it, so the progress value keeps rising across all three.
    auto done = std::make_shared<qint64>(0);
    const QMetaObject::Connection bound =
        connect(writer, &bkwInvoice::progressUpdate, this, [this, done] { emit progressUpdate(++*done); });
    pugi::xml_node root = document.append_child("Invoices");

    const bool ffl = settingFlag("oApp", "lEnableFFLFeatures");
    std::vector<SentPart> sent;
    std::map<int64_t, QStringList> earlier; // parts written by an earlier run, per order
    for (invoices->goTop(); !invoices->eof(); invoices->skip()) {
        const QString status = text(invoices->getValue(QStringLiteral("status"))).trimmed();
        const QString number = QString::number(invoices->getValue(QStringLiteral("invoiceNumber")).toInt());
        if (bk::catalog::isCancelledOrRefunded(status.toStdString())) {
            // The reason goes in front of the existing notes. Marking the order synced takes it
            // out of the unsynced filter, so later runs don't meet it again.
            invoices->replace(QStringLiteral("merchantNotes"),
                              Value((QStringLiteral("Not synced because status is ") + status + kCRLF + kCRLF +
                                     text(invoices->getValue(QStringLiteral("merchantNotes"))))
                                        .toStdString()));
            invoices->replace(QStringLiteral("synced"), Value(true));
            invoices->save();
        } else {
            const bool split = invoices->lSplit();
            if (split) {
                trace(QStringLiteral("Requesting split XML for invoiceNumber: ") + number);
                // The total already counts the order once, so a split into three adds two steps.
                const int extra = invoices->nTotalOrders() - 1;
                if (ffl && extra > 0) emit progressTotal(extra, true);
            } else {
                trace(QStringLiteral("Requesting standard XML for invoiceNumber: ") + number);
            }
            const int64_t order = invoices->getPK();
            const QStringList before = writtenBefore(text(invoices->getValue(QStringLiteral("merchantNotes"))));
            // Kept because the final update replaces the block: the new one must name these parts
            // as well as those written now.
            if (!before.isEmpty()) earlier[order] = before;
            // Every part is built, so the tax shares stay those of the first
            // run; a part an earlier run wrote is not sent again.
            bool any = false;
            // Loops over a copy of the list, so it doesn't depend on the adapter's own list
            // staying unchanged while the elements are built.
            for (const OrderPart& part : std::vector<OrderPart>(invoices->parts())) {
                const pugi::xml_node element = invoices->getPartXMLNode(part);
                if (!element) continue;
                const QString name = QString::fromUtf8(element.child("InvoiceNumber").text().get()).trimmed();
                if (before.contains(name)) continue;
                // The element is copied into the document and its part appended to the list in the
                // same step. Both keep the same order, which the matching of the result rows
                // relies on.
                root.append_copy(element);
                sent.push_back(SentPart{name, order, split});
                any = true;
            }
            // Every part went in earlier runs: nothing is left to send.
            if (!any && !before.isEmpty()) {
                invoices->replace(QStringLiteral("merchantNotes"),
                                  Value(notesBeforeBlock(text(invoices->getValue(QStringLiteral("merchantNotes"))))
                                            .toStdString()));
                invoices->replace(QStringLiteral("synced"), Value(true));
                invoices->save();
            }
        }
        emit progressUpdate(++*done);
    }

    trace(QStringLiteral("Built order XML"));
    {
        std::ostringstream indented;
        document.save(indented, "  ");
        // A copy of what is sent, left on disk. If it can't be opened the sync goes on without it.
        QFile copy(settingText("oApp", "cXMLPath") +
                   (settingText("oApp", "cXMLPath").endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                   QStringLiteral("WXInvoicesToPOS.xml"));
        if (copy.open(QIODevice::WriteOnly | QIODevice::Truncate)) copy.write(indented.str().c_str());
    }

    // These nodes are handles into the document, not copies, so the document must live until the
    // writer is done.
    bkbackofficebizobj::NodeList nodes;
    for (pugi::xml_node n : root.children("Invoice")) nodes.push_back(n);
    const bool ok = writer->sync(nodes);
    disconnect(bound);
    // No order handed to the writer has been changed yet, so all of them stay unsynced for the
    // next run.
    if (!ok) {
        emit postMessage(QStringLiteral("Invoice sync failed: ") + writer->cErrorText(), false, 0, 0, false);
        finish();
        return true;
    }

    // The rows in the order the parts were handed over; each finds its part
    // from where the previous one was found, so parts of one order (which
    // share the order's number) are told apart.
    std::vector<int64_t> touched;
    std::map<int64_t, Outcome> outcomes;
    std::size_t next = 0;
    for (const bkwInvoice::Row& row : writer->aProcessed()) {
        // The column constants count from 1, the row from 0.
        const qint64 number = row[cnInvoiceNumber - 1].toLongLong();
        const QString receipt = row[cnInvoiceReceipt - 1].toString().trimmed();
        // Only a real boolean true is a success; a number or text that merely converts to true is
        // not.
        const bool synced = row[cnInvoiceSuccess - 1].toBool() && row[cnInvoiceSuccess - 1].typeId() == QMetaType::Bool;
        const bool warned = row[cnInvoiceWarning - 1].toBool();
        const bool error = !synced && !warned;
        const QString message = row[cnInvoiceErrorMsg - 1].toString();
        // Counted before the rows that name no order are skipped, so those are in the totals too.
        if (warned) ++m_nInvoiceWarnings;
        if (error) ++m_nInvoiceErrors;
        if (number == 0 && receipt.isEmpty()) continue;
        trace(QStringLiteral("Invoice #: ") + QString::number(number));
        trace(QStringLiteral("Receipt #: ") + receipt);

        // The list's size stands for "not found". With parts 7 and 7-1 sent and two rows numbered
        // 7, the first row takes index 0 and moves the start to 1, so the second takes index 1. A
        // row without a match leaves the start where it was.
        std::size_t found = sent.size();
        for (std::size_t i = next; i < sent.size() && found == sent.size(); ++i)
            if (matches(sent[i], number, receipt)) found = i;
        int64_t order = 0;
        QString part;
        bool split = false;
        if (found < sent.size()) {
            next = found + 1;
            order = sent[found].order;
            part = sent[found].name;
            split = sent[found].split;
        } else if (number > 0 ? invoices->seek(Value(int64_t(number)), QStringLiteral("invoiceNo"))
                              : invoices->seek(Value(receipt.toStdString()), QStringLiteral("receiptNo"))) {
            // The row matched no part from the current position on, so the order is looked up in
            // the table; it then counts as not split.
            order = invoices->getPK();
            part = number > 0 ? QString::number(number) : receipt;
        }
        if (order == 0) {
            trace(QStringLiteral("Could not locate invoice ") + QString::number(number) + QLatin1Char('/') + receipt);
            continue;
        }
        // The map sorts by key, so the list beside it keeps the orders in the sequence their rows
        // first came.
        auto [at, added] = outcomes.try_emplace(order);
        if (added) touched.push_back(order);
        Outcome& o = at->second;
        o.number = QString::number(number) + QLatin1Char('/') + receipt;
        o.split = o.split || split;
        if (synced) o.written << part;
        else o.problems << part + QStringLiteral(": ") + message;
        if (!synced) o.message = message;
        // One bad part is enough to mark the whole order, whatever the other parts' rows say.
        o.failed = o.failed || error;
        o.warned = o.warned || warned;
        const QString markup = row[cnInvoiceMarkup - 1].toString();
        if (!markup.isEmpty()) o.markups << markup;
    }

    for (int64_t order : touched) {
        const Outcome& o = outcomes[order];
        if (!invoices->seek(Value(order), QStringLiteral("pk"))) continue;
        trace(QStringLiteral("Updating invoice ") + o.number);
        // An order with one part written and one warned about is not synced: it comes up again
        // next time, and its block then holds back the written part.
        const bool synced = !o.failed && !o.warned;
        QString notes = notesBeforeBlock(text(invoices->getValue(QStringLiteral("merchantNotes"))));
        if (!synced) {
            if (o.split) {
                // Earlier parts come first, then this run's: "7" before and "7-1" now give
                // "Written parts: 7, 7-1". The separator must stay the one writtenBefore splits
                // on.
                QStringList written = earlier[order];
                written << o.written;
                notes += block(o.failed, o.problems.join(kCRLF) + kCRLF + kWrittenParts + written.join(QStringLiteral(", ")));
            } else {
                notes += block(o.failed, o.message);
            }
        }
        invoices->replace(QStringLiteral("synced"), Value(synced));
        // Set for errors only. An order with just warnings has both this and the synced flag
        // false.
        invoices->replace(QStringLiteral("syncError"), Value(o.failed));
        invoices->replace(QStringLiteral("merchantNotes"), Value(notes.toStdString()));
        invoices->replace(QStringLiteral("lastSync"), Value(bkwCursorAdapter::now()));
        // Without new markup the XML of an earlier sync stays in place.
        if (!o.markups.isEmpty()) invoices->replace(QStringLiteral("lastSyncXML"), Value(o.markups.join(kCRLF).toStdString()));
        invoices->save();
    }
    emit progressUpdate(++*done);
    m_nInvoiceAdd = writer->nProcessed();
    finish();
    return true;
}
