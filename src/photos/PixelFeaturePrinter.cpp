#include "photos/PixelFeaturePrinter.h"

#include "platform/images/HeifImage.h"

#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr int kSide = 32;        // the picture is filled into kSide × kSide
constexpr int kCoefficients = 8; // the kCoefficients × kCoefficients corner of the DCT
constexpr int kChromaBins = 4;   // per axis of the colour-opponent plane
// Weights of the two parts; their squares add up to 1.
constexpr double kColourWeight = 0.3;
const double kLayoutWeight = std::sqrt(1.0 - kColourWeight * kColourWeight);

// cos((2x + 1) u π / (2 kSide)) for the first kCoefficients frequencies.
const std::array<std::array<double, kSide>, kCoefficients> &cosines()
{
    static const auto table = [] {
        std::array<std::array<double, kSide>, kCoefficients> t{};
        for (int u = 0; u < kCoefficients; ++u) {
            for (int x = 0; x < kSide; ++x)
                t[u][x] = std::cos((2 * x + 1) * u * std::numbers::pi / (2.0 * kSide));
        }
        return t;
    }();
    return table;
}

void normalise(std::vector<double> &values)
{
    double sum = 0;
    for (double v : values)
        sum += v * v;
    if (sum <= 0)
        return;
    const double scale = 1.0 / std::sqrt(sum);
    for (double &v : values)
        v *= scale;
}

// Where on [0, bins - 1] a value of -1…1 falls: the lower bin and the share
// of the upper one.
void softBin(double value, int &lower, double &upper)
{
    const double p = std::clamp((value + 1.0) / 2.0 * (kChromaBins - 1), 0.0, double(kChromaBins - 1));
    lower = std::min(kChromaBins - 2, int(p));
    upper = p - lower;
}

// Counts one pixel in the colour histogram. The colour is read as the two
// opponent differences red − green and (red + green) − 2 blue: a picture
// brightened or darkened evenly keeps them, where shares of the sum (r / sum)
// drift towards grey and pixels cross out of a "too dark" bin. Each pixel is
// shared between the four nearest bins, so a small shift of colour is a small
// change of the histogram instead of a jump from one bin to the next.
void addColour(std::vector<double> &chroma, int r, int g, int b)
{
    int i = 0;
    int j = 0;
    double wi = 0;
    double wj = 0;
    softBin((r - g) / 255.0, i, wi);
    softBin((r + g - 2.0 * b) / 510.0, j, wj);
    chroma[i * kChromaBins + j] += (1 - wi) * (1 - wj);
    chroma[(i + 1) * kChromaBins + j] += wi * (1 - wj);
    chroma[i * kChromaBins + j + 1] += (1 - wi) * wj;
    chroma[(i + 1) * kChromaBins + j + 1] += wi * wj;
}

QImage load(const QString &path)
{
    if (HeifImage::isHeifPath(path))
        return HeifImage::decode(path, QSize(256, 256));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // Decoding straight to a small size: JPEG scales in the DCT, the other
    // formats decode and scale.
    reader.setScaledSize(QSize(2 * kSide, 2 * kSide));
    return reader.read();
}

} // namespace

ImageFeaturePrinter::Print PixelFeaturePrinter::printOf(const QImage &image)
{
    const QImage small = image.convertToFormat(QImage::Format_RGB32)
                             .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::array<std::array<double, kSide>, kSide> luma{};
    std::vector<double> chroma(kChromaBins * kChromaBins, 0.0);
    for (int y = 0; y < kSide; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(small.constScanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const int r = qRed(line[x]);
            const int g = qGreen(line[x]);
            const int b = qBlue(line[x]);
            luma[y][x] = 0.299 * r + 0.587 * g + 0.114 * b;
            addColour(chroma, r, g, b);
        }
    }
    // Separable DCT: rows first, then columns, for the low frequencies only.
    const auto &c = cosines();
    std::array<std::array<double, kCoefficients>, kSide> rows{};
    for (int y = 0; y < kSide; ++y) {
        for (int u = 0; u < kCoefficients; ++u) {
            double s = 0;
            for (int x = 0; x < kSide; ++x)
                s += luma[y][x] * c[u][x];
            rows[y][u] = s;
        }
    }
    std::vector<double> layout;
    layout.reserve(kCoefficients * kCoefficients - 1);
    for (int v = 0; v < kCoefficients; ++v) {
        for (int u = 0; u < kCoefficients; ++u) {
            if (u == 0 && v == 0)
                continue; // the mean brightness
            double s = 0;
            for (int y = 0; y < kSide; ++y)
                s += rows[y][u] * c[v][y];
            layout.push_back(s);
        }
    }
    normalise(layout);
    normalise(chroma);
    Print print;
    print.reserve(layout.size() + chroma.size());
    for (double v : layout)
        print.push_back(float(v * kLayoutWeight));
    for (double v : chroma)
        print.push_back(float(v * kColourWeight));
    return print;
}

std::optional<ImageFeaturePrinter::Print> PixelFeaturePrinter::print(const QString &path) const
{
    const QImage image = load(path);
    if (image.isNull())
        return std::nullopt;
    return printOf(image);
}

std::optional<float> PixelFeaturePrinter::distance(const Print &a, const Print &b) const
{
    if (a.size() != b.size() || a.empty())
        return std::nullopt;
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    return float(std::min(2.0, std::sqrt(sum)));
}

std::optional<QSize> PixelFeaturePrinter::pixelSize(const QString &path) const
{
    if (HeifImage::isHeifPath(path))
        return HeifImage::size(path);
    const QSize size = QImageReader(path).size();
    if (!size.isValid() || size.isEmpty())
        return std::nullopt;
    return size;
}
