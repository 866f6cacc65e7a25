/*
 * Checks the symbol drawing of the platform layer in two ways: by rendering and by reading source
 * text. The rendering tests draw through Symbols::pixmap or Symbols::paint and judge the result by
 * its pixels, mostly by counting those that carry the requested tint. The table tests walk
 * SymbolTable and the icon resources, so a row without a loadable SVG fails before anything is
 * drawn. The source scan takes the families from the known names, runs scanFile over the sources
 * and collects each literal that looks like a symbol name but is not in the table. One last test
 * feeds that scanner a written sample, so that its silence on the real sources means something.
 */
#include "platform/Symbols.h"

#include "platform/SymbolTable.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryFile>

#include "support/Paths.h"
#include "support/Screenshots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Counts only pixels that are nearly opaque (alpha above 200) and match the colour exactly, so the
// antialiased rim of an icon mostly drops out. The masks leave alpha out of the colour comparison.
// The tests compare against loose lower bounds for that reason, not against exact areas.
int pixelsOf(const QImage &image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && (c.rgb() & 0xFFFFFF) == (rgb & 0xFFFFFF))
                ++count;
        }
    }
    return count;
}

// The fill is needed because a new QImage has uninitialised pixels. The format has to match that
// of the images compared with it: QImage treats two images of different formats as different,
// whatever they show.
QImage blank(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

TEST(Symbols, EveryTableEntryHasIconsThatLoad)
{
    // Holds the names met so far. It finds a name listed twice, and its size is compared with
    // Symbols::names() at the end, so neither side can have more names than the other.
    QSet<QString> seen;
    for (const SymbolTable::Entry &entry : SymbolTable::entries()) {
        const QString name = QString::fromLatin1(entry.name);
        EXPECT_FALSE(seen.contains(name)) << "listed twice: " << entry.name;
        seen.insert(name);
        EXPECT_TRUE(Symbols::contains(name));

        const QString icon = QString::fromLatin1(entry.icon);
        // An entry drawn filled needs one file, since its weight does not choose another. Any
        // other entry needs two: for an icon "x" these are "x" and "x-bold".
        const QStringList files = SymbolTable::usesFill(entry)
            ? QStringList { icon + QStringLiteral("-fill") }
            : QStringList { icon, icon + QStringLiteral("-bold") };
        for (const QString &file : files) {
            QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(file));
            EXPECT_TRUE(svg.isValid()) << entry.name << " → " << file.toStdString();
        }
    }
    EXPECT_EQ(Symbols::names().size(), seen.size());
    EXPECT_TRUE(QFile::exists(TestSupport::sourcePath(u"resources/icons/LICENSE-phosphor.txt"_qs)));
}

TEST(Symbols, FillAndWeightChooseTheIconVariant)
{
    const auto *filled = SymbolTable::find(u"checkmark.circle.fill");
    const auto *outline = SymbolTable::find(u"checkmark.circle");
    const auto *half = SymbolTable::find(u"circle.lefthalf.filled");
    // Stops the test here if a lookup found nothing, because the next lines dereference all three
    // pointers.
    ASSERT_TRUE(filled && outline && half);
    EXPECT_TRUE(SymbolTable::usesFill(*filled));
    EXPECT_FALSE(SymbolTable::usesFill(*outline));
    EXPECT_FALSE(SymbolTable::usesFill(*half)); // its shape already shows the filled half

    // A heavier weight draws a thicker outline: more covered pixels.
    const QImage regular = Symbols::pixmap(u"xmark"_qs, 48, Qt::black).toImage();
    const QImage bold = Symbols::pixmap(u"xmark"_qs, 48, Qt::black, QFont::Bold).toImage();
    // Bold has to cover over a quarter more than regular: with 200 regular pixels, 250 would fail
    // and 251 pass. A plain "greater than" could be met by a slight difference in antialiasing.
    EXPECT_GT(pixelsOf(bold, qRgb(0, 0, 0)), pixelsOf(regular, qRgb(0, 0, 0)) * 5 / 4);
}

