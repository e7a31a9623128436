#pragma once

#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// What the similar-photo search asks of pictures: a feature print of each
// (a vector that lies close to the prints of look-alike pictures), the
// distance between two prints, and a picture's pixel size read from its
// header. Implementations are safe to call from several threads at once.
class ImageFeaturePrinter
{
public:
    using Print = std::vector<float>;

    virtual ~ImageFeaturePrinter() = default;

    // None when the picture cannot be read.
    virtual std::optional<Print> print(const QString &path) const = 0;
    // None when the two prints cannot be compared.
    virtual std::optional<float> distance(const Print &a, const Print &b) const = 0;
    // Width and height as stored; none when the header cannot be read.
    virtual std::optional<QSize> pixelSize(const QString &path) const = 0;
};
