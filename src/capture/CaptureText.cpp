#include "capture/CaptureText.h"

#include "platform/loader/LoadableModule.h"

namespace CaptureText {

std::optional<QString> recognize(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    // The engine lives in a module of its own, loaded at the first picture.
    using Recognize = bool (*)(const QImage &, QString *);
    static const auto run = platform::moduleFunction<Recognize>("vesk_ocr", "vesk_ocr_recognize");
    QString text;
    if (!run || !run(image, &text))
        return std::nullopt;
    return text;
}

} // namespace CaptureText