TEST(Symbols, PixmapIsTintedSizedAndScaledForTheScreen)
{
    const QPixmap red = Symbols::pixmap(u"xmark.circle.fill"_qs, 24, QColor(255, 0, 0));
    EXPECT_EQ(red.size(), QSize(24, 24));
    const QImage image = red.toImage();
    EXPECT_GT(pixelsOf(image, qRgb(255, 0, 0)), 100);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "corners stay transparent";

    // The size asked for is in logical pixels and the ratio multiplies it: 24 at 2.0 gives a
    // pixmap of 48 by 48 that still takes up 24 by 24 when painted.
    const QPixmap hiDpi
        = Symbols::pixmap(u"xmark.circle.fill"_qs, 24, QColor(255, 0, 0), QFont::Normal, 2.0);
    EXPECT_EQ(hiDpi.size(), QSize(48, 48));
    EXPECT_DOUBLE_EQ(hiDpi.devicePixelRatio(), 2.0);

    // Mirrored entries are flipped: the left and right half icons differ.
    const QImage left = Symbols::pixmap(u"circle.lefthalf.filled"_qs, 32, Qt::black).toImage();
    const QImage right = Symbols::pixmap(u"circle.righthalf.filled"_qs, 32, Qt::black).toImage();
    // Flips the right half icon horizontally only, so it should land on the left one.
    const QImage flipped = right.mirrored(true, false);
    int different = 0;
    // Compares alpha alone, as both icons are black. A pixel counts as different when its alpha is
    // off by more than 40, and up to 7 of the 1024 pixels may be, which leaves room for edges that
    // rasterise differently once flipped.
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x)
            different += std::abs(qAlpha(left.pixel(x, y)) - qAlpha(flipped.pixel(x, y))) > 40;
    }
    EXPECT_LT(different, 8);
    // Needed beside the check above, which a shape that is its own mirror image would pass even if
    // no flip were made.
    EXPECT_NE(left, right);
}

// In a 60 by 30 rectangle the icon gets a square of side 30 that spans x from 15 to 45. The pixel
// at x 5 is therefore outside it and the one at x 30 is in its middle.
TEST(Symbols, PaintCentresTheIconInTheSmallerSide)
{
    QImage canvas(60, 30, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    Symbols::paint(&painter, QRectF(0, 0, 60, 30), u"square.fill"_qs, QColor(0, 0, 255));
    painter.end();
    EXPECT_GT(pixelsOf(canvas, qRgb(0, 0, 255)), 300);
    EXPECT_EQ(qAlpha(canvas.pixel(5, 15)), 0) << "nothing drawn left of the centred square";
    EXPECT_GT(qAlpha(canvas.pixel(30, 15)), 200);
}

TEST(Symbols, PaintsFromWorkerThreads)
{
    // Exports draw symbols off the GUI thread, several at once.
    const QStringList all = Symbols::names();
    std::vector<std::thread> workers;
    std::atomic<int> drawn = 0;
    // Deals the names out by stride: worker 1 takes indexes 1, 5, 9 and so on, so each name is
    // drawn by exactly one worker and the final count can equal the number of names. The lambda
    // captures t by value because the loop changes it while the workers run.
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = t; i < all.size(); i += 4) {
                // Each drawing has its own image and painter, so the workers share just the list
                // they read, the atomic counter and whatever Symbols::paint uses inside.
                QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                Symbols::paint(&painter, QRectF(0, 0, 20, 20), all[i], QColor(0, 128, 0));
                painter.end();
                if (image != blank(image.size()))
                    ++drawn;
            }
        });
    }
    // The joins come before the count is read, and before the list and counter that the workers
    // hold by reference go out of scope.
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(drawn, all.size());
}

TEST(Symbols, UnknownNameDrawsAPlaceholderAndWarnsOnce)
{
    EXPECT_FALSE(Symbols::contains(u"no.such.symbol"_qs));
    // The warning is expected on standard output, so the capture has to begin before the first
    // drawing of the unknown name.
    testing::internal::CaptureStdout();
    const QImage first = Symbols::pixmap(u"no.such.symbol"_qs, 32, QColor(255, 0, 0)).toImage();
    // Asks for another size than the first call, so that a pixmap kept for size 32 could not by
    // itself explain why no second warning appears.
    const QImage second = Symbols::pixmap(u"no.such.symbol"_qs, 20, QColor(255, 0, 0)).toImage();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_GT(pixelsOf(first, qRgb(255, 0, 0)), 20);
    EXPECT_GT(pixelsOf(second, qRgb(255, 0, 0)), 10);
    const QString text = QString::fromStdString(log);
    EXPECT_EQ(text.count(u"no.such.symbol"_qs), 1) << log;
    EXPECT_TRUE(text.startsWith(u"⚠️"_qs)) << log;
}

