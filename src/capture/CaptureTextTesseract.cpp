// Text recognition through Tesseract, built as the module "vesk_ocr" that
// CaptureText loads the first time it reads a picture: the engine and the
// image libraries it links are not loaded at start.
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <omp.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

// The recognised lines of `image` into `text`; false when the engine or its
// languages cannot be started or recognition fails.
extern "C" Q_DECL_EXPORT bool vesk_ocr_recognize(const QImage &image, QString *text)
{
    // The engine splits its work over as many threads as it likes, and they
    // wait for one another by spinning: on a busy machine they take turns
    // on the cores and one picture takes a minute. Let the runtime give it
    // only the cores the machine has to spare (it reads the load average).
    omp_set_dynamic(1);
    tesseract::TessBaseAPI api;
    if (api.Init(nullptr, "chi_sim+eng", tesseract::OEM_LSTM_ONLY) != 0)
        return false;
    // One grey channel is what the engine reads; handing it over saves its
    // own conversion of the colour image.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The whole page's layout is found first (as the command does): read as
    // one block, text beside a black cover is lost.
    api.SetPageSegMode(tesseract::PSM_AUTO);
    api.SetVariable("debug_file", "/dev/null");
    api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    api.SetSourceResolution(70);
    if (api.Recognize(nullptr) != 0) {
        api.End();
        return false;
    }
    QStringList lines;
    const std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (it) {
        do {
            const std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
            if (!text)
                continue;
            const QString line = QString::fromUtf8(text.get()).trimmed();
            if (!line.isEmpty())
                lines << line;
        } while (it->Next(tesseract::RIL_TEXTLINE));
    }
    api.End();
    *text = lines.join(QLatin1Char('\n'));
    return true;
}
