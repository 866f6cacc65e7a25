#pragma once

// The inventory of a busy machine for the detailed report's benchmarks: 40 volumes on NVMe
// drives, 12 wired interfaces with IPv4 addresses, audio and Bluetooth devices. Merged into a
// report (mergeProfilerData) it gives the sections, search and sheet something to chew on.

#include <nlohmann/json.hpp>

#include <string>

inline nlohmann::ordered_json busySystemInventory()
{
    using Json = nlohmann::ordered_json;
    Json volumes = Json::array();
    for (int i = 0; i < 40; ++i) {
        const std::string n = std::to_string(i);
        volumes.push_back({ { "_name", "Volume " + n }, { "bsd_name", "nvme" + n + "n1p1" },
            { "mount_point", "/mnt/volume" + n }, { "file_system", "ext4" },
            { "size_in_bytes", (1ULL + unsigned(i)) << 34 },
            { "free_space_in_bytes", unsigned(i) * (1ULL << 32) }, { "writable", "yes" },
            { "volume_uuid", "8f1c2a6e-1b3d-4c5e-9f70-" + std::string(12 - n.size(), '0') + n },
            { "physical_drive",
                { { "device_name", "Samsung SSD 980 PRO" }, { "medium_type", "SSD" },
                    { "protocol", "NVME" }, { "is_internal_disk", "yes" } } } });
    }
    Json interfaces = Json::array();
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        interfaces.push_back({ { "_name", "Ethernet" }, { "interface", "enp" + n + "s0" },
            { "hardware", "Ethernet" },
            { "Ethernet",
                { { "MAC Address",
                    "3c:7c:3f:12:34:" + std::string(n.size() < 2 ? "0" : "") + n } } },
            { "IPv4",
                { { "Addresses", { "192.168." + n + ".20" } },
                    { "SubnetMasks", { "255.255.255.0" } }, { "Router", "192.168." + n + ".1" } } },
            { "DNS", { { "ServerAddresses", { "1.1.1.1", "8.8.8.8" } } } } });
    }
    Json audio = Json::array();
    for (int i = 0; i < 4; ++i)
        audio.push_back({ { "_name", "Audio " + std::to_string(i) },
            { "coreaudio_device_manufacturer", "Intel" }, { "coreaudio_device_srate", 48000 },
            { "coreaudio_device_transport", "coreaudio_device_type_pci" } });
    return {
        { "SPHardwareDataType",
            Json::array(
                { { { "machine_name", "ThinkPad X1 Carbon Gen 11" }, { "machine_model", "21HM" },
                    { "chip_type", "13th Gen Intel(R) Core(TM) i7-1365U CPU" } } }) },
        { "SPStorageDataType", volumes },
        { "SPNetworkDataType", interfaces },
        { "SPAudioDataType", Json::array({ { { "_items", audio } } }) },
        { "SPBluetoothDataType",
            Json::array({ { { "controller_properties",
                                { { "controller_address", "5C:F3:70:00:11:22" },
                                    { "controller_state", "attrib_on" } } },
                { "device_connected",
                    Json::array({ { { "WH-1000XM4",
                        { { "device_address", "00:1B:66:AA:BB:CC" } } } } }) } } }) },
    };
}