TEST(Symbols, ContactSheetOfEveryIcon)
{
    // For a person to look over the table: every symbol, regular and bold, with its name.
    const QStringList all = Symbols::names();
    constexpr int kColumns = 6;
    constexpr int kCellWidth = 220;
    constexpr int kCellHeight = 28;
    // Rounds up so that a last, partly filled row gets its space: 13 symbols in 6 columns give (13
    // + 5) / 6 = 3 rows.
    const int rows = int((all.size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCellWidth, rows * kCellHeight, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < all.size(); ++i) {
        // Fills the sheet row by row: symbol 8 is in column 2 of row 1, at x 440 and y 28. Within
        // a cell the regular icon takes x 4 to 24, the bold one 28 to 48, and the name starts at
        // 54.
        const int x = (i % kColumns) * kCellWidth;
        const int y = (i / kColumns) * kCellHeight;
        Symbols::paint(&painter, QRectF(x + 4, y + 4, 20, 20), all[i], QColor(0x2D, 0x26, 0x1E));
        Symbols::paint(
            &painter, QRectF(x + 28, y + 4, 20, 20), all[i], QColor(0xD9, 0x7B, 0x29), QFont::Bold);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + 54, y, kCellWidth - 56, kCellHeight), Qt::AlignVCenter, all[i]);
    }
    // Painting has to end before the sheet is copied into the label's pixmap.
    painter.end();
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sheet));
    label.resize(sheet.size());
    EXPECT_FALSE(TestSupport::saveScreenshot(&label, u"symbols-contact-sheet"_qs).isEmpty());
}

// Symbol names written in the sources

// What a string literal has to look like to count as a symbol name, and where it has to stand.
// Dotted names ("doc.on.doc") are checked wherever they appear when their first part is a symbol
// family the table knows ("doc", "arrow", ...) and their last part is no file extension; single
// words ("xmark") are checked where the line, or the function they are in, is about icons or
// symbols (an identifier containing "icon", "symbol" or "systemName", or a Symbols:: call).
struct SourceScan
{
    // First parts of the known names, such as "doc" for "doc.on.doc". It must be filled before
    // scanFile runs, since with no families a dotted literal is never reported.
    QSet<QString> families;
    // One entry for each unknown name, as path, line number and the quoted literal. Files add to
    // the same list.
    QStringList problems;
};

// Built once and returned by reference. It rules out dotted literals by their last part and single
// words as a whole, so "log" is not taken for a symbol even on a line about icons.
const QSet<QString> &fileExtensions()
{
    static const QSet<QString> extensions { u"json"_qs, u"png"_qs, u"jpg"_qs, u"jpeg"_qs, u"gif"_qs,
        u"svg"_qs, u"webp"_qs, u"heic"_qs, u"tif"_qs, u"tiff"_qs, u"bmp"_qs, u"pdf"_qs, u"md"_qs,
        u"txt"_qs, u"sqlite"_qs, u"db"_qs, u"csv"_qs, u"tsv"_qs, u"html"_qs, u"htm"_qs, u"js"_qs,
        u"css"_qs, u"zip"_qs, u"epub"_qs, u"docx"_qs, u"xlsx"_qs, u"pptx"_qs, u"ini"_qs, u"conf"_qs,
        u"yaml"_qs, u"yml"_qs, u"toml"_qs, u"xml"_qs, u"log"_qs, u"plist"_qs, u"sh"_qs, u"py"_qs,
        u"desktop"_qs };
    return extensions;
}

// The string literals of one line with comments removed (a crude lexer: enough for our code).
QStringList literalsOf(const QString &line, bool *inBlockComment)
{
    QStringList literals;
    qsizetype i = 0;
    while (i < line.size()) {
        // The flag belongs to the caller and outlives the call, which is how a block comment that
        // spans several lines stays closed to the search until its end mark.
        if (*inBlockComment) {
            const qsizetype end = line.indexOf(u"*/", i);
            if (end < 0)
                return literals;
            *inBlockComment = false;
            i = end + 2;
            continue;
        }
        if (line.mid(i, 2) == u"//")
            break;
        if (line.mid(i, 2) == u"/*") {
            *inBlockComment = true;
            i += 2;
            continue;
        }
        if (line[i] == u'\'') { // character literal
            // Steps over a whole character literal, 3 characters or 4 with a backslash. Otherwise
            // the quote in '"' would open a string and swallow the code after it.
            i += (i + 1 < line.size() && line[i + 1] == u'\\') ? 4 : 3;
            continue;
        }
        if (line[i] == u'"') {
            QString text;
            ++i;
            while (i < line.size() && line[i] != u'"') {
                // Drops the backslash and keeps the character after it, so an escaped quote does
                // not end the literal.
                if (line[i] == u'\\' && i + 1 < line.size())
                    ++i;
                text += line[i];
                ++i;
            }
            ++i;
            literals << text;
            continue;
        }
        ++i;
    }
    return literals;
}

