// The first page of a PDF document through Qt PDF, built as the module
// "vesk_qtpdf" that ThumbnailLoader loads with the first PDF thumbnail: the
// PDF engine is not loaded at start.
#include <QImage>
#include <QPdfDocument>
#include <QSize>
#include <QString>

// The first page of the document at `path`, covering `pixelSize`; null when
// it cannot be read.
extern "C" Q_DECL_EXPORT QImage vesk_qtpdf_first_page(const QString &path, QSize pixelSize)
{
    QPdfDocument document(nullptr);
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSizeF page = document.pagePointSize(0);
    if (page.isEmpty())
        return {};
    // Cover the square: scale so the shorter side fills it.
    const QSize target = page.scaled(QSizeF(pixelSize), Qt::KeepAspectRatioByExpanding).toSize();
    return document.render(0, target);
}
