#pragma once

#include <QList>
#include <QString>

#include <optional>

// One temperature of the machine's hardware monitoring chips, as lm-sensors' `sensors` shows it.
struct TemperatureSensor
{
    QString chip; // the chip's prefix: "coretemp", "k10temp", "acpitz", "nvme"
    QString label; // "Package id 0", "Tctl", "temp1"
    double celsius = 0;
    std::optional<double> high; // the chip's upper limit (temp*_max), when it has one
    std::optional<double> critical; // its critical limit (temp*_crit)

    bool operator==(const TemperatureSensor &) const = default;
};

namespace TemperatureSensors {

// Every temperature that reads now, chips in libsensors' order (the chips are found once, on the
// first call). Empty without libsensors or hardware monitoring (a virtual machine). Any thread:
// calls are serialised.
QList<TemperatureSensor> read();

} // namespace TemperatureSensors
