// PDF documents: merging in list order, splitting into single pages or
// extracting pages into one document. Encrypted documents and documents with
// form or signature widgets are refused. qpdf does the work in the module
// "vesk_qpdf", loaded with the first PDF step.
#include "foundation/Lang.h"
#include "platform/loader/LoadableModule.h"
#include "tools/FileWorkbench.h"
#include "tools/PdfDocuments.h"
#include "tools/WorkbenchSteps.h"

#include <memory>

namespace {

constexpr int kMaxPages = 1000;
constexpr int kMaxSinglePages = 200;

using Pages = QList<QPair<int, int>>;

// Opens the inputs in list order with the checks shared by merge and split.
std::unique_ptr<PdfDocuments> openDocuments(const QList<QUrl> &inputs)
{
    static const auto open = platform::moduleFunction<PdfOpen>("vesk_qpdf", "vesk_qpdf_open");
    if (!open)
        throw WorkbenchFailure(Lang::pick("此系统缺少 PDF 组件，无法处理 PDF",
                                          "PDFs cannot be handled: this system lacks the PDF component"));
    QStringList paths;
    for (const QUrl &input : inputs)
        paths << input.toLocalFile();
    PdfDocuments::Refusal refusal = PdfDocuments::Refusal::none;
    int failed = 0;
    std::unique_ptr<PdfDocuments> documents(open(paths, kMaxPages, &refusal, &failed));
    switch (refusal) {
    case PdfDocuments::Refusal::none:
        break;
    case PdfDocuments::Refusal::invalid:
        throw WorkbenchFailure(Lang::pick("PDF 无效或已加密：", "Invalid or encrypted PDF: ")
                               + WorkbenchSteps::fileName(inputs.at(failed)));
    case PdfDocuments::Refusal::tooManyPages:
        throw WorkbenchFailure(Lang::pick("每批最多1000页", "Up to 1,000 pages per batch"));
    case PdfDocuments::Refusal::widgets:
        throw WorkbenchFailure(
            Lang::pick("暂不处理含交互表单或签名控件的 PDF，请使用原应用处理",
                       "PDFs with forms or signature widgets must be handled in their original app"));
    }
    return documents;
}

// Writes `pages` as one new document `name` in the job's folder, reads it
// back and appends it to the outputs.
void copyPages(PdfDocuments &documents, const Pages &pages, const QString &name, const WorkbenchSteps::Job &job)
{
    honourCancel(job.cancel);
    const QString path = job.folder + u'/' + name;
    switch (documents.write(pages, path)) {
    case PdfDocuments::WriteResult::written:
        break;
    case PdfDocuments::WriteResult::copyFailed:
        throw WorkbenchFailure(Lang::pick("PDF 页面复制失败", "Could not copy PDF page"));
    case PdfDocuments::WriteResult::saveFailed:
        throw WorkbenchFailure(Lang::pick("PDF 保存或校验失败", "PDF save or validation failed"));
    }
    FileWorkbench::appendOutput(path, Lang::counted(pages.size(), "%1 页", "%1 page", "%1 pages"), job.outputs);
}

} // namespace

namespace WorkbenchSteps {

void mergePDF(const Job &job)
{
    const std::unique_ptr<PdfDocuments> documents = openDocuments(job.inputs);
    Pages pages;
    for (int document = 0; document < job.inputs.size(); ++document) {
        for (int page = 0; page < documents->pageCount(document); ++page)
            pages.append({document, page});
    }
    copyPages(*documents, pages, QStringLiteral("Pemmo-Merged.pdf"), job);
}

void splitPDF(const Job &job)
{
    if (job.inputs.size() != 1)
        throw WorkbenchFailure(Lang::pick("拆分时请选择一个 PDF", "Select one PDF to split"));
    const std::unique_ptr<PdfDocuments> documents = openDocuments(job.inputs);
    const QList<int> indexes = WorkbenchOptions::parsePages(job.options.pages, documents->pageCount(0));
    if (!job.options.eachPage) {
        Pages chosen;
        for (int index : indexes)
            chosen.append({0, index});
        copyPages(*documents, chosen, QStringLiteral("Pemmo-Extracted.pdf"), job);
        return;
    }
    if (indexes.size() > kMaxSinglePages)
        throw WorkbenchFailure(Lang::pick("单页拆分每批最多200页", "Split up to 200 individual pages per batch"));
    for (int index : indexes)
        copyPages(*documents, {{0, index}}, QString::asprintf("Page-%04d.pdf", index + 1), job);
}

} // namespace WorkbenchSteps
