#pragma once

#include <QStringView>

#include <span>

// The one table from the program's symbol names ("checkmark.circle.fill", ...) to the bundled
// Phosphor icons (resources/icons, MIT licence). resources/icons/copy-phosphor-icons.py copies
// exactly the files this table names.
namespace SymbolTable {

enum class Style {
    automatic, // the filled icon when the symbol name has a "fill"/"filled" part, else outline
    fill, // always the filled icon
    outline, // always the outline icon (regular, or bold for heavy weights)
};

struct Entry
{
    const char *name; // symbol name as the program uses it
    const char *icon; // Phosphor icon name without weight suffix
    Style style = Style::automatic;
    bool mirrored = false; // drawn flipped left to right
};

std::span<const Entry> entries();
const Entry *find(QStringView name);

// Whether the entry draws the filled icon.
bool usesFill(const Entry &entry);

} // namespace SymbolTable
