#pragma once

#include <QString>
#include <optional>

// What a photo gives away before it is shared, and the copy without it.
namespace PhotoPrivacy {

struct Report
{
    bool hasLocation = false;      // a GPS latitude or longitude
    std::optional<QString> camera; // make and model, else the lens model
    std::optional<QString> taken;  // capture date as stored, else the file's date
    std::optional<QString> software;
    std::optional<QString> author;

    bool hasSomething() const { return hasLocation || camera || taken || software || author; }
    friend bool operator==(const Report &, const Report &) = default;
};

// "jpg", "jpeg", "heic", "heif", "png", "tif", "tiff" (any case).
bool isAcceptedPath(const QString &path);

// The report of the picture at `path`; none when it cannot be read as one.
// HEIC and HEIF give their Exif block through libheif.
std::optional<Report> readReport(const QString &path);

// The copy's suffix by the language rule: "-clean" / "-已去隐私".
QString suffix();
// The copy's file name for `source`, numbered: 1 gives "IMG-clean.jpg",
// n ≥ 2 gives "IMG-clean n.jpg".
QString copyName(const QString &source, const QString &suffix, int number);

// Writes the copy of `source` beside it, without its metadata: JPEG, PNG and
// TIFF keep their encoded pixels, their colour profile and of the tags only
// the orientation (when it is not 1);
// HEIC and HEIF are decoded upright and encoded again at 0.95 with no
// orientation. The name is the first free one of copyName(…, 1, 2, …), made
// with exclusive creation, so nothing is ever replaced. Returns the copy's
// path, or the failure text ("Couldn't read this image", "Couldn't write the
// new file") in `error`. Nothing is left behind on failure. Any thread.
std::optional<QString> writeCleanCopy(const QString &source, const QString &suffix, QString &error);

// The failure texts, by the language rule.
QString unreadableText();
QString unwritableText();

} // namespace PhotoPrivacy
