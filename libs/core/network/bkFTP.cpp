/*
 * Runs an FTP session as a series of libcurl transfers on one easy handle, which exists from a
 * successful ftpConnect until ftpClose and keeps the control connection cached between them. An
 * operation builds its URL with remotePath and urlFor, calls prepare to reset the handle, adds its
 * own options after that, and passes the result to finish, which sets nError and cErrorMsg. The
 * current folder is only a string in m_directory that goes into the paths, so it does not depend
 * on where the server's working directory happens to be. Server, login and time-outs are read
 * again for each transfer.
 */
#include "bkFTP.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>

namespace {

std::string trimRight(std::string_view s)
{
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

} // namespace

bkFTP::bkFTP(QObject* parent) : QObject(parent) {}

bkFTP::~bkFTP() = default;

// Resolves a name against the folder set last. With m_directory "/pub", "a.txt  " gives
// "/pub/a.txt" and "/x/a.txt" stays as it is; with no folder set the name stays relative to the
// login folder. Trailing blanks are dropped, leading ones kept.
std::string bkFTP::remotePath(std::string_view name) const
{
    const std::string n = trimRight(name);
    if (!n.empty() && n.front() == '/') return n;
    if (m_directory.empty()) return n;
    return (m_directory.back() == '/' ? m_directory : m_directory + "/") + n;
}

// The closing slash tells libcurl that the path is a folder to enter and not a file to fetch:
// folder "/pub/in" ends as "%2Fpub/in/" after the host. An empty path gives the login folder.
std::string bkFTP::urlFor(const std::string& path, bool folder) const
{
    std::string p = path;
    if (folder && !p.empty() && p.back() != '/') p += '/';
    // "%2F" keeps an absolute path from being read relative to the login folder.
    const std::string encoded = !p.empty() && p.front() == '/' ? "%2F" + bk::urlEncodePath(p.substr(1)) : bk::urlEncodePath(p);
    return "ftp://" + cServer + "/" + encoded;
}

// Must run before an operation sets its own options, because the reset wipes them. The reset also
// drops pointers to sinks, files and lists that were locals of the previous operation.
void bkFTP::prepare(const std::string& url)
{
    CURL* c = m_session->get();
    m_session->reset();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, cUsername.empty() ? "anonymous" : cUsername.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, cPassword.c_str());
    // libcurl reads 0 as its own long default, so 0 or a negative setting becomes 1 second.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, nConnectTimeout)));
    if (nResponseTimeout > 0) {
        // The first limit covers waiting for a reply to a command, the other two a stalled data
        // transfer: with 60, less than 1 byte a second for 60 seconds ends it. With 0 or less none
        // of them is set.
        curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(nResponseTimeout));
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(nResponseTimeout));
    }
    // "-" selects active mode with the local address libcurl finds by itself; without this option
    // the transfer is passive.
    if (!lPassiveFTP) curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    if (nBinary != 1) curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 1L);
}

// Turns a libcurl result into nError and cErrorMsg and returns the number, so 0 means success.
// Broken connections share one fixed text that callers can compare against. It needs the session
// still alive for the details in the error buffer.
int bkFTP::finish(CURLcode rc)
{
    nError = static_cast<int>(rc);
    switch (rc) {
    case CURLE_OK:
        cErrorMsg.clear();
        break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
        cErrorMsg = "The FTP session was terminated";
        break;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        cErrorMsg = "The system cannot find the file specified";
        break;
    case CURLE_LOGIN_DENIED:
        cErrorMsg = "The login was refused";
        break;
    default:
        cErrorMsg = bk::curlErrorText(rc, m_session ? m_session->errorBuffer() : nullptr);
        break;
    }
    return nError;
}

int bkFTP::notConnected()
{
    nError = static_cast<int>(CURLE_FTP_WEIRD_SERVER_REPLY);
    cErrorMsg = "No FTP session is open";
    return nError;
}

