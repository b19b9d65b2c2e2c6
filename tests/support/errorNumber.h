#pragma once

#include "bkRuntimeError.h"

namespace bk::test {

// The run-time error number the callable raises, or 0 when it raises none.
template <class F>
int errorNumber(F&& f)
{
    try {
        f();
    } catch (const bkRuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace bk::test
