// File icons: one per MIME type from the icon theme, else a bundled symbol, never nothing.
#include "platform/FileIcons.h"

#include <gtest/gtest.h>

TEST(FileIcons, EveryKindHasAnIconKeptPerType)
{
    for (const QString &name :
        { QStringLiteral("a.txt"), QStringLiteral("b.png"), QStringLiteral("c.zip"),
            QStringLiteral("no-extension"), QStringLiteral("d.unknownkind") }) {
        SCOPED_TRACE(name.toStdString());
        const QIcon icon = FileIcons::icon(QStringLiteral("/nowhere/") + name, false);
        EXPECT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(44, 44).isNull());
    }
    EXPECT_FALSE(FileIcons::icon(QStringLiteral("/nowhere/folder"), true).isNull());
    // The same type gives the icon looked up the first time.
    EXPECT_EQ(FileIcons::icon(QStringLiteral("/x/one.txt"), false).cacheKey(),
        FileIcons::icon(QStringLiteral("/y/two.txt"), false).cacheKey());
    EXPECT_FALSE(FileIcons::themeName().isEmpty());
}