int bkFTP::ftpConnect()
{
    // A new handle replaces an open session, so its connection and folder are gone even if this
    // login fails.
    m_session = std::make_unique<bk::CurlHandle>();
    m_directory.clear();
    prepare(urlFor({}, true));
    // No body is wanted: the transfer logs in and enters the folder without listing it.
    curl_easy_setopt(m_session->get(), CURLOPT_NOBODY, 1L);
    const int rc = finish(curl_easy_perform(m_session->get()));
    if (rc != 0) {
        // Reset only after finish has read the error buffer; from here isConnected answers false.
        m_session.reset();
        return rc;
    }
    char* entry = nullptr;
    // The string belongs to the handle, hence the copy into m_entryPath. ftpDeleteFile needs it to
    // make names absolute.
    curl_easy_getinfo(m_session->get(), CURLINFO_FTP_ENTRY_PATH, &entry);
    m_entryPath = entry ? entry : "/";
    return 0;
}

int bkFTP::ftpClose()
{
    m_session.reset(); // ends the control connection
    m_directory.clear();
    return 0;
}

// Tests the folder by entering it and keeps it only on success, so after a failure the previous
// folder still applies. Relative names add up: "in" after "/pub" gives "/pub/in".
int bkFTP::ftpSetDirectory(std::string_view folder)
{
    if (!m_session) return notConnected();
    const std::string path = remotePath(folder);
    prepare(urlFor(path, true));
    curl_easy_setopt(m_session->get(), CURLOPT_NOBODY, 1L);
    const int rc = finish(curl_easy_perform(m_session->get()));
    if (rc == 0) m_directory = path;
    return rc;
}

