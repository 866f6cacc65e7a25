#pragma once

#include <libproc2/meminfo.h>
#include <libproc2/misc.h>
#include <libproc2/stat.h>

// libproc2 (procps' library), loaded the first time the system monitor reads the kernel's
// counters (see platform/SharedLibrary): memory, CPU ticks and boot time, uptime and load
// averages (the process list reads /proc itself: platform/ProcessTable). Calls go through the
// table; the results are read through the header's structures and macros as usual.
namespace LibProc2 {

struct Functions
{
    decltype(&::procps_meminfo_new) meminfoNew;
    decltype(&::procps_meminfo_unref) meminfoUnref;
    decltype(&::procps_meminfo_select) meminfoSelect;
    decltype(&::procps_stat_new) statNew;
    decltype(&::procps_stat_unref) statUnref;
    decltype(&::procps_stat_select) statSelect;
    decltype(&::procps_uptime) uptime;
    decltype(&::procps_loadavg) loadavg;
};

// The functions, or null when the library or one of them cannot be loaded (logged once). Any
// thread.
const Functions *functions();

} // namespace LibProc2
