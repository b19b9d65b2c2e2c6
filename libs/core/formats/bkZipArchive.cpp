#include "bkZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

bkZipArchive::bkZipArchive(QObject* parent) : QObject(parent) {}

bool bkZipArchive::newZip(const QString& path)
{
    m_entries.clear();
    m_errorText.clear();
    m_target = fs::path(path.toStdString());
    if (m_target.empty()) {
        m_errorText = "No archive name.";
        return false;
    }
    return true;
}

bool bkZipArchive::appendFile(const QString& file, const QString& entryName)
{
    const fs::path p(file.toStdString());
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
        m_errorText = "Cannot read '" + p.string() + "'.";
        return false;
    }
    std::string name = entryName.toStdString();
    std::replace(name.begin(), name.end(), '\\', '/');
    m_entries.emplace_back(name, p);
    return true;
}

int bkZipArchive::appendFolder(const QString& folder, const QString& prefix, bool recurse)
{
    const fs::path root(folder.toStdString());
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return 0;
    std::string pre = prefix.toStdString();
    std::replace(pre.begin(), pre.end(), '\\', '/');
    if (!pre.empty() && pre.back() != '/') pre += '/';
    std::vector<std::pair<std::string, fs::path>> found;
    auto take = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file(ec)) return;
        found.emplace_back(pre + fs::relative(e.path(), root, ec).generic_string(), e.path());
    };
    if (recurse) {
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            take(*it);
    } else {
        for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) take(*it);
    }
    // Stable order, so that two snapshots of the same folders list alike.
    std::sort(found.begin(), found.end());
    m_entries.insert(m_entries.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

int bkZipArchive::writeZipAndClose()
{
    if (m_target.empty()) {
        m_errorText = "No archive was started.";
        return 0;
    }
    const bool ok = write(m_target, m_entries, m_errorText);
    m_entries.clear();
    return ok ? 1 : 0;
}

bool bkZipArchive::write(const fs::path& target, const std::vector<std::pair<std::string, fs::path>>& entries,
                         std::string& errorText)
{
    std::error_code ec;
    if (entries.empty()) {
        // The library writes no file at all for an archive without entries.
        errorText = "Nothing to archive.";
        return false;
    }
    // Written beside the target and moved over it, so that a reader never
    // sees a partial archive and a failure keeps an older one.
    fs::path partial = target;
    partial += ".partial";
    fs::remove(partial, ec);
    int zerr = 0;
    zip_t* z = zip_open(partial.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &zerr);
    if (!z) {
        errorText = "Cannot write '" + target.string() + "'.";
        return false;
    }
    for (const auto& [name, file] : entries) {
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            errorText = "Cannot add '" + file.string() + "' to the archive: " + zip_strerror(z);
            zip_discard(z);
            fs::remove(partial, ec);
            return false;
        }
    }
    if (zip_close(z) != 0) {
        errorText = std::string("Cannot write the archive: ") + zip_strerror(z);
        zip_discard(z);
        fs::remove(partial, ec);
        return false;
    }
    fs::rename(partial, target, ec);
    if (ec) {
        errorText = "Cannot write '" + target.string() + "': " + ec.message();
        fs::remove(partial, ec);
        return false;
    }
    errorText.clear();
    return true;
}
