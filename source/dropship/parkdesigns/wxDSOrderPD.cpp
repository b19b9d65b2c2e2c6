/*
 * Places orders by writing their lines to a shared stage file and uploads that file later in a
 * separate step. init connects the header object with its own line object, addHeader passes the
 * order's values on to it, and sendOrder saves one row per line and reports the order as queued.
 * uploadStageFile sends the whole file by SFTP and is reached through sendOrders, not through
 * sync.
 */
#include "wxDSOrderPD.h"

#include "CacheLists.h"
#include "CatalogSettings.h"
#include "RecordInterface.h"
#include "bkwInvoiceCursorAdapter.h"
#include "bkwInvoiceDetailCursorAdapter.h"
#include "bkChilkatSFTP.h"
#include "wxDSBizObjPD.h"

#include <QFileInfo>

#include <QVariant>

using bk::RecordPtr;
using bk::Value;

wxDSOrderPD::wxDSOrderPD(QObject* parent) : wxDSOrderBizObj(parent)
{
    m_name = QStringLiteral("wxDSOrderPD");
    // Must be set before init, where the base class looks up the feed's short name by this key.
    m_nFKFeed = 3;
}

bool wxDSOrderPD::init(const QVariantList& values)
{
    if (!wxDSOrderBizObj::init(values)) return false;
    m_cSFTPServer = bk::catalog::settingText("oConfigDropShip", "cParkDesignsSFTPServer").trimmed();
    m_cKnownHostsFile = bk::catalog::settingText("oConfigDropShip", "cParkDesignsKnownHostsFile").trimmed();
    if (auto* head = qobject_cast<wxDSOrderHeaderPD*>(header())) {
        m_cStageFile = head->m_cStageFile;
        // The header sets its defaults on the line object it made itself. The base must fill that
        // same object, or the lines would be written without the order's address.
        if (QObject* lines = head->lineObject()) setProperty("oFeedDetail", QVariant::fromValue(lines));
    }
    return true;
}

bool wxDSOrderPD::canDropShip(bkwInvoiceCursorAdapter* order)
{
    bkwInvoiceDetailCursorAdapter* lines = order ? order->oDetails() : nullptr;
    if (!lines) return false;
    // All lines of the web order, the other suppliers' and the store's too.
    for (lines->goTop(); !lines->eof(); lines->skip()) {
        // The first line without an MPN refuses the whole order. The cursor stays on that line, so
        // the message names its SKU.
        if (!bk::dropship::valueText(lines->getValue(QStringLiteral("mpn"))).trimmed().isEmpty()) continue;
        m_cErrorText = QStringLiteral("MPN missing for SKU ") + bk::dropship::valueText(lines->getValue(QStringLiteral("sku"))) +
                       QLatin1Char('.');
        return false;
    }
    return true;
}

QString wxDSOrderPD::getMethod(const QString& status)
{
    // Queued rows wait for the upload, which no sync runs.
    if (status.trimmed().toLower().startsWith(QLatin1String("queued for upload"))) return {};
    // A blank or claimed status still leads to placeOrder through the base class.
    return wxDSOrderBizObj::getMethod(status);
}

void wxDSOrderPD::addHeader(bkwInvoiceCursorAdapter* order)
{
    wxDSOrderBizObj::addHeader(order);
    // Called for its effect, not its result: it hands the header values to the line object before
    // addDetails appends the lines.
    if (bkRecordInterface* head = header(); head && !head->eof()) head->getRecord();
}

bool wxDSOrderPD::sendOrder()
{
    auto* head = qobject_cast<wxDSBizObjPD*>(header());
    auto* lines = qobject_cast<wxDSBizObjPD*>(detail());
    const RecordPtr result = oResult();
    if (!head || !lines) return false;
    bool written = true;
    // Each save appends one row. The first failure ends the loop and its reason is shown.
    for (lines->goTop(); written && !lines->eof(); lines->skip()) {
        written = lines->save();
        if (!written) message(lines->cErrorText());
    }
    // Set on failure too, because placeOrder returns this value and not the one returned here.
    result->set("success", Value(written));
    if (!written) return false;
    result->set("ordered", Value(now()));
    result->set("poNumber", Value(bk::dropship::valueText(head->getValue(QStringLiteral("poNumber"))).toStdString()));
    result->set("dsOrderNumber", Value(bk::dropship::valueText(head->getValue(QStringLiteral("invoiceNumber"))).toStdString()));
    // getMethod recognises this text by its start, so both have to be changed together.
    result->set("status", Value(std::string("Queued for upload")));
    return true;
}

bool wxDSOrderPD::sendOrders() { return uploadStageFile(); }

bool wxDSOrderPD::uploadStageFile()
{
    auto* sftp = qobject_cast<bkChilkatSFTP*>(getObjectRef(QStringLiteral("chilkatSFTP"), QStringLiteral("oSFTP")));
    if (!sftp) return false;
    // Has to be in place before connect, when the server presents its host key.
    sftp->m_cKnownHostsFile = m_cKnownHostsFile;
    // Each step that fails shows the client's reason; no later step runs.
    const auto failed = [&] {
        message(sftp->lastErrorText());
        return false;
    };
    if (!sftp->connect(m_cSFTPServer, m_nSFTPPort)) return failed();
    if (!sftp->authenticatePw(m_cUsername, m_cPassword)) return failed();
    if (!sftp->initializeSftp()) return failed();
    // The folder is opened only to learn whether the server grants access to it, and its handle is
    // closed at once.
    const QString folder = sftp->openDir(QStringLiteral("/CV_Admin/"));
    if (folder.isEmpty()) return failed();
    sftp->closeHandle(folder);
    // An existing remote file of this name is emptied first, so a repeated upload replaces it and
    // does not add the rows again.
    const QString handle = sftp->openFile(QFileInfo(m_cStageFile).fileName(), QStringLiteral("writeOnly"),
                                          QStringLiteral("createTruncate"));
    if (handle.isEmpty()) return failed();
    if (!sftp->uploadFile(handle, m_cStageFile)) return failed();
    // The close counts as a step of its own, since a server may report a failed write only then.
    if (!sftp->closeHandle(handle)) return failed();
    return true;
}
