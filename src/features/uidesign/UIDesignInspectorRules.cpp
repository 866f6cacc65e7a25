/*
 * Turns the current selection and raw field values into what an inspector shows, and typed text
 * back into numbers. The view model overload of sections reads the selection and hands it to the
 * overload that decides on plain values. The number functions keep no state and answer non-finite
 * input explicitly or let it pass through. The fixed lists are built once, on first use, and
 * handed out by reference, so callers share one copy that lives until the program ends.
 */
#include "features/uidesign/UIDesignInspectorRules.h"

#include "features/uidesign/UIDesignViewModel.h"

#include <cmath>

namespace UIDesignInspectorRules {

QList<Section> sections(qsizetype selectedCount, const std::optional<UIDesignElement> &selected)
{
    // The element wins over the count. A count of 1 without an element falls through to the canvas
    // sections at the end.
    if (selected) {
        QList<Section> list { Section::alignment, Section::positionSize };
        switch (selected->type) {
        case UIElementType::group:
            list << Section::group;
            break;
        case UIElementType::text:
            list << Section::fill << Section::stroke << Section::shadow << Section::typography;
            break;
        case UIElementType::polygon:
        case UIElementType::star:
            list << Section::fill << Section::stroke << Section::shadow << Section::shapeParameters;
            break;
        // Frames, rectangles, ellipses, lines, arrows and images land here, as would a type added
        // later without its own case.
        default:
            list << Section::fill << Section::stroke << Section::shadow;
            break;
        }
        list << Section::exportSettings;
        return list;
    }
    if (selectedCount >= 2)
        return { Section::alignment, Section::multiSelection, Section::exportSettings };
    return { Section::canvas, Section::exportSettings };
}

QList<Section> sections(const UIDesignViewModel &viewModel)
{
    return sections(viewModel.selectedElementIds().size(), viewModel.selectedElement());
}

QString headerTitle(qsizetype selectedCount)
{
    if (selectedCount <= 0)
        return QStringLiteral("画布设置");
    if (selectedCount == 1)
        return QStringLiteral("图层属性");
    return QStringLiteral("多选图元 (%1)").arg(selectedCount);
}

double normalizedAngle(double degrees)
{
    // fmod keeps the sign: -725 leaves -5, which becomes 355. An infinite or NaN angle gives NaN,
    // which fails both comparisons and is returned as it is.
    double remainder = std::fmod(degrees, 360.0);
    if (remainder < 0)
        remainder += 360;
    // fmod(-0.0) and a tiny negative remainder plus 360 can both leave the range's edges.
    if (remainder >= 360 || remainder == 0)
        remainder = 0;
    return remainder;
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text = QString::number(value, 'f', 1);
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    // Must follow the chop: -0.04 is formatted as "-0.0", cut to "-0", and only then recognised
    // here.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString wholeNumberText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // std::round takes halves away from zero, so 2.5 shows "3"; -0.4 rounds to negative zero,
    // hence the check below.
    QString text = QString::number(std::round(value), 'f', 0);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    QString trimmed = text.trimmed();
    // A comma is only ever a decimal point, not a thousands separator: "1,5" reads as 1.5, while
    // "1,234.5" ends up with two points and is rejected.
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString percentText(double fraction)
{
    // Infinities and NaN survive trunc and are shown as 0%, since converting them to an integer is
    // undefined.
    const double percent = std::trunc(fraction * 100);
    return QString::number(std::isfinite(percent) ? static_cast<long long>(percent) : 0)
        + QLatin1Char('%');
}

const QStringList &presetColors()
{
    static const QStringList colors { QStringLiteral("#0D99FF"), QStringLiteral("#3B82F6"),
        QStringLiteral("#10B981"), QStringLiteral("#14B8A6"), QStringLiteral("#F59E0B"),
        QStringLiteral("#EF4444"), QStringLiteral("#EC4899"), QStringLiteral("#8B5CF6"),
        QStringLiteral("#0F172A"), QStringLiteral("#334155"), QStringLiteral("#64748B"),
        QStringLiteral("#94A3B8"), QStringLiteral("#E2E8F0"), QStringLiteral("#F8FAFC"),
        QStringLiteral("#FFFFFF"), QStringLiteral("#000000") };
    return colors;
}

const QList<BackgroundPreset> &backgroundPresets()
{
    // The renderer compares the canvas background with "#1E1E1E" exactly, upper case included, to
    // pick the lighter frame label colour; respelling that preset would lose the match.
    static const QList<BackgroundPreset> presets {
        { QStringLiteral("#F7F3EB"), QStringLiteral("Kelo 暖米灰 (应用默认)") },
        { QStringLiteral("#FFFFFF"), QStringLiteral("纯白底色") },
        { QStringLiteral("#E5E7EB"), QStringLiteral("中性浅灰") },
        { QStringLiteral("#1E1E1E"), QStringLiteral("深色暗夜主题") },
    };
    return presets;
}

bool isCurrentBackground(const QString &currentHex, const QString &presetHex)
{
    return currentHex.toUpper() == presetHex.toUpper();
}

const QStringList &fontWeights()
{
    // The renderer looks these names up as text: "Medium", "Semibold" and "Bold" have their own
    // weights, and "Regular" is drawn normal because unknown names are.
    static const QStringList weights { QStringLiteral("Regular"), QStringLiteral("Medium"),
        QStringLiteral("Semibold"), QStringLiteral("Bold") };
    return weights;
}

const QList<Choice> &exportScales()
{
    static const QList<Choice> scales { { QStringLiteral("1x"), 1 },
        { QStringLiteral("2x (@2x)"), 2 }, { QStringLiteral("3x (@3x)"), 3 } };
    return scales;
}

const QList<Choice> &gridSizes()
{
    static const QList<Choice> sizes { { QStringLiteral("8 px"), 8 },
        { QStringLiteral("16 px"), 16 }, { QStringLiteral("24 px"), 24 },
        { QStringLiteral("32 px"), 32 } };
    return sizes;
}

int directMemberCount(const UIDesignDocument *document, const QString &groupId)
{
    if (!document)
        return 0;
    int count = 0;
    // Scans the whole list on each call; members of a nested group count towards that group, not
    // this one.
    for (const UIDesignElement &element : document->elements) {
        if (element.parentId && *element.parentId == groupId)
            ++count;
    }
    return count;
}

} // namespace UIDesignInspectorRules
