#pragma once

#include "bkRuntimeError.h"

#include <string>

namespace bk {

// A failure raised by the QuickBooks desktop request processor, as its COM
// exceptions carry it: a number and the processor's own text. The qbXML layer
// catches it where a request processor call can fail and records it; anywhere
// else it is an ordinary run-time fault for the error manager.
class QbProcessorError : public bkRuntimeError {
public:
    // The runtime's number for an exception raised inside a COM server.
    static constexpr int kComException = 1429;
    // The processor's class cannot be made ("Class definition ... is not found").
    static constexpr int kCannotCreate = 1733;

    QbProcessorError(int number, const std::string& text) : bkRuntimeError(number, text) {}
};

} // namespace bk
