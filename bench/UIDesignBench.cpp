// The UI design board at scale.
// Painting: ten paints of a 1,000-element design holding 20 image elements (1000 × 750 PNG each)
// into a 1440 × 900 image, against the same paints with those elements' imageData removed.
// Target: within 2× (pictures are decoded once and cached, not at every paint).
// Listing: UIDesignRepository::fetchAll of 100 designs of 300 elements each, against
// nlohmann::json::parse of the same element and canvas texts. Target: within 2×.
// Run: build/bench/UIDesignBench
#include "ScratchHome.h"

#include "features/uidesign/UIDesignRenderer.h"
#include "features/uidesign/UIDesignRepository.h"

#include "StoreBench.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Measures painting and listing of large designs, each against a cheaper counterpart. The paint
// pair builds its elements in memory with design() and runs them through paintBench, differing
// only in whether image elements carry picture data. The listing pair reads the documents that
// seed stores, once as full objects and once as bare JSON parsing.
constexpr int kElements = 1000;
constexpr int kImages = 20;
constexpr int kPaints = 10;
constexpr int kDesigns = 100;
constexpr int kElementsPerDesign = 300;

// A photo-like picture (a gradient with noise compresses like one).
QString pictureData(int seed)
{
    QImage image(1000, 750, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1000, 750);
    // The remainder keeps the hue within 0 to 359. Picture 1 runs from hue 17 to hue 41.
    gradient.setColorAt(0, QColor::fromHsv(seed * 17 % 360, 180, 220));
    gradient.setColorAt(1, QColor::fromHsv(seed * 41 % 360, 120, 90));
    painter.fillRect(image.rect(), gradient);
    // Patches wrap round the picture: patch 11 starts at x 67 for seed 0, since 1067 % 1000 is 67.
    // The colour product is unsigned, so its overflow is well defined, and the mask keeps the low
    // 24 bits.
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 97 + seed) % 1000, (i * 61) % 750, 30, 20,
            QColor::fromRgb((i * 2654435761u) & 0xFFFFFF));
    // Painting has to be finished before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

QList<UIDesignElement> design(bool withPictures, int count = kElements, int images = kImages)
{
    // Encoding the PNGs is slow, so they are made on the first call that wants them and kept for
    // later calls.
    static QStringList pictures;
    if (withPictures && pictures.isEmpty()) {
        for (int i = 0; i < kImages; ++i)
            pictures << pictureData(i);
    }
    const QList<UIElementType> kinds = { UIElementType::rectangle, UIElementType::ellipse,
        UIElementType::text, UIElementType::star, UIElementType::line, UIElementType::polygon,
        UIElementType::arrow, UIElementType::frame };
    QList<UIDesignElement> elements;
    for (int i = 0; i < count; ++i) {
        // Spreads the images evenly: 1000 / 20 makes every 50th element an image, 300 / 10 every
        // 30th. The division is on integers, so images must lie between 1 and count, or the
        // remainder divides by zero.
        const bool image = i % (count / images) == 0;
        UIElementType type = image ? UIElementType::image : kinds.at(i % kinds.size());
        // The remainders scatter the elements but keep each origin inside the 1440 × 900 target.
        // Element 40 lands at 180, 480.
        UIDesignElement e = UIDesignElement::defaultElement(type, (i * 37) % 1300, (i * 53) % 820);
        e.width = type == UIElementType::frame ? 200 : e.width;
        e.height = type == UIElementType::frame ? 160 : e.height;
        e.hasShadow = type == UIElementType::frame;
        // Element 150 takes picture 3 (150 / 50), and the remainder keeps the index within the
        // list. Without pictures the element stays in the design, so both variants paint the same
        // number of elements.
        if (image && withPictures)
            e.imageData = pictures.at((i / (count / images)) % kImages);
        elements << e;
    }
    return elements;
}

void paintAll(const QList<UIDesignElement> &elements, QImage &target)
{
    // Clears the last paint, so translucent parts blend onto the same empty picture each time.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    const UIDesignRenderer::Options options { UIDesignRenderer::Mode::canvas, false, {} };
    for (const UIDesignElement &e : elements)
        UIDesignRenderer::paint(painter, e, options);
}

void paintBench(benchmark::State &state, bool withPictures)
{
    // Built before the loop, which leaves the PNG encoding out of the time.
    const QList<UIDesignElement> elements = design(withPictures);
    QImage target(1440, 900, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // One iteration is ten paints, so the reported time is for all ten together.
        for (int i = 0; i < kPaints; ++i)
            paintAll(elements, target);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_PaintWithPictures(benchmark::State &state)
{
    paintBench(state, true);
}
BENCHMARK(BM_PaintWithPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PaintWithoutPictures(benchmark::State &state)
{
    paintBench(state, false);
}
BENCHMARK(BM_PaintWithoutPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

void seed()
{
    // One transaction for all the designs spares a commit per save.
    StoreBench::fillInOneTransaction([] {
        for (int i = 0; i < kDesigns; ++i) {
            UIDesignDocument d;
            d.id = newUIDesignId();
            d.title = QStringLiteral("设计稿 %1").arg(i);
            // Stored without pictures, so the JSON read back is elements and settings, not base64
            // data. Ten of the 300 elements are still of the image type.
            d.elements = design(false, kElementsPerDesign, 10);
            // Each design gets a time one second after the one before, so no two share a timestamp
            // here.
            d.createdAt = Date { 1.7e9 + i };
            d.updatedAt = d.createdAt;
            UIDesignRepository::shared().save(d);
        }
    });
}

void BM_FetchAll(benchmark::State &state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        // Each iteration builds the full list and drops it again, so freeing the documents is part
        // of the time.
        count = UIDesignRepository::shared().fetchAll().size();
        benchmark::DoNotOptimize(count);
    }
    state.counters["designs"] = double(count);
}
BENCHMARK(BM_FetchAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same rows stepped and both JSON columns parsed, nothing else.
void BM_BareParse(benchmark::State &state)
{
    qsizetype count = 0;
    for (auto _ : state) {
        // The column numbers count from zero: 2 is elements_json and 3 is canvas_config_json. The
        // returned count goes into the same counter as in BM_FetchAll, so the two can be compared.
        count = StoreBench::parseRows(
            "SELECT id, title, elements_json, canvas_config_json, created_at, updated_at "
            "FROM ui_design_documents ORDER BY updated_at DESC;",
            { 2, 3 });
    }
    state.counters["designs"] = double(count);
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Text painting needs the fonts of a GUI application.
    return runBenchmarksInScratchHome<QGuiApplication>(argc, argv, seed);
}
