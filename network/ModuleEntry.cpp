// The module's one exported symbol.
#include <QtGlobal>

#include "network/ModuleServices.h"

// Answers only a caller asking for the exact interface version built in; others get null.
extern "C" Q_DECL_EXPORT tenvara::NetworkServices* tenvara_network_services(int version) {
    return version == tenvara::kNetworkServicesVersion ? &tenvara::ModuleNetworkServices()
                                                       : nullptr;
}
