// PDF documents through qpdf: merging in list order, splitting into single
// pages or extracting pages into one document. Encrypted documents and
// documents with form or signature widgets are refused.
#include "foundation/Lang.h"
#include "tools/FileWorkbench.h"
#include "tools/WorkbenchSteps.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <vector>

namespace {

constexpr int kMaxPages = 1000;
constexpr int kMaxSinglePages = 200;

struct Document
{
    std::shared_ptr<QPDF> pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

std::shared_ptr<QPDF> openPdf(const QString &path)
{
    auto pdf = QPDF::create();
    pdf->setSuppressWarnings(true);
    pdf->processFile(QFile::encodeName(path).constData());
    return pdf;
}

// Opens the inputs in list order with the checks shared by merge and split.
std::vector<Document> openDocuments(const QList<QUrl> &inputs)
{
    std::vector<Document> documents;
    int total = 0;
    for (const QUrl &input : inputs) {
        Document document;
        const QString invalid =
            Lang::pick("PDF 无效或已加密：", "Invalid or encrypted PDF: ") + WorkbenchSteps::fileName(input);
        try {
            document.pdf = openPdf(input.toLocalFile());
            if (document.pdf->isEncrypted())
                throw WorkbenchFailure(invalid);
            document.pages = QPDFPageDocumentHelper(*document.pdf).getAllPages();
        } catch (const WorkbenchFailure &) {
            throw;
        } catch (const std::exception &) {
            throw WorkbenchFailure(invalid);
        }
        if (document.pages.empty())
            throw WorkbenchFailure(invalid);
        total += int(document.pages.size());
        if (total > kMaxPages)
            throw WorkbenchFailure(Lang::pick("每批最多1000页", "Up to 1,000 pages per batch"));
        const QString widgets =
            Lang::pick("暂不处理含交互表单或签名控件的 PDF，请使用原应用处理",
                       "PDFs with forms or signature widgets must be handled in their original app");
        try {
            for (QPDFPageObjectHelper &page : document.pages) {
                if (!page.getAnnotations("/Widget").empty())
                    throw WorkbenchFailure(widgets);
            }
        } catch (const WorkbenchFailure &) {
            throw;
        } catch (const std::exception &) {
            throw WorkbenchFailure(widgets);
        }
        documents.push_back(std::move(document));
    }
    return documents;
}

} // namespace

namespace WorkbenchSteps {

// Writes `pages` as one new document `name` in `folder`, reads it back and
// appends it to the outputs.
void copyPDFPages(std::vector<QPDFPageObjectHelper> pages, const QString &name, const Job &job)
{
    honourCancel(job.cancel);
    const QString path = job.folder + u'/' + name;
    auto out = QPDF::create();
    out->emptyPDF();
    QPDFPageDocumentHelper helper(*out);
    try {
        for (QPDFPageObjectHelper &page : pages)
            helper.addPage(page, false);
    } catch (const std::exception &) {
        throw WorkbenchFailure(Lang::pick("PDF 页面复制失败", "Could not copy PDF page"));
    }
    const WorkbenchFailure saveFailure(Lang::pick("PDF 保存或校验失败", "PDF save or validation failed"));
    try {
        QPDFWriter writer(*out, QFile::encodeName(path).constData());
        writer.write();
        auto check = openPdf(path);
        if (QPDFPageDocumentHelper(*check).getAllPages().size() != pages.size())
            throw saveFailure;
    } catch (const WorkbenchFailure &) {
        throw;
    } catch (const std::exception &) {
        throw saveFailure;
    }
    const QString count = QString::number(pages.size());
    FileWorkbench::appendOutput(path, Lang::pick(count + QStringLiteral(" 页"), count + QStringLiteral(" pages")),
                                job.outputs);
}

void mergePDF(const Job &job)
{
    const std::vector<Document> documents = openDocuments(job.inputs);
    std::vector<QPDFPageObjectHelper> pages;
    for (const Document &document : documents)
        pages.insert(pages.end(), document.pages.begin(), document.pages.end());
    copyPDFPages(std::move(pages), QStringLiteral("Pemmo-Merged.pdf"), job);
}

void splitPDF(const Job &job)
{
    if (job.inputs.size() != 1)
        throw WorkbenchFailure(Lang::pick("拆分时请选择一个 PDF", "Select one PDF to split"));
    const std::vector<Document> documents = openDocuments(job.inputs);
    const std::vector<QPDFPageObjectHelper> &pages = documents.front().pages;
    const QList<int> indexes = WorkbenchOptions::parsePages(job.options.pages, int(pages.size()));
    if (!job.options.eachPage) {
        std::vector<QPDFPageObjectHelper> chosen;
        for (int index : indexes)
            chosen.push_back(pages[size_t(index)]);
        copyPDFPages(std::move(chosen), QStringLiteral("Pemmo-Extracted.pdf"), job);
        return;
    }
    if (indexes.size() > kMaxSinglePages)
        throw WorkbenchFailure(Lang::pick("单页拆分每批最多200页", "Split up to 200 individual pages per batch"));
    for (int index : indexes)
        copyPDFPages({pages[size_t(index)]}, QString::asprintf("Page-%04d.pdf", index + 1), job);
}

} // namespace WorkbenchSteps
