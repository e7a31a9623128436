// PDF documents through qpdf, built as the module "vesk_qpdf": qpdf and the
// crypto and image libraries it links load with the workbench's first PDF.
#include "tools/PdfDocuments.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <vector>

namespace {

// Reads the file at once and throws a std::exception when qpdf cannot parse it, so each caller
// opens inside a try block. Both the source documents and the read-back in write() come through
// here.
std::shared_ptr<QPDF> openPdf(const QString &path)
{
    auto pdf = QPDF::create();
    pdf->setSuppressWarnings(true);
    pdf->processFile(QFile::encodeName(path).constData());
    return pdf;
}

class QpdfDocuments final : public PdfDocuments
{
public:
    // The page helpers refer to objects inside `pdf`, so the two are kept and moved together.
    struct Document
    {
        std::shared_ptr<QPDF> pdf;
        std::vector<QPDFPageObjectHelper> pages;
    };

    int pageCount(int document) const override { return int(m_documents.at(size_t(document)).pages.size()); }

    // Works in two guarded stages so that the result tells them apart. An index outside the lists,
    // even -1 cast to a huge size_t, makes at() throw and ends as copyFailed before anything is
    // written to `path`.
    WriteResult write(const QList<QPair<int, int>> &pages, const QString &path) override
    {
        auto out = QPDF::create();
        try {
            out->emptyPDF();
            QPDFPageDocumentHelper helper(*out);
            for (const QPair<int, int> &page : pages)
                helper.addPage(m_documents.at(size_t(page.first)).pages.at(size_t(page.second)), false);
        } catch (const std::exception &) {
            return WriteResult::copyFailed;
        }
        try {
            // The writer keeps the name's pointer, not a copy, and reads it
            // again while it writes (the document's identifier is made from it).
            const QByteArray file = QFile::encodeName(path);
            QPDFWriter writer(*out, file.constData());
            writer.write();
            auto check = openPdf(path);
            // Five requested pairs must come back as five pages.
            if (QPDFPageDocumentHelper(*check).getAllPages().size() != size_t(pages.size()))
                return WriteResult::saveFailed;
        } catch (const std::exception &) {
            return WriteResult::saveFailed;
        }
        return WriteResult::written;
    }

    // In the order of the opened paths, so the first number of a page pair is also the index of
    // its path.
    std::vector<Document> m_documents;
};

} // namespace

// On success the caller owns the result; on each early return the unique_ptr frees the documents
// opened so far. An empty list gives an object without documents and leaves `failed` untouched.
extern "C" Q_DECL_EXPORT PdfDocuments *vesk_qpdf_open(const QStringList &paths, int maxPages,
                                                      PdfDocuments::Refusal *refusal, int *failed)
{
    auto documents = std::make_unique<QpdfDocuments>();
    int total = 0;
    for (int index = 0; index < paths.size(); ++index) {
        *failed = index;
        QpdfDocuments::Document document;
        try {
            document.pdf = openPdf(paths.at(index));
            // A file encrypted with an empty user password opens without an error, so it has to be
            // asked about here.
            if (document.pdf->isEncrypted()) {
                *refusal = PdfDocuments::Refusal::invalid;
                return nullptr;
            }
            document.pages = QPDFPageDocumentHelper(*document.pdf).getAllPages();
        } catch (const std::exception &) {
            *refusal = PdfDocuments::Refusal::invalid;
            return nullptr;
        }
        if (document.pages.empty()) {
            *refusal = PdfDocuments::Refusal::invalid;
            return nullptr;
        }
        // The sum runs across the files: with a limit of 100, files of 60 and 50 pages are refused
        // at index 1, while 60 and 40 pass.
        total += int(document.pages.size());
        if (total > maxPages) {
            *refusal = PdfDocuments::Refusal::tooManyPages;
            return nullptr;
        }
        try {
            // Annotations that cannot be read count as widgets, so the document is refused rather
            // than accepted unchecked.
            for (QPDFPageObjectHelper &page : document.pages) {
                if (!page.getAnnotations("/Widget").empty()) {
                    *refusal = PdfDocuments::Refusal::widgets;
                    return nullptr;
                }
            }
        } catch (const std::exception &) {
            *refusal = PdfDocuments::Refusal::widgets;
            return nullptr;
        }
        documents->m_documents.push_back(std::move(document));
    }
    *refusal = PdfDocuments::Refusal::none;
    return documents.release();
}
