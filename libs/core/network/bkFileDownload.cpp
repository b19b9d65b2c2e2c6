/*
 * Downloads the file at cOnlineFileURL into cDownloadPath, under a name taken from the address.
 * download sets up one fdHTTPClient that is reused between calls, checks the name and folder, and
 * gives a rebuilt URL and the target path to httpGetToFile. The client's OnHTTPBufferUpdate turns
 * read reports into progress signals, which getHTTPClient ties to the signals of the same names on
 * bkFileDownload. Cancel works through the client's lCancelDownload flag, and SetError keeps
 * lError and cErrorMsg in step.
 */
#include "bkFileDownload.h"

#include "AppServices.h"

#include "urlutils.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QUrl>

#include <algorithm>
#include <cctype>

namespace {

std::string withThousands(int64_t n)
{
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right so that earlier positions stay valid: 1234567 becomes 1234,567 and then
    // 1,234,567. Three digits or fewer get no comma.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
    return n < 0 ? "-" + digits : digits;
}

// Reads the leading digits only; a value that is empty or starts with something else gives 0,
// which the progress code treats as size unknown.
int64_t contentLength(std::string_view headers)
{
    int64_t n = 0;
    for (char ch : bk::headerValue(headers, "Content-Length")) {
        if (ch < '0' || ch > '9') break;
        n = n * 10 + (ch - '0');
    }
    return n;
}

} // namespace

fdHTTPClient::fdHTTPClient(QObject* parent) : bkHTTP(parent), m_defaultWorkBufferSize(nWorkBufferSize) {}

fdHTTPClient::~fdHTTPClient()
{
    hideProgress();
}

void fdHTTPClient::hideProgress()
{
    // The flag lets the hide signal go out once per shown window, so the destructor can call this
    // after a failed download has already done so.
    if (!m_progressShown) return;
    m_progressShown = false;
    emit progressHide();
}

void fdHTTPClient::OnHTTPBufferUpdate(int64_t bytes, int reads, std::string_view chunk)
{
    // Read number 0 brings the response headers in chunk, not file data. The buffer size is chosen
    // anew each time because the client is reused: 90001 bytes gives 16484, 90000 gives 8182, and
    // 40000 or an unknown size gives the default.
    if (reads == 0) {
        nContentSize = contentLength(chunk);
        // Larger reads for larger files; the odd sizes are the ones the
        // program has always used.
        if (nContentSize > 90000)
            nWorkBufferSize = 16484;
        else if (nContentSize > 40000)
            nWorkBufferSize = 8182;
        else
            nWorkBufferSize = m_defaultWorkBufferSize;
        return;
    }
    if (reads < 0) return;

    // Lets the progress window's Cancel be pressed between reads.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    if (!lShowDialog) return;
    // The window is set up on the first read, and again later if it was hidden or the dialog was
    // switched on in mid-transfer.
    if (reads == 1 || !m_progressShown) {
        m_progressShown = true;
        emit progressReset();
        emit progressCaption(QString::fromStdString(cCaption));
        emit progressTotal(100);
    }
    emit progressStatus(QString::fromStdString("Received from " + cServer + ":\r" + withThousands(bytes) + " of " +
                                               withThousands(nContentSize) + " bytes"));
    // 45000 of 60000 bytes gives 75. An unknown size stays at 0 and avoids a division by zero; the
    // cap covers a body longer than announced.
    const int percent = nContentSize > 0 ? static_cast<int>(std::min<int64_t>(100, bytes * 100 / nContentSize)) : 0;
    emit progressUpdate(percent);
}

bkFileDownload::bkFileDownload(QObject* parent) : bkCustom(parent)
{
    bk::AppServices::relayProgress(this);
    m_name = QStringLiteral("bkFileDownload");
    const QByteArray temp = qgetenv("TEMP");
    cDownloadPath = temp.isEmpty() ? QDir::tempPath().toStdString() : temp.toStdString();
}

