#pragma once

#include <QImage>
#include <QString>
#include <optional>

// On-device text recognition of an image through Tesseract, Simplified
// Chinese and English ("chi_sim+eng"): each recognised line's text, in
// reading order, joined by "\n". Runs on any thread, never on the GUI thread.
namespace CaptureText {

// The text ("" when the image holds none); none when recognition cannot run.
std::optional<QString> recognize(const QImage &image);

} // namespace CaptureText
