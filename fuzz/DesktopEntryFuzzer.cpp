// A desktop entry file of any bytes: read, every key asked, the lists split and the Exec line
// split by its quoting, without a crash; a key the entry holds gives its value.
#include "platform/DesktopEntries.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<DesktopEntry> entry = DesktopEntry::parse(bytes(data, size));
    if (!entry)
        return 0;
    for (const char *key : { "Name", "Exec", "Icon", "Categories", "NoDisplay", "Hidden", "TryExec",
             "Type", "StartupWMClass", "Name[zh_CN]" }) {
        const QString name = QString::fromLatin1(key);
        const QString value = entry->string(name);
        require(entry->contains(name) || value.isEmpty());
        (void)entry->chineseString(name);
        (void)entry->boolean(name);
        for (const QString &item : entry->list(name))
            require(!item.isEmpty());
    }
    (void)DesktopEntry::splitExec(entry->string(QStringLiteral("Exec")));
    return 0;
}
