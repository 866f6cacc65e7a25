#include "features/requirements/IssueGroupingMode.h"

QString rawValue(IssueGroupingMode mode)
{
    switch (mode) {
    case IssueGroupingMode::category:
        return QStringLiteral("category");
    case IssueGroupingMode::status:
        return QStringLiteral("status");
    case IssueGroupingMode::priority:
        return QStringLiteral("priority");
    case IssueGroupingMode::flat:
        return QStringLiteral("flat");
    }
    return {};
}

std::optional<IssueGroupingMode> issueGroupingModeFromRaw(const QString &raw)
{
    for (IssueGroupingMode mode : allIssueGroupingModes()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

const QList<IssueGroupingMode> &allIssueGroupingModes()
{
    static const QList<IssueGroupingMode> modes { IssueGroupingMode::category,
        IssueGroupingMode::status, IssueGroupingMode::priority, IssueGroupingMode::flat };
    return modes;
}
