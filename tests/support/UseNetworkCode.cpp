// Test programs carry the network code themselves rather than load the module from beside them.
#include "network/ModuleServices.h"
#include "platform/NetworkModule.h"

namespace {
[[maybe_unused]] const bool kInstalled =
    (tenvara::NetworkModule::install(&tenvara::ModuleNetworkServices()), true);
}  // namespace
