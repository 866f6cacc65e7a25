#pragma once

// The fixed names that tie the extension, its native messaging host and the application
// together. The extension id follows from the public key in the extension's manifest.json.
namespace BrowserExtensionIdentity {

inline constexpr char kExtensionId[] = "opnhjkhohghcoffleknfelalhdgbjkil";
inline constexpr char kHostName[] = "com.qzj.kelo";
inline constexpr char kHostManifestFileName[] = "com.qzj.kelo.json";
inline constexpr char kHostDescription[] = "Kelo Native Messaging Host for Chrome Extension";
// Host manifests of earlier versions, removed wherever ours is written.
inline constexpr const char *kLegacyHostManifestFileNames[]
    = { "com.dorvane.lumtra.json", "com.dorvane.kelo.json" };

inline constexpr char kPackageFileName[] = "kelo-chrome-extension.zip";
inline constexpr char kPackageFolderName[] = "kelo-chrome-extension";

// Preference set when the user confirms by hand that the extension works.
inline constexpr char kManualConfirmedKey[] = "Kelo_BrowserExtension_ManualConfirmed";
inline constexpr char kManualConfirmedAction[] = "manual_confirmed";
// A heartbeat younger than this (and not from the future) means the extension is connected.
inline constexpr double kHeartbeatValiditySeconds = 21600;

} // namespace BrowserExtensionIdentity
