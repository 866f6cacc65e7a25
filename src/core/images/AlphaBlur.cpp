/*
 * Approximates a Gaussian blur by three box blurs, each run first along the rows and then down the
 * columns. Every box reads the caller's buffer into a scratch buffer of the same stride and writes
 * back from there, so the result ends up in the caller's memory. A running sum makes the cost per
 * pixel independent of the box size. Alpha-only data and four-channel pixels share the box sizes
 * but have their own line passes.
 */
#include "core/images/AlphaBlur.h"

#include <array>
#include <cmath>
#include <cstring>

namespace AlphaBlur {

namespace {

// The three box sizes whose repeated blur approximates a Gaussian of standard deviation sigma
// (the usual three-pass rule).
std::array<int, 3> boxSizesForGauss(qreal sigma)
{
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    // Boxes stay odd so that each has a centre pixel and (box - 1) / 2 is an exact radius. For
    // sigma 2, ideal is about 4.12, lower goes from 4 to 3 and upper is 5.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m
        = (12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0);
    // How many of the three passes take the smaller box, so that their summed variance comes close
    // to sigma squared. For sigma 2, m is 1.5, rounded to 2, which gives boxes 3, 3 and 5.
    const int lowerCount = int(std::round(m));
    std::array<int, 3> sizes {};
    for (int i = 0; i < 3; ++i)
        sizes[i] = i < lowerCount ? lower : upper;
    return sizes;
}

// in and out must not overlap: the sum later subtracts input values at positions already written
// to out.
void boxBlurLine(const uchar *in, uchar *out, int length, qsizetype stride, int radius)
{
    // A box of 1 still has to copy, since the next pass reads only from out.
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
        // Half the window is added to round to nearest. The divisor stays the full window at the
        // edges, which is what fades them: with radius 1, an opaque line starts with (510 + 1) / 3
        // = 170.
        out[i * stride] = uchar((sum + window / 2) / window);
        const int add = i + radius + 1;
        const int remove = i - radius;
        if (add < length)
            sum += in[add * stride];
        if (remove >= 0)
            sum -= in[remove * stride];
    }
}

// The same for four channels of pixels `step` bytes apart.
void boxBlurPixelLine(const uchar *in, uchar *out, int length, qsizetype step, int radius)
{
    if (radius <= 0) {
        for (int i = 0; i < length; ++i)
            std::memcpy(out + i * step, in + i * step, 4);
        return;
    }
    const int window = 2 * radius + 1;
    std::array<int, 4> sum {};
    for (int i = 0; i <= radius && i < length; ++i) {
        for (int c = 0; c < 4; ++c)
            sum[c] += in[i * step + c];
    }
    for (int i = 0; i < length; ++i) {
        uchar *target = out + i * step;
        for (int c = 0; c < 4; ++c)
            target[c] = uchar((sum[c] + window / 2) / window);
        const int add = i + radius + 1;
        const int remove = i - radius;
        for (int c = 0; c < 4; ++c) {
            if (add < length)
                sum[c] += in[add * step + c];
            if (remove >= 0)
                sum[c] -= in[remove * step + c];
        }
    }
}

// The vertical pass over all columns at once, row after row: one running sum per channel of
// each column, so memory is read in order.
void boxBlurPixelColumns(
    const uchar *in, uchar *out, int width, int height, qsizetype stride, int radius)
{
    const size_t channels = size_t(width) * 4;
    if (radius <= 0) {
        for (int y = 0; y < height; ++y)
            std::memcpy(out + y * stride, in + y * stride, channels);
        return;
    }
    const int window = 2 * radius + 1;
    // One sum per channel of a row, so the extra memory grows with the width and not with the
    // height.
    std::vector<int> sum(channels, 0);
    for (int y = 0; y <= radius && y < height; ++y) {
        const uchar *row = in + y * stride;
        for (size_t i = 0; i < channels; ++i)
            sum[i] += row[i];
    }
    for (int y = 0; y < height; ++y) {
        uchar *target = out + y * stride;
        for (size_t i = 0; i < channels; ++i)
            target[i] = uchar((sum[i] + window / 2) / window);
        const int add = y + radius + 1;
        const int remove = y - radius;
        if (add < height) {
            const uchar *row = in + add * stride;
            for (size_t i = 0; i < channels; ++i)
                sum[i] += row[i];
        }
        if (remove >= 0) {
            const uchar *row = in + remove * stride;
            for (size_t i = 0; i < channels; ++i)
                sum[i] -= row[i];
        }
    }
}

} // namespace

// For a blur radius of 10, sigma is 5 and the result is 15 + 1 = 16; the three boxes (9, 9, 11)
// spread by 4 + 4 + 5 = 13 pixels.
qreal reach(qreal blurRadius)
{
    return blurRadius > 0 ? std::ceil(blurRadius * 1.5) + 1 : 0;
}

void blur(uchar *alpha, int width, int height, qsizetype stride, qreal sigma)
{
    // Written as a negation so that a NaN sigma is turned away too. Bytes between width and stride
    // are never written in the caller's rows.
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

// Premultiplied input stays valid: all channels use the same window and rounding, so a colour no
// greater than its alpha before is no greater after.
void blurPixels(uchar *pixels, int width, int height, qsizetype stride, qreal sigma)
{
    if (!(sigma > 0) || width <= 0 || height <= 0 || stride < qsizetype(width) * 4)
        return;
    std::vector<uchar> scratch(size_t(stride) * size_t(height));
    for (int box : boxSizesForGauss(sigma)) {
        const int radius = (box - 1) / 2;
        for (int y = 0; y < height; ++y)
            boxBlurPixelLine(pixels + y * stride, scratch.data() + y * stride, width, 4, radius);
        boxBlurPixelColumns(scratch.data(), pixels, width, height, stride, radius);
    }
}

} // namespace AlphaBlur
