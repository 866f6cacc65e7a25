#pragma once

#include <QString>

// A failure of the extension's deployment, shown to the user after "部署失败: ".
struct ExtensionError
{
    static constexpr char kDomain[] = "BrowserExtensionService";

    int code = 0;
    QString description;

    bool operator==(const ExtensionError &) const = default;
};
