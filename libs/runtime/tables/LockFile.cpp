/*
 * Holds a non-blocking flock for the object's lifetime, or past it once release() has handed the
 * descriptor over and left the destructor nothing to close.
 */
#include "LockFile.h"

#include "bkRuntimeError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace bk {

LockFile::LockFile(const std::string& path, bool exclusive)
{
    const std::string lockPath = path + ".lck";
    m_fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // flock needs no write access, so a lock file that can only be read still serves.
    if (m_fd < 0) m_fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw bkRuntimeError(err::FileAccessDenied, "Cannot create the lock file '" + lockPath + "': " + std::strerror(errno));
    int rc;
    do {
        rc = ::flock(m_fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // A throwing constructor gets no destructor call, so close here, with errno saved before
        // close can change it.
        const int e = errno;
        ::close(m_fd);
        m_fd = -1;
        if (e == EWOULDBLOCK) throw bkRuntimeError(err::FileInUse, "File is in use: " + path);
        throw bkRuntimeError(err::FileAccessDenied, "Cannot lock '" + path + "': " + std::strerror(e));
    }
}

LockFile::~LockFile()
{
    if (m_fd >= 0) ::close(m_fd);
}

int LockFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

} // namespace bk