void scanFile(const QString &path, SourceScan &scan)
{
    static const QRegularExpression dotted(u"^[a-z0-9]+(\\.[a-z0-9]+)+$"_qs);
    static const QRegularExpression word(u"^[a-z]+$"_qs);
    static const QRegularExpression symbolContext(
        u"icon|symbol|systemname"_qs, QRegularExpression::CaseInsensitiveOption);
    // Matches a line that starts with a letter in its first column and reaches a "(" with no ";"
    // or "=" before it. Indented statements and table definitions such as "kRows[] = {{" do not
    // count as a function head.
    static const QRegularExpression functionHead(u"^[A-Za-z][^;=]*\\("_qs);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    bool inBlockComment = false;
    bool inSymbolFunction = false;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        // Each new head decides afresh whether its body is about symbols, and a closing brace in
        // the first column ends that. Braces indented inside the body leave the state alone.
        if (functionHead.match(line).hasMatch())
            inSymbolFunction = symbolContext.match(line).hasMatch();
        else if (line.startsWith(u'}'))
            inSymbolFunction = false;
        const bool symbolLine = inSymbolFunction || symbolContext.match(line).hasMatch();
        // Runs on each line, even one with no symbol context, because literalsOf also keeps the
        // block comment state for the next line.
        for (const QString &literal : literalsOf(line, &inBlockComment)) {
            bool isSymbol = false;
            if (dotted.match(literal).hasMatch()) {
                const QStringList parts = literal.split(u'.');
                // Version numbers and addresses ("1.0.0") have no letters.
                isSymbol = scan.families.contains(parts.first())
                    && !fileExtensions().contains(parts.last())
                    && literal.contains(QRegularExpression(u"[a-z]"_qs));
            } else if (symbolLine && word.match(literal).hasMatch()) {
                isSymbol = !fileExtensions().contains(literal);
            }
            if (isSymbol && !Symbols::contains(literal))
                scan.problems << QStringLiteral("%1:%2: \"%3\"").arg(path).arg(n + 1).arg(literal);
        }
    }
}

TEST(Symbols, EverySymbolNameInTheSourcesIsInTheTable)
{
    SourceScan scan;
    for (const QString &name : Symbols::names())
        scan.families.insert(name.section(u'.', 0, 0));

    QDirIterator it(TestSupport::sourcePath(u"src"_qs), { u"*.cpp"_qs, u"*.h"_qs }, QDir::Files,
        QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(u"/platform/SymbolTable.cpp") || path.contains(u"/src/host/"))
            continue;
        scanFile(path, scan);
        ++files;
    }
    // With a wrong source path the loop would find nothing and the check for problems would pass
    // on an empty list.
    EXPECT_GT(files, 0);
    EXPECT_TRUE(scan.problems.isEmpty())
        << "symbol names without an icon in src/platform/SymbolTable.cpp:\n"
        << scan.problems.join(u'\n').toStdString();
}

TEST(Symbols, SourceScanFindsNamesInTheirUsualPlaces)
{
    // The scanner itself, on a sample written the ways the code names symbols.
    QTemporaryFile sample(QDir::tempPath() + u"/symbols-sample-XXXXXX.cpp"_qs);
    ASSERT_TRUE(sample.open());
    sample.write(R"(QString iconName(Kind kind)
{
    switch (kind) {
    case Kind::a: return QStringLiteral("gearwheel");
    case Kind::b: return u"xmark"_s;
    }
}
static const Row kRows[] = {{"复制", "doc.on.docs"}, {"k", "list.bullet"}};
void paintRow() { Symbols::paint(&p, r, QStringLiteral("unknownword"), c); }
QString fileName() { return QStringLiteral("cover.png") + "kelo.sqlite" + "issue.title" + "1.0.0"; }
QString label() { return QStringLiteral("folder"); } // "arrow.nowhere" in a comment
)");
    // Closing writes out the buffered text, so that scanFile can read it through its own QFile.
    // The temporary file stays on disk until the object is destroyed.
    sample.close();
    SourceScan scan;
    for (const QString &name : Symbols::names())
        scan.families.insert(name.section(u'.', 0, 0));
    scanFile(sample.fileName(), scan);
    const QString found = scan.problems.join(u'\n');
    EXPECT_TRUE(found.contains(u"\"gearwheel\"")) << found.toStdString();
    EXPECT_TRUE(found.contains(u"\"doc.on.docs\"")) << found.toStdString();
    EXPECT_TRUE(found.contains(u"\"unknownword\"")) << found.toStdString();
    // The exact count proves that the rest of the sample is passed over: "xmark" and "list.bullet"
    // are known, "cover.png" and "kelo.sqlite" end in file extensions, "1.0.0" has no letters,
    // "folder" stands in no symbol context and "arrow.nowhere" is in a comment.
    EXPECT_EQ(scan.problems.size(), 3) << found.toStdString();
}

} // namespace
