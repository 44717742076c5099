#include "platform/shell/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace ovra {

bool DisableCoreDumps() {
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    // Also covers a core-dump pipe handler, which the limit alone does not stop.
    const bool notDumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return noCore && notDumpable;
}

} // namespace ovra
