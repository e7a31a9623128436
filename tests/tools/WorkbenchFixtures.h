#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

// Small generated inputs for the file workbench's tests.
namespace WorkbenchFixtures {

// An image of `size` in `format` ("png", "jpeg"), filled with `argb`.
QString makeImage(const QString &path, QSize size, const char *format, unsigned argb = 0xff3366cc);
// A PDF of `pages` small pages.
QString makePdf(const QString &path, int pages);
// The same PDF, encrypted with a user password.
QString makeEncryptedPdf(const QString &path);
// A one-page PDF with a text form field on its page.
QString makeFormPdf(const QString &path);
// The page count of a PDF; -1 when it does not open.
int pageCount(const QString &path);
// The entries of a ZIP archive as `unzip -l` lists them, in order.
QStringList zipEntries(const QString &path);
// The file names directly inside `folder`, sorted.
QStringList namesIn(const QString &folder);

inline QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

} // namespace WorkbenchFixtures
