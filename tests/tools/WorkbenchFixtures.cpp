/*
 * Writes small real files for tests and reads back what other code has produced. The makers create
 * an image or a PDF at the given path and return that path, so a call can stand where a path is
 * wanted. The encrypted and form PDFs begin as a plain one beside the target, which qpdf rewrites
 * and which is then removed.
 */
#include "WorkbenchFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace WorkbenchFixtures {

QString makeImage(const QString &path, QSize size, const char *format, unsigned argb)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, QImage::Format_ARGB32);
    // The value is 0xAARRGGBB and fromRgba keeps the alpha: 0x80ff0000 is a half-transparent red.
    image.fill(QColor::fromRgba(argb));
    image.save(path, format);
    return path;
}

QString makePdf(const QString &path, int pages)
{
    QDir().mkpath(QFileInfo(path).path());
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point.
    writer.setResolution(72);
    // Declared after the writer, so it is destroyed first and the PDF is complete when the caller
    // gets the path.
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        // The writer opens with a page of its own, so three pages need two calls.
        if (page > 0)
            writer.newPage();
        painter.drawText(40, 40, QString::number(page + 1));
    }
    return path;
}

QString makeEncryptedPdf(const QString &path)
{
    const QString plain = makePdf(path + QStringLiteral(".plain"), 1);
    QPDF pdf;
    pdf.processFile(QFile::encodeName(plain).constData());
    // The writer keeps the name's pointer, not a copy, until it has written.
    const QByteArray file = QFile::encodeName(path);
    QPDFWriter writer(pdf, file.constData());
    // The user password is not empty, so the file does not open without one and pageCount() gives
    // -1 for it.
    writer.setR6EncryptionParameters("user", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    // Removed only after write(), because qpdf reads objects from the source file as it needs
    // them.
    QFile::remove(plain);
    return path;
}

QString makeFormPdf(const QString &path)
{
    const QString plain = makePdf(path + QStringLiteral(".plain"), 1);
    QPDF pdf;
    pdf.processFile(QFile::encodeName(plain).constData());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().front();
    QPDFObjectHandle field = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [10 10 100 30] >>"));
    // The widget is also the text field itself, called "name", and is reached through the page's
    // annotations.
    page.getObjectHandle().replaceKey("/Annots", QPDFObjectHandle::newArray({field}));
    const QByteArray file = QFile::encodeName(path);
    QPDFWriter writer(pdf, file.constData());
    writer.write();
    QFile::remove(plain);
    return path;
}

// Gives -1 for a file that qpdf cannot open, which keeps it apart from a count of 0.
int pageCount(const QString &path)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (const std::exception &) {
        return -1;
    }
}

QStringList zipEntries(const QString &path)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), path});
    unzip.waitForFinished(60000);
    QStringList entries;
    // "  length  date  time  name" rows between the two dashed lines.
    const QStringList lines = QString::fromUtf8(unzip.readAllStandardOutput()).split(u'\n');
    bool inside = false;
    // Skips three columns and takes the rest of the row, so "my file.txt" stays whole.
    static const QRegularExpression row(QStringLiteral("^\\s*\\d+\\s+\\S+\\s+\\S+\\s+(.+)$"));
    for (const QString &line : lines) {
        if (line.trimmed().startsWith(QLatin1String("---"))) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        if (const QRegularExpressionMatch match = row.match(line); inside && match.hasMatch())
            entries << match.captured(1);
    }
    return entries;
}

// Hidden and system entries count too, and sorting by name lets a test compare the list directly.
QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace WorkbenchFixtures
