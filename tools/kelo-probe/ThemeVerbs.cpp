// kelo-probe verbs of the theme: how the shared hex parser reads colour texts.
#include "Probe.h"

#include "core/Theme.h"

namespace ThemeVerbs {

// Runs its arguments through parseHexColor one by one and prints an array, in argument order, that
// pairs the text as typed with the four channels read from it. Without arguments it prints an
// empty array and still returns 0.
const ProbeVerb kHexColor { "hex-color", "hex-color TEXT...", [](const QStringList &args) {
                               auto result = nlohmann::ordered_json::array();
                               for (const QString &text : args) {
                                   const HexColorChannels channels = parseHexColor(text);
                                   result.push_back({ { "text", Probe::utf8(text) },
                                       { "red", channels.red }, { "green", channels.green },
                                       { "blue", channels.blue }, { "alpha", channels.alpha } });
                               }
                               Probe::print(result);
                               return 0;
                           } };

} // namespace ThemeVerbs
