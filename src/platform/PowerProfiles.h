#pragma once

#include <QString>

#include <optional>

// The power profile the machine runs in, from power-profiles-daemon on the system bus.
namespace PowerProfiles {

// Its ActiveProfile ("power-saver", "balanced", "performance"); none without a system bus or when
// the daemon does not answer within timeoutMs.
std::optional<QString> activeProfile(int timeoutMs);

} // namespace PowerProfiles
