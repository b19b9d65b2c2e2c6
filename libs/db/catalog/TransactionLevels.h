#pragma once

#include <vector>

namespace bk {

class DataSession;

// Open transaction levels of one data session, as the error manager sees
// them when it rolls back before returning to the event loop. Whatever holds
// transactions registers itself for as long as it lives.
class TransactionLevels {
public:
    TransactionLevels();
    virtual ~TransactionLevels();
    TransactionLevels(const TransactionLevels&) = delete;
    TransactionLevels& operator=(const TransactionLevels&) = delete;

    // The session that is made current while its levels are rolled back;
    // null leaves the current one.
    virtual DataSession* session() const = 0;
    virtual int transactionLevel() const = 0;
    // Rolls back the innermost open level.
    virtual void rollbackLevel() = 0;

    // Every registered holder, in order of registration.
    static std::vector<TransactionLevels*> all();
};

} // namespace bk
