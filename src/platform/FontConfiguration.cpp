#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace FontConfiguration {

void load()
{
    // Sets up fontconfig's current configuration once per process; Qt's font database uses the
    // same one.
    FcInit();
}

} // namespace FontConfiguration
