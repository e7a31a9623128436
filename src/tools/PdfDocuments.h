#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// PDF documents through qpdf, in the module "vesk_qpdf" that the workbench
// loads with its first PDF step: the documents of one step, opened once with
// the checks merging and splitting share, and new documents written from
// their pages. Plain C++: it crosses into the module.
class PdfDocuments
{
public:
    // Why a list of documents was refused.
    enum class Refusal { none, invalid, tooManyPages, widgets };
    // Why a new document could not be made.
    enum class WriteResult { written, copyFailed, saveFailed };

    virtual ~PdfDocuments() = default;
    virtual int pageCount(int document) const = 0;
    // Writes `pages` ((document, page) pairs, in order) as one new document
    // at `path`, then reads it back and compares the number of pages.
    virtual WriteResult write(const QList<QPair<int, int>> &pages, const QString &path) = 0;
};

// The module's entry: opens `paths` in order. Null when one is refused: then
// `refusal` says why and `failed` which one (an unreadable or encrypted file,
// more than `maxPages` pages up to and with it, or form or signature widgets
// in it, checked in that order for each file).
using PdfOpen = PdfDocuments *(*)(const QStringList &paths, int maxPages, PdfDocuments::Refusal *refusal, int *failed);
