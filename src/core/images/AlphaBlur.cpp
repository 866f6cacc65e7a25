#include "core/images/AlphaBlur.h"

#include <array>
#include <cmath>

namespace AlphaBlur {

namespace {

// The three box sizes whose repeated blur approximates a Gaussian of standard deviation sigma
// (the usual three-pass rule).
std::array<int, 3> boxSizesForGauss(qreal sigma)
{
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m
        = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::round(m));
    std::array<int, 3> sizes {};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < lowerCount ? lower : upper;
    return sizes;
}

void boxBlurLine(const uchar *in, uchar *out, int length, qsizetype stride, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < length; ++i)
            out[i * stride] = in[i * stride];
        return;
    }
    const int window = 2 * radius + 1;
    int sum = 0;
    // Pixels outside the line count as transparent.
    for (int i = 0; i <= radius && i < length; ++i)
        sum += in[i * stride];
    for (int i = 0; i < length; ++i) {
        out[i * stride] = uchar((sum + window / 2) / window);
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < length)
            sum += in[add * stride];
        if (remove >= 0)
            sum -= in[remove * stride];
    }
}

} // namespace

qreal reach(qreal blurRadius)
{
    return blurRadius > 0 ? std::ceil(blurRadius * 1.5) + 1 : 0;
}

void blur(uchar *alpha, int width, int height, qsizetype stride, qreal sigma)
{
    if (!(sigma > 0) || width <= 0 || height <= 0 || stride < width)
        return;
    std::vector<uchar> scratch(size_t(stride) * size_t(height));
    for (int box : boxSizesForGauss(sigma)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxBlurLine(alpha + y * stride, scratch.data() + y * stride, width, 1, radius);
        for (int x = 0; x < width; ++x)
            boxBlurLine(scratch.data() + x, alpha + x, height, stride, radius);
    }
}

} // namespace AlphaBlur
