#pragma once

#include <string>

namespace bk {

// A flock on "<path>.lck", made when missing: shared locks may be held by
// many, an exclusive one alone. It goes with the process that holds it, so a
// holder that dies leaves nothing to clean up. A lock held by another is
// error FileInUse, any other failure FileAccessDenied (both bkRuntimeError).
class LockFile {
public:
    LockFile(const std::string& path, bool exclusive);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    // The descriptor, which then holds the lock until it is closed.
    int release();

private:
    int m_fd = -1;
};

} // namespace bk
