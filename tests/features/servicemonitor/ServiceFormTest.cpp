// The add and edit sheets' rules: trimming, port texts, what confirms.
#include "features/servicemonitor/ServiceForm.h"

#include <gtest/gtest.h>

TEST(ServiceForm, TrimsBlanksButKeepsLineBreaks)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("  web \t"), QStringLiteral("web") },
        { QStringLiteral("\tnpm run dev\t"), QStringLiteral("npm run dev") },
        { QStringLiteral("\nname\n"), QStringLiteral("\nname\n") },
        { QStringLiteral(" \u3000全角\u3000 "), QStringLiteral("全角") },
        { QStringLiteral("   "), QString() },
    };
    for (const auto &[typed, trimmed] : cases)
        EXPECT_EQ(ServiceForm::trimmedBlanks(typed), trimmed) << typed.toStdString();
}

TEST(ServiceForm, TakesOnlyAWholePortNumberAndAnEmptyFieldAsNoPort)
{
    struct Case
    {
        const char *text;
        std::optional<qint64> stored;
        bool hint;
    };
    const Case cases[] = {
        { "", std::nullopt, false }, { " 8080 ", 8080, false }, { "+443", 443, false },
        { "1", 1, false }, { "65535", 65535, false }, { "   ", std::nullopt, false },
        { "0000080", 80, false }, { "80ab", std::nullopt, true }, { "8080a", std::nullopt, true },
        { "80 80", std::nullopt, true }, { "8.5", std::nullopt, true },
        { "0x50", std::nullopt, true },
        { "\xef\xbc\x98\xef\xbc\x90", std::nullopt, true }, // full-width digits
        { "+", std::nullopt, true }, { "-", std::nullopt, true }, { "-80", std::nullopt, true },
        { "0", std::nullopt, true }, { "-1", std::nullopt, true }, { "65536", std::nullopt, true },
        { "4294967296", std::nullopt, true }, // past 32 bits
        { "99999999999999999999", std::nullopt, true }, // past 64 bits
    };
    for (const Case &c : cases) {
        ServiceForm form;
        form.name = QStringLiteral("web");
        form.workingDirectory = QStringLiteral("~");
        form.launchCommand = QStringLiteral("true");
        form.portText = QString::fromUtf8(c.text);
        EXPECT_EQ(form.applied({}).port, c.stored) << c.text;
        EXPECT_EQ(form.portHint(), c.hint ? QStringLiteral("端口号需在 1-65535 之间") : QString())
            << c.text;
        EXPECT_EQ(form.canConfirm(), !c.hint) << c.text;
    }
}

TEST(ServiceForm, NeedsNameFolderAndCommandAndKeepsTheRestOfTheRecord)
{
    ServiceForm form;
    EXPECT_FALSE(form.canConfirm());
    form.name = QStringLiteral("  本地 HTTP 调试服务 ");
    form.workingDirectory = QStringLiteral("~/proj");
    form.launchCommand = QStringLiteral(" \t ");
    EXPECT_FALSE(form.canConfirm()) << "a command of blanks";
    form.launchCommand = QStringLiteral("python3 -m http.server 8080");
    EXPECT_TRUE(form.canConfirm());

    MonitoredService edited;
    edited.id = QStringLiteral("ID");
    edited.sortOrder = 7;
    edited.pid = 42;
    edited.port = 3000;
    const MonitoredService applied = form.applied(edited);
    EXPECT_EQ(applied.name, QStringLiteral("本地 HTTP 调试服务"));
    EXPECT_EQ(applied.workingDirectory, QStringLiteral("~/proj")) << "no expansion";
    EXPECT_EQ(applied.port, std::nullopt) << "an empty port field clears the port";
    EXPECT_EQ(applied.id, QStringLiteral("ID"));
    EXPECT_EQ(applied.sortOrder, 7);
    EXPECT_EQ(applied.pid, 42);

    EXPECT_EQ(ServiceForm::from(applied).portText, QString());
    edited.port = 8080;
    EXPECT_EQ(ServiceForm::from(edited).portText, QStringLiteral("8080"));
}