bkFileDownload::~bkFileDownload()
{
    // Released before this object's signals go away, so the window closes.
    delete oHTTP;
    oHTTP = nullptr;
}

fdHTTPClient* bkFileDownload::getHTTPClient()
{
    // Created on first use and then kept. nConnectTimeout is copied only here, so it has to be set
    // before the first call.
    if (!oHTTP) {
        oHTTP = new fdHTTPClient(this);
        oHTTP->nConnectTimeout = nConnectTimeout;
        connect(oHTTP, &fdHTTPClient::progressReset, this, &bkFileDownload::progressReset);
        connect(oHTTP, &fdHTTPClient::progressCaption, this, &bkFileDownload::progressCaption);
        connect(oHTTP, &fdHTTPClient::progressTotal, this, &bkFileDownload::progressTotal);
        connect(oHTTP, &fdHTTPClient::progressStatus, this, &bkFileDownload::progressStatus);
        connect(oHTTP, &fdHTTPClient::progressUpdate, this, &bkFileDownload::progressUpdate);
        connect(oHTTP, &fdHTTPClient::progressHide, this, &bkFileDownload::progressHide);
    }
    return oHTTP;
}

void bkFileDownload::Cancel()
{
    // Only raises a flag; before the first download there is no client and nothing happens.
    if (oHTTP) oHTTP->lCancelDownload = true;
}

void bkFileDownload::SetError(const std::string& message)
{
    // An empty message clears the error state.
    lError = !message.empty();
    cErrorMsg = message;
}

std::string bkFileDownload::cleanFileName(std::string_view url)
{
    // The query goes first, so that a slash in it is not taken for the last one of the path.
    // Decoding comes after the split and the filter after decoding, so an encoded slash is removed
    // as a character: "/a/My%20File.zip?x=1/2" gives "My File.zip", and "..%2Fx.zip" gives
    // "..x.zip".
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    const auto slash = path.rfind('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const QByteArray decoded = QUrl::fromPercentEncoding(QByteArray(path.data(), static_cast<qsizetype>(path.size()))).toUtf8();
    std::string name;
    for (unsigned char c : decoded) {
        if (c < 32 || c == 127 || std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
            continue;
        name += static_cast<char>(c);
    }
    // Trailing dots and blanks are dropped so "..." or ". ." cannot pass.
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    return name;
}

bool bkFileDownload::Download()
{
    return guard("Download", [this] { return download(); });
}

bool bkFileDownload::download()
{
    fdHTTPClient* client = getHTTPClient();
    const std::string name = cleanFileName(cOnlineFileURL);
    client->SetCaption(name);
    // Copied on every download, so changes to the dialog and CA file settings reach the reused
    // client.
    client->lShowDialog = lShowDialog;
    client->cCAFile = cCAFile;

    const bk::RecordPtr parts = bk::crackUrl(cOnlineFileURL);
    if (!parts) return false;
    if (name.empty()) {
        SetError("The download address names no usable file");
        return false;
    }

    QDir folder(QString::fromStdString(cDownloadPath));
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath())) {
        SetError("The download folder cannot be created");
        return false;
    }
    // The name holds no separators by now, so the target lies directly in the download folder.
    const std::string target = QDir::cleanPath(folder.absoluteFilePath(QString::fromStdString(name))).toStdString();

    std::string path = parts->get("cPath").text();
    while (!path.empty() && path.back() == ' ') path.pop_back();
    const std::string url =
        parts->get("cProtocol").text() + "://" + parts->get("cServer").text() + path + parts->get("cQueryString").text();
    if (!client->httpGetToFile(url, target)) {
        // Hidden before the error is recorded, so a failed transfer leaves no progress window
        // open.
        client->hideProgress();
        SetError(client->cErrorMsg.empty() ? std::string("The download failed") : client->cErrorMsg);
        return false;
    }
    SetError();
    return true;
}
