/*
 * Recomputes on the CPU the colour a pixel should have, so that tests can compare it with what the
 * GPU drew. A picture goes through pyramid once to make its blur levels; pixel then maps a
 * position back into the picture, blends two levels and dims the result. The levels must be RGBA
 * with 8 bits a channel, because the sampling steps through raw bytes four at a time.
 */
#pragma once

#include "sensors/LidDepthRenderer.h"

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// The renderer's arithmetic on the CPU, for checking what the GPU drew: the
// pyramid (5 × 5 [1 4 6 4 1]/16, reflected border, levels halved rounding
// down as OpenGL's are) and the fragment stage with OpenGL's trilinear
// sampling.
namespace LidRenderOracle {

// Mirrors an index about the edge texel without repeating it: for n = 5, −1 becomes 1 and 5
// becomes 3. Both steps can apply in turn: for n = 2, −2 becomes 2 and then 0.
inline int reflected(int i, int n)
{
    if (n == 1)
        return 0;
    if (i < 0)
        i = -i;
    if (i >= n)
        i = 2 * n - 2 - i;
    return i;
}

inline QImage down(const QImage &source)
{
    static const int w[5] = {1, 4, 6, 4, 1};
    const int width = std::max(1, source.width() / 2), height = std::max(1, source.height() / 2);
    QImage out(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int sum[4] = {};
            for (int j = -2; j <= 2; ++j) {
                const uchar *row = source.constScanLine(reflected(2 * y + j, source.height()));
                for (int i = -2; i <= 2; ++i) {
                    const uchar *texel = row + 4 * reflected(2 * x + i, source.width());
                    for (int c = 0; c < 4; ++c)
                        sum[c] += w[i + 2] * w[j + 2] * texel[c];
                }
            }
            uchar *texel = out.scanLine(y) + 4 * x;
            // The weights sum to 16 × 16 = 256, so shifting by 8 divides by their total, and
            // adding 128 first rounds to nearest.
            for (int c = 0; c < 4; ++c)
                texel[c] = uchar((sum[c] + 128) >> 8);
        }
    return out;
}

// Halves until both sides are 1, so 8 × 2 gives 4 × 1, 2 × 1 and 1 × 1: four levels with the
// first.
inline std::vector<QImage> pyramid(const QImage &padded)
{
    std::vector<QImage> levels{padded.convertToFormat(QImage::Format_RGBA8888)};
    while (levels.back().width() > 1 || levels.back().height() > 1)
        levels.push_back(down(levels.back()));
    return levels;
}

using Rgb = std::array<double, 3>;

inline Rgb bilinear(const QImage &level, double u, double v)
{
    // Texel centres lie at half positions. For u = 0 on a width of 4, x is −0.5, and both
    // neighbours clamp to texel 0.
    const double x = u * level.width() - 0.5, y = v * level.height() - 0.5;
    const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    const double fx = x - x0, fy = y - y0;
    Rgb out{};
    for (int dy = 0; dy <= 1; ++dy)
        for (int dx = 0; dx <= 1; ++dx) {
            const int px = std::clamp(x0 + dx, 0, level.width() - 1), py = std::clamp(y0 + dy, 0, level.height() - 1);
            const uchar *texel = level.constScanLine(py) + 4 * px;
            const double weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
            for (int c = 0; c < 3; ++c)
                out[size_t(c)] += weight * texel[c] / 255.0;
        }
    return out;
}

inline double decode(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double encode(double c)
{
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The colour (0 … 255) the fragment stage gives the pixel centre at (x, y),
// y counted up from the bottom, for the uniforms `u`.
inline Rgb pixel(const std::vector<QImage> &levels, const LidDepthRenderer::Uniforms &u, double x, double y)
{
    const double scale = u[22];
    const double sx = (x + 0.5) / scale, sy = (y + 0.5) / scale;
    // The matrix is stored by columns with every fourth value unused, hence the steps of four.
    const double hx = u[0] * sx + u[4] * sy + u[8], hy = u[1] * sx + u[5] * sy + u[9],
                 hz = u[2] * sx + u[6] * sy + u[10];
    if (std::abs(hz) < 1e-6)
        return {0, 0, 0};
    const double px = hx / hz, py = hy / hz;
    const double ux = (px - u[14]) / u[16], uy = (py - u[15]) / u[17];
    if (ux < 0 || uy < 0 || ux > 1 || uy > 1)
        return {0, 0, 0};
    const double height = std::clamp(py / u[13], 0.0, 1.0);
    const double blur = u[19] * (u[20] + (1 - u[20]) * height);
    // A blur of one texel or less stays on level 0, and each doubling goes one level up, so 4
    // gives 2. The cap u[23] must not exceed the last level's index, since only high is limited to
    // it.
    const double lod = std::clamp(std::log2(std::max(blur * u[18], 1.0)), 0.0, double(u[23]));
    const int low = int(std::floor(lod)), high = std::min(low + 1, int(levels.size()) - 1);
    // Rows of a QImage run from the top while uy counts up from the bottom, hence 1 − uy.
    const Rgb a = bilinear(levels[size_t(low)], ux, 1 - uy), b = bilinear(levels[size_t(high)], ux, 1 - uy);
    const double t = lod - low;
    // The lower bound keeps the division below from dividing by zero.
    const double edge = std::max(double(u[26]), 0.02);
    const double s = std::clamp(height / edge, 0.0, 1.0);
    const double spread = s * s * (3 - 2 * s);
    const double fade = u[25] * (u[24] + (1 - u[24]) * spread);
    // Clamped at 0 because a negative base with this exponent would give NaN.
    const double keep = std::pow(std::max(1 - u[21] * fade, 0.0), 2.2);
    Rgb out{};
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] = 255 * encode(decode(a[size_t(c)] * (1 - t) + b[size_t(c)] * t) * keep);
    return out;
}

} // namespace LidRenderOracle
