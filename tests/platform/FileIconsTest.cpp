// File icons: one per MIME type from the icon theme, else a bundled symbol, never nothing; a
// desktop entry's icon drawn so that its tile shows it, from a theme made here (the test sees no
// icon theme of the machine).
#include "platform/FileIcons.h"

#include "support/FileEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A drawing QtSvg cannot show, as some packages install it (the text of a layer with a zero line
// height): it warns of a font size below zero and draws a few stray pixels.
constexpr char kUndrawableSvg[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48px" height="48px" version="1.1">)svg"
      R"svg(<text style="line-height:0%;font-family:'DejaVu Serif';fill:#ff5e00;stroke:#ff0000")svg"
      R"svg( x="2.25" y="46.2" transform="scale(1.0175137,0.9827878)">)svg"
      R"svg(<tspan style="font-size:59.79689407px;line-height:1.25">X</tspan></text></svg>)svg";

// A drawing of almost nothing: two pixels in a corner.
constexpr char kStraySvg[]
    = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" version="1.1">)svg"
      R"svg(<rect x="0" y="0" width="1" height="2" fill="#000"/></svg>)svg";

bool writeIconFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool writeIconPicture(const QString &path, int side, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(side, side, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture.save(path);
}

// The hicolor theme of this test's home, with a scalable and a 48 px folder of applications.
void makeTheme()
{
    const QString theme = QDir::homePath() + QStringLiteral("/.icons/hicolor");
    ASSERT_TRUE(writeIconFile(theme + QStringLiteral("/index.theme"),
        "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
        "[48x48/apps]\nSize=48\nType=Fixed\n\n"
        "[scalable/apps]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n"));
    const QString scalable = theme + QStringLiteral("/scalable/apps/");
    // Undrawable as a drawing, with a picture of its own in 48 px.
    ASSERT_TRUE(writeIconFile(scalable + QStringLiteral("kelo-sized-term.svg"), kUndrawableSvg));
    ASSERT_TRUE(writeIconPicture(
        theme + QStringLiteral("/48x48/apps/kelo-sized-term.png"), 48, QColor(0, 0, 255)));
    // Undrawable, with only the pixmaps' pictures in fixed sizes beside it.
    ASSERT_TRUE(writeIconFile(scalable + QStringLiteral("kelo-mini-term.svg"), kUndrawableSvg));
    const QString pixmaps = QDir::homePath() + QStringLiteral("/.local/share/pixmaps/");
    ASSERT_TRUE(
        writeIconPicture(pixmaps + QStringLiteral("kelo-mini-term_16x16.png"), 16, Qt::red));
    ASSERT_TRUE(
        writeIconPicture(pixmaps + QStringLiteral("kelo-mini-term_32x32.png"), 32, Qt::green));
    // Almost nothing drawn, and nothing else.
    ASSERT_TRUE(writeIconFile(scalable + QStringLiteral("kelo-stray-term.svg"), kStraySvg));
}

// The theme is made before any test looks an icon up: the icon folders are read once.
class IconThemeEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { makeTheme(); }
};

[[maybe_unused]] const bool g_iconThemeEnvironment
    = TestSupport::addFileEnvironment(__FILE__, new IconThemeEnvironment);

QRgb middle(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    return image.pixel(image.width() / 2, image.height() / 2);
}

int g_warnings = 0;

void countWarnings(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type == QtWarningMsg)
        ++g_warnings;
}

} // namespace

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

TEST(FileIcons, AnEntryIconTheSvgRendererCannotDrawShowsAPictureOfAFixedSize)
{
    const QtMessageHandler previous = qInstallMessageHandler(countWarnings);
    g_warnings = 0;
    const struct
    {
        const char *name;
        FileIcons::EntryIconSource source;
        QString file;
        QRgb shown;
    } cases[] = {
        { "kelo-sized-term", FileIcons::EntryIconSource::theme, {}, qRgb(0, 0, 255) },
        { "kelo-mini-term", FileIcons::EntryIconSource::pixmaps,
            QDir::homePath() + QStringLiteral("/.local/share/pixmaps/kelo-mini-term_32x32.png"),
            qRgb(0, 255, 0) },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        const FileIcons::EntryIcon icon
            = FileIcons::desktopEntryIcon(QString::fromLatin1(each.name), 64);
        EXPECT_EQ(icon.source, each.source);
        EXPECT_EQ(icon.file, each.file);
        ASSERT_EQ(icon.pixmap.size(), QSize(64, 64));
        EXPECT_EQ(middle(icon.pixmap), each.shown);
    }
    // A drawing of a few stray pixels is no icon: the generic one takes its place.
    const FileIcons::EntryIcon stray
        = FileIcons::desktopEntryIcon(QStringLiteral("kelo-stray-term"), 48);
    EXPECT_EQ(stray.source, FileIcons::EntryIconSource::fallback);
    EXPECT_FALSE(stray.pixmap.isNull());
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings, 0) << "the renderer's warnings stay out of the log";
}
