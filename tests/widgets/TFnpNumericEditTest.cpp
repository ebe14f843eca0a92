#include "BoxHost.h"
#include "LocaleGuard.h"
#include "widgets/TFnpNumericEdit.h"
