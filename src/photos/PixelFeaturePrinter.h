#pragma once

#include "photos/ImageFeaturePrinter.h"

#include <QImage>

// The feature prints of the similar-photo search, computed from the pixels.
// Each picture is decoded at a reduced size (JPEG scales while decoding;
// HEIC and HEIF through libheif) with its stored orientation applied, filled
// into 32×32, and described by two parts:
// - the low-frequency 2-D DCT of its luma (the 8×8 corner without the DC
//   term), which follows the scene's layout and ignores overall brightness;
// - a coarse chromaticity histogram, which tells scenes of different colour
//   apart and hardly moves when a picture is brightened.
// Each part is normalised and weighted, so the whole print has unit length and
// two prints lie 0…2 apart (Euclidean). Re-encoded and resized copies come out
// below 0.15, bursts of one scene below 0.30, other scenes above 0.45.
class PixelFeaturePrinter : public ImageFeaturePrinter
{
public:
    std::optional<Print> print(const QString &path) const override;
    std::optional<float> distance(const Print &a, const Print &b) const override;
    std::optional<QSize> pixelSize(const QString &path) const override;

    // The print of a picture already in memory (upright).
    static Print printOf(const QImage &image);
};