int bkFTP::ftpGetFileEx(std::string_view remoteFile, std::string_view localFile)
{
    if (!m_session) return notConnected();
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed transfer
    // leaves an existing local file as it was.
    QSaveFile file(QString::fromUtf8(localFile.data(), static_cast<qsizetype>(localFile.size())));
    if (!file.open(QIODevice::WriteOnly)) {
        nError = static_cast<int>(CURLE_WRITE_ERROR);
        cErrorMsg = "Cannot write the local file";
        return nError;
    }
    prepare(urlFor(remotePath(remoteFile), false));
    bk::TransferSink sink;
    sink.file = &file;
    sink.workBufferSize = &nWorkBufferSize;
    curl_easy_setopt(m_session->get(), CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
    curl_easy_setopt(m_session->get(), CURLOPT_WRITEDATA, &sink);
    const int rc = finish(curl_easy_perform(m_session->get()));
    if (rc != 0) {
        file.cancelWriting();
        return rc;
    }
    if (!file.commit()) {
        nError = static_cast<int>(CURLE_WRITE_ERROR);
        cErrorMsg = "Cannot write the local file";
        return nError;
    }
    return 0;
}

int bkFTP::ftpPutFile(std::string_view localFile, std::string_view remoteFile)
{
    if (!m_session) return notConnected();
    // Checked before the local file is opened. A name of blanks only would trim to nothing and
    // leave the URL pointing at a folder.
    if (remoteFile.find_first_of("\r\n") != std::string_view::npos || trimRight(remoteFile).empty()) {
        nError = static_cast<int>(CURLE_BAD_FUNCTION_ARGUMENT);
        cErrorMsg = "The remote file name is not valid";
        return nError;
    }
    QFile file(QString::fromUtf8(localFile.data(), static_cast<qsizetype>(localFile.size())));
    if (!file.open(QIODevice::ReadOnly)) {
        nError = static_cast<int>(CURLE_READ_ERROR);
        cErrorMsg = "Cannot read the local file";
        return nError;
    }
    prepare(urlFor(remotePath(remoteFile), false));
    CURL* c = m_session->get();
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. A read error aborts the upload, while 0 bytes means the end of the
    // file.
    const auto read = +[](char* buffer, size_t size, size_t count, void* data) -> size_t {
        const qint64 n = static_cast<QFile*>(data)->read(buffer, static_cast<qint64>(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
    };
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, read);
    curl_easy_setopt(c, CURLOPT_READDATA, &file);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    return finish(curl_easy_perform(c));
}

int bkFTP::ftpDeleteFile(std::string_view remoteFile)
{
    // A raw command runs wherever the last transfer left the connection, so
    // the name goes absolute.
    std::string path = remotePath(remoteFile);
    // With login folder "/home/u" and ftpSetDirectory("in"), "a.txt" is first "in/a.txt" and then
    // "/home/u/in/a.txt".
    if (path.empty() || path.front() != '/') path = (m_entryPath.empty() || m_entryPath.back() != '/' ? m_entryPath + "/" : m_entryPath) + path;
    return ftpCommand("DELE", path);
}

// Sends the command as a libcurl quote, which runs after the login and before a transfer that
// itself fetches nothing.
int bkFTP::ftpCommand(std::string_view command, std::string_view argument)
{
    if (!m_session) return notConnected();
    std::string line(command);
    if (!argument.empty()) line += " " + std::string(argument);
    // A line break would smuggle a second command in.
    if (line.find_first_of("\r\n") != std::string::npos) {
        nError = static_cast<int>(CURLE_BAD_FUNCTION_ARGUMENT);
        cErrorMsg = "A command cannot hold a line break";
        return nError;
    }
    prepare(urlFor({}, true));
    // libcurl keeps only the pointer to this list, so it has to live until the transfer has ended.
    bk::CurlHeaders quote;
    quote.append(line);
    curl_easy_setopt(m_session->get(), CURLOPT_QUOTE, quote.get());
    curl_easy_setopt(m_session->get(), CURLOPT_NOBODY, 1L);
    return finish(curl_easy_perform(m_session->get()));
}

int bkFTP::ftpGetDirectory(std::vector<std::string>& files, std::string_view mask)
{
    files.clear();
    if (!m_session) return notConnected();
    prepare(urlFor(m_directory, true));
    std::string listing;
    bk::TransferSink sink;
    sink.text = &listing;
    curl_easy_setopt(m_session->get(), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_session->get(), CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
    curl_easy_setopt(m_session->get(), CURLOPT_WRITEDATA, &sink);
    const int rc = finish(curl_easy_perform(m_session->get()));
    if (rc == 0) {
        // An empty mask counts as "*". The pattern covers the whole name and ignores case: "*.txt"
        // takes "A.TXT" but not "a.txt.bak".
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(
            QString::fromUtf8(mask.data(), static_cast<qsizetype>(mask.size())).isEmpty() ? QStringLiteral("*")
                : QString::fromUtf8(mask.data(), static_cast<qsizetype>(mask.size()))),
            QRegularExpression::CaseInsensitiveOption);
        for (const std::string& name : bk::listingNames(listing))
            if (match.match(QString::fromStdString(name)).hasMatch()) files.push_back(name);
    }
    // This also applies after a failed listing, so callers must look at the return value or for an
    // empty name; without a session the list stays empty.
    if (files.empty()) files.emplace_back();
    return rc;
}

// Reads a file into memory, sending bufferUpdate for the reads. Slots run inside the transfer and
// can stop it through lCancelDownload, which the sink reads by pointer.
FtpFileText bkFTP::FtpGetFileText(std::string_view remoteFile)
{
    FtpFileText result;
    if (!m_session) {
        result.failed = true;
        result.error = notConnected();
        return result;
    }
    prepare(urlFor(remotePath(remoteFile), false));
    CURL* c = m_session->get();
    // Cleared at the start, so a cancel left from an earlier read does not stop this one.
    lCancelDownload = false;
    nCurrentFileSize = 0;

    bk::TransferSink sink;
    sink.text = &result.text;
    sink.workBufferSize = &nWorkBufferSize;
    sink.cancel = &lCancelDownload;
    // The size is known only once the server has answered, so it is fetched just before the first
    // byte. libcurl gives -1 for an unknown size, which is stored as 0.
    sink.beforeBody = [this, c] {
        curl_off_t size = -1;
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        nCurrentFileSize = size > 0 ? static_cast<int64_t>(size) : 0;
    };
    sink.progress = [this](int64_t total, int reads, std::string_view chunk) {
        emit bufferUpdate(total, reads, QByteArray(chunk.data(), static_cast<qsizetype>(chunk.size())), nCurrentFileSize);
    };
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK) sink.flush();
    // Tested before rc, so that a cancel gets its own text and not that of the libcurl error it
    // causes.
    if (sink.cancelled()) {
        nError = static_cast<int>(CURLE_ABORTED_BY_CALLBACK);
        cErrorMsg = "The transfer was cancelled";
    } else {
        finish(rc);
    }
    const int64_t size = nCurrentFileSize;
    // Sent after nError and cErrorMsg are set, so a slot can read the outcome when reads is -1.
    emit bufferUpdate(0, -1, QByteArray(), size);
    nCurrentFileSize = 0;
    // A cancel counts as failure even when rc is CURLE_OK, and partial text is never handed out.
    if (rc != CURLE_OK || sink.cancelled()) {
        result.text.clear();
        result.failed = true;
        result.error = nError;
    }
    return result;
}
