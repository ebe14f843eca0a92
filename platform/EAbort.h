// The silent abort: an exception that ends the current event handler without any message.
// The dispatcher swallows it before it can reach the application's exception handler.
#pragma once

#include "calc/Exceptions.h"

namespace tenvara {

class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

}  // namespace tenvara
