#include "platform/LibProc2.h"

#include "platform/SharedLibrary.h"

namespace LibProc2 {

const Functions *functions()
{
    static const std::optional<Functions> loaded = SharedLibrary::load<Functions>(
        "libproc2.so.0", "LibProc2", [](SharedLibrary::Resolver &resolve, Functions &f) {
            resolve(f.meminfoNew, "procps_meminfo_new");
            resolve(f.meminfoUnref, "procps_meminfo_unref");
            resolve(f.meminfoSelect, "procps_meminfo_select");
            resolve(f.statNew, "procps_stat_new");
            resolve(f.statUnref, "procps_stat_unref");
            resolve(f.statSelect, "procps_stat_select");
            resolve(f.uptime, "procps_uptime");
            resolve(f.loadavg, "procps_loadavg");
        });
    return loaded ? &*loaded : nullptr;
}

} // namespace LibProc2
