#pragma once

#include <QStringList>

#include <optional>

// The EPUB reader's verbs under "preview": epub, epub-nav, epub-style, epub-anchor, epub-serve.
// Nothing when the action is not one of them.
namespace EpubVerbs {

inline constexpr char kUsage[]
    = "preview epub FILE | preview epub-nav FILE STEP... (toc:ID, next, prev) | preview "
      "epub-style [--theme ID] [--font-size N] [--font ID] | preview epub-anchor TEXT | preview "
      "epub-serve FILE URL";

std::optional<int> run(const QString &action, const QStringList &args);

} // namespace EpubVerbs
