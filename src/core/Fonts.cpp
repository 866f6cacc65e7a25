#include "core/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdlib>
#include <limits>
#include <optional>

namespace Fonts {
namespace {

enum class Kind { sans, mono, serif, kai };

struct Alias
{
    const char *name; // lower case, compared without spaces
    Kind kind;
    std::optional<QFont::Weight> weight;
};

// Font and face names the program's designs, documents and style sheets name, by the kind of
// face that stands in for them here.
constexpr Alias kAliases[] = {
    { "sfpro", Kind::sans, {} },
    { "sfprodisplay", Kind::sans, {} },
    { "sfprotext", Kind::sans, {} },
    { "-apple-system", Kind::sans, {} },
    { "blinkmacsystemfont", Kind::sans, {} },
    { "system-ui", Kind::sans, {} },
    { "system", Kind::sans, {} },
    { "helvetica", Kind::sans, {} },
    { "helveticaneue", Kind::sans, {} },
    { "arial", Kind::sans, {} },
    { "segoeui", Kind::sans, {} },
    { "sans-serif", Kind::sans, {} },
    { "pingfang", Kind::sans, {} },
    { "pingfangsc", Kind::sans, {} },
    { "pingfangsc-regular", Kind::sans, QFont::Normal },
    { "pingfangsc-medium", Kind::sans, QFont::Medium },
    { "pingfangsc-semibold", Kind::sans, QFont::DemiBold },
    { "pingfangsc-heavy", Kind::sans, QFont::Black },
    { "hiraginosansgb", Kind::sans, {} },
    { "microsoftyahei", Kind::sans, {} },
    { "sfmono", Kind::mono, {} },
    { "menlo", Kind::mono, {} },
    { "menlo-regular", Kind::mono, QFont::Normal },
    { "menlo-bold", Kind::mono, QFont::Bold },
    { "monaco", Kind::mono, {} },
    { "consolas", Kind::mono, {} },
    { "courier", Kind::mono, {} },
    { "couriernew", Kind::mono, {} },
    { "monospace", Kind::mono, {} },
    { "monospaced", Kind::mono, {} },
    { "songti", Kind::serif, {} },
    { "songtisc", Kind::serif, {} },
    { "songtisc-regular", Kind::serif, QFont::Normal },
    { "songtisc-bold", Kind::serif, QFont::Bold },
    { "stsong", Kind::serif, {} },
    { "notoserifsc", Kind::serif, {} },
    { "sourcehanserifsc", Kind::serif, {} },
    { "timesnewroman", Kind::serif, {} },
    { "times", Kind::serif, {} },
    { "georgia", Kind::serif, {} },
    { "serif", Kind::serif, {} },
    { "kaiti", Kind::kai, {} },
    { "kaitisc", Kind::kai, {} },
    { "stkaiti", Kind::kai, {} },
    { "biaukai", Kind::kai, {} },
};

// Installed families for each kind, best first (fonts-noto-cjk, fonts-arphic-ukai).
QStringList candidates(Kind kind)
{
    switch (kind) {
    case Kind::sans:
        return { QStringLiteral("Noto Sans CJK SC") };
    case Kind::mono:
        return { QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("DejaVu Sans Mono") };
    case Kind::serif:
        return { QStringLiteral("Noto Serif CJK SC") };
    case Kind::kai:
        return { QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC") };
    }
    return {};
}

const QString &emojiFamily()
{
    static const QString family = QStringLiteral("Noto Color Emoji");
    return family;
}

QString installedFamily(Kind kind)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : candidates(kind)) {
        if (installed.contains(family))
            return family;
    }
    if (kind == Kind::mono)
        return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The weights of a family's upright faces, in the font database's order.
QList<int> uprightWeights(const QString &family)
{
    QList<int> weights;
    for (const QString &style : QFontDatabase::styles(family)) {
        const int weight = QFontDatabase::weight(family, style);
        if (weight > 0 && !QFontDatabase::italic(family, style) && !weights.contains(weight))
            weights.append(weight);
    }
    return weights;
}

struct InstalledFamily
{
    QString name;
    QList<int> uprightWeights;
};

InstalledFamily lookUp(Kind kind)
{
    QString name = installedFamily(kind);
    QList<int> weights = uprightWeights(name);
    return { std::move(name), std::move(weights) };
}

// Looked up once, all four on the first call: the set of installed fonts does not change while
// the program runs.
const InstalledFamily &installed(Kind kind)
{
    static const InstalledFamily sans = lookUp(Kind::sans);
    static const InstalledFamily mono = lookUp(Kind::mono);
    static const InstalledFamily serif = lookUp(Kind::serif);
    static const InstalledFamily kai = lookUp(Kind::kai);
    switch (kind) {
    case Kind::mono:
        return mono;
    case Kind::serif:
        return serif;
    case Kind::kai:
        return kai;
    case Kind::sans:
        break;
    }
    return sans;
}

const QString &familyOf(Kind kind)
{
    return installed(kind).name;
}

const Alias *alias(const QString &name)
{
    QString key = name.trimmed().toLower();
    key.remove(u' ');
    key.remove(u'\'');
    key.remove(u'"');
    for (const Alias &entry : kAliases) {
        if (key == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// The weight of the face the font database draws a weight with: the nearest upright face, as
// the database chooses it. Each distinct weight asked for costs a font engine of its own (its
// own matching, metrics and glyph cache) even where two weights draw with the same face, so
// asking for the face's own weight shares one. The weight asked for stays where the nearest face
// is not clear (two as near) or where the face is lighter than a bold asked for (the bold is
// then made from the face, and depends on the weight asked for).
QFont::Weight faceWeight(Kind kind, QFont::Weight weight)
{
    int nearest = -1;
    int nearestDistance = std::numeric_limits<int>::max();
    bool tied = false;
    for (const int face : installed(kind).uprightWeights) {
        const int distance = std::abs(int(weight) - face);
        if (distance < nearestDistance) {
            nearest = face;
            nearestDistance = distance;
            tied = false;
        } else if (distance == nearestDistance) {
            tied = true;
        }
    }
    if (nearest < 0 || tied || (weight >= QFont::Bold && nearest < QFont::Bold))
        return weight;
    return QFont::Weight(nearest);
}

QFont make(Kind kind, int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({ familyOf(kind), emojiFamily() });
    if (kind == Kind::mono)
        font.setStyleHint(QFont::Monospace);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(faceWeight(kind, weight));
    return font;
}

} // namespace

QFont withTextSymbols(QFont font)
{
    QStringList families = font.families();
    families.removeAll(emojiFamily());
    // fonts-dejavu-core: the arrows, dingbats and other symbols as text glyphs.
    families.append(QStringLiteral("DejaVu Sans"));
    font.setFamilies(families);
    // Qt keeps one engine per primary family and style, with the fallbacks of the first font
    // that asked for it: a style strategy of its own gives these fallbacks an engine of their own.
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferQuality));
    return font;
}

void readDatabase()
{
    installed(Kind::sans); // finds the four families and their faces at once
}

void install()
{
    QGuiApplication::setFont(make(Kind::sans, 13, QFont::Normal));
}

QFont font(int pixelSize, QFont::Weight weight)
{
    return make(Kind::sans, pixelSize, weight);
}

QFont monospaced(int pixelSize, QFont::Weight weight)
{
    return make(Kind::mono, pixelSize, weight);
}

QString family(const QString &name)
{
    const Alias *entry = alias(name);
    return familyOf(entry ? entry->kind : Kind::sans);
}

QFont named(const QString &name, int pixelSize, QFont::Weight weight)
{
    const Alias *entry = alias(name);
    return make(entry ? entry->kind : Kind::sans, pixelSize, weight);
}

QFont named(const QString &name, int pixelSize)
{
    const Alias *entry = alias(name);
    return named(name, pixelSize, entry && entry->weight ? *entry->weight : QFont::Normal);
}

} // namespace Fonts
