#include "platform/clipboard/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace platform {

namespace {

QPointer<Pasteboard> &testing()
{
    static QPointer<Pasteboard> pasteboard;
    return pasteboard;
}

QClipboard *systemClipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

} // namespace

Pasteboard &Pasteboard::shared()
{
    if (testing())
        return *testing();
    static QtPasteboard *host = new QtPasteboard(QCoreApplication::instance());
    return *host;
}

void Pasteboard::setForTesting(Pasteboard *pasteboard)
{
    testing() = pasteboard;
}

QtPasteboard::QtPasteboard(QObject *parent)
    : Pasteboard(parent)
{
    if (QClipboard *clipboard = systemClipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            ++m_count;
            emit changed();
        });
    }
}

QStringList QtPasteboard::types() const
{
    QClipboard *clipboard = systemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return {};
    QStringList types = mime->formats();
    // Plain text offered under the X names counts as UTF-8 text.
    if (mime->hasText() && !types.contains(plainText))
        types << plainText;
    return types;
}

QByteArray QtPasteboard::data(const QString &type) const
{
    QClipboard *clipboard = systemClipboard();
    const QMimeData *mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return {};
    if (type == plainText && !mime->formats().contains(plainText))
        return mime->hasText() ? mime->text().toUtf8() : QByteArray();
    return mime->data(type);
}

void QtPasteboard::clear()
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->clear();
}

void QtPasteboard::writeText(const QString &text)
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setText(text);
}

void QtPasteboard::writeFiles(const QStringList &paths)
{
    QClipboard *clipboard = systemClipboard();
    if (!clipboard)
        return;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    // A text field takes the paths, one per line, as the file managers'
    // own copies give them; without this the text would be the URLs half
    // decoded ("a photo %231.png"), neither a path nor a link.
    mime->setText(paths.join(u'\n'));
    clipboard->setMimeData(mime);
}

void QtPasteboard::writeImage(const QImage &image)
{
    if (QClipboard *clipboard = systemClipboard())
        clipboard->setImage(image);
}

} // namespace platform

#include "moc_Pasteboard.cpp"
