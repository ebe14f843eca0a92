// The network services over QtNetwork and OpenSSL: what the module hands the program.
#pragma once

#include "platform/NetworkServices.h"

namespace tenvara {

NetworkServices& ModuleNetworkServices();

}  // namespace tenvara
