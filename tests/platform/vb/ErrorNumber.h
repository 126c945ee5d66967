#pragma once
#include <functional>

#include "platform/vb/VbError.h"

namespace vbtest {

// The VB error number the call raises, 0 when it raises none.
inline int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace vbtest
