#include "bkSFTP.h"

#include "AppServices.h"

#include "CurlHandle.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

int keyCheck(CURL*, const curl_khkey*, const curl_khkey*, enum curl_khmatch match, void*)
{
    // Only a key that matches its known-hosts line is trusted; a missing
    // line is as bad as a changed key, and nothing is ever written back.
    return match == CURLKHMATCH_OK ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

size_t readFromFile(char* buffer, size_t size, size_t count, void* file)
{
    const qint64 n = static_cast<QFile*>(file)->read(buffer, static_cast<qint64>(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(n);
}

// The steps an operation got through before it failed: connect,
// authenticate, start the SFTP subsystem, transfer.
int stepsDone(CURLcode rc, CURL* c)
{
    if (rc == CURLE_OK) return 4;
    curl_off_t connected = 0;
    curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connected);
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PEER_FAILED_VERIFICATION:
        return 0;
    case CURLE_LOGIN_DENIED:
        return 1;
    case CURLE_SSH:
        return connected > 0 ? 2 : 0;
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
        return 3;
    default:
        return connected > 0 ? 1 : 0;
    }
}

std::string quotePath(const std::string& path)
{
    std::string out = "\"";
    for (char ch : path) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

} // namespace

bkSFTP::bkSFTP(QObject* parent) : bkCustom(parent)
{
    bk::AppServices::relayProgress(this);
    m_name = QStringLiteral("bkSFTP");
}

bkSFTP::~bkSFTP() = default;

std::string bkSFTP::remotePath(std::string_view folder, std::string_view name)
{
    std::string path(folder);
    if (path.empty() || path.back() != '/') path += '/';
    return path + std::string(name);
}

bool bkSFTP::uploadFile(std::string_view sourceFile, std::string_view destinationFolder,
                        std::string_view destinationName)
{
    emit progressReset();
    emit progressTotal(5);
    emit progressStatus(QStringLiteral("Uploading file..."));
    return run(Op::Upload, remotePath(destinationFolder, destinationName), sourceFile, nullptr);
}

bool bkSFTP::downloadFile(std::string_view serverFolder, std::string_view serverName, std::string_view localFile)
{
    emit progressReset();
    emit progressTotal(5);
    emit progressStatus(QStringLiteral("Downloading file..."));
    return run(Op::Download, remotePath(serverFolder, serverName), localFile, nullptr);
}

bool bkSFTP::deleteFile(std::string_view serverFolder, std::string_view serverName)
{
    return run(Op::Delete, remotePath(serverFolder, serverName), {}, nullptr);
}

std::optional<std::vector<std::string>> bkSFTP::getFilesByFolder(std::string_view folder)
{
    std::string listing;
    if (!run(Op::List, std::string(folder), {}, &listing)) return std::nullopt;
    std::vector<std::string> names;
    for (std::string& name : bk::listingNames(listing))
        if (name != "." && name != "..") names.push_back(std::move(name));
    return names;
}

bool bkSFTP::run(Op op, const std::string& path, std::string_view localFile, std::string* listing)
{
    return guard("run", [&] { return transfer(op, path, localFile, listing); });
}

bool bkSFTP::transfer(Op op, const std::string& path, std::string_view localFile, std::string* listing)
{
    cErrorText.clear();
    const bool progress = op == Op::Upload || op == Op::Download;
    const QString local = QString::fromUtf8(localFile.data(), static_cast<qsizetype>(localFile.size()));

    QFile source(local);
    if (op == Op::Upload && !source.open(QIODevice::ReadOnly)) {
        cErrorText = "The file to upload cannot be read";
        return false;
    }
    QSaveFile target(local);
    if (op == Op::Download && !target.open(QIODevice::WriteOnly)) {
        cErrorText = "The local file cannot be written";
        return false;
    }

    // Paths not beginning with "/" belong to the login's home folder ("/~/").
    std::string remote = path;
    if (op == Op::List && (remote.empty() || remote.back() != '/')) remote += '/';
    // A quoted command takes a relative path from the home folder as it stands.
    const std::string commandPath = remote;
    if (remote.empty() || remote.front() != '/') remote = "/~/" + remote;

    bk::CurlHandle handle;
    CURL* c = handle.get();
    const std::string knownHosts =
        cKnownHostsFile.empty() ? QDir::homePath().toStdString() + "/.ssh/known_hosts" : cKnownHostsFile;
    const std::string host = cServerAddress.find(':') != std::string::npos ? "[" + cServerAddress + "]" : cServerAddress;
    const std::string base = "sftp://" + host + ":" + std::to_string(nServerPort);
    const std::string url = base + (op == Op::Delete ? std::string("/") : bk::urlEncodePath(remote));
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "sftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, cUsername.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, cPassword.c_str());
    curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
    curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, &keyCheck);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, nConnectTimeout)));
    if (nResponseTimeout > 0) {
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(nResponseTimeout));
    }

    bk::TransferSink sink;
    bk::CurlHeaders quote;
    switch (op) {
    case Op::Upload:
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &readFromFile);
        curl_easy_setopt(c, CURLOPT_READDATA, &source);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
        break;
    case Op::Download:
        sink.file = &target;
        break;
    case Op::List:
        sink.text = listing;
        curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
        break;
    case Op::Delete:
        quote.append("rm " + quotePath(commandPath));
        curl_easy_setopt(c, CURLOPT_QUOTE, quote.get());
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
        break;
    }
    if (op == Op::Download || op == Op::List) {
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &bk::TransferSink::writeCallback);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    }

    const CURLcode rc = curl_easy_perform(c);
    if (progress)
        for (int step = 1, done = stepsDone(rc, c); step <= done; ++step) emit progressUpdate(step);
    if (rc != CURLE_OK) {
        cErrorText = rc == CURLE_PEER_FAILED_VERIFICATION
                         ? "The server's host key does not match the known hosts file"
                         : bk::curlErrorText(rc, handle.errorBuffer());
        if (op == Op::Download) target.cancelWriting();
        return false;
    }
    if (op == Op::Download && !target.commit()) {
        cErrorText = "The local file cannot be written";
        return false;
    }
    if (progress) emit progressUpdate(5); // the connection closes with the handle
    return true;
}
