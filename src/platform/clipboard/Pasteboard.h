#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// The system clipboard as the clipboard history reads and writes it: a
// change count that advances with every new content, the content's MIME
// types and the bytes of each. Main thread.
class Pasteboard : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual qint64 changeCount() const = 0;
    virtual QStringList types() const = 0;
    // The bytes of `type`; empty when the content has no such type.
    virtual QByteArray data(const QString &type) const = 0;

    virtual void clear() = 0;
    virtual void writeText(const QString &text) = 0;
    // Local paths, written as a list of file URLs.
    virtual void writeFiles(const QStringList &paths) = 0;
    virtual void writeImage(const QImage &image) = 0;

    // The host's clipboard; tests put a fake in its place (null restores).
    static Pasteboard &shared();
    static void setForTesting(Pasteboard *pasteboard);

    static inline const QString plainText = QStringLiteral("text/plain;charset=utf-8");
    static inline const QString png = QStringLiteral("image/png");
    static inline const QString tiff = QStringLiteral("image/tiff");
    static inline const QString fileList = QStringLiteral("text/uri-list");

signals:
    void changed();
};

// QClipboard's clipboard (not the selection): each dataChanged advances the
// count. Reading another program's content waits for that program's answer.
class QtPasteboard final : public Pasteboard
{
    Q_OBJECT
public:
    explicit QtPasteboard(QObject *parent = nullptr);

    qint64 changeCount() const override { return m_count; }
    QStringList types() const override;
    QByteArray data(const QString &type) const override;
    void clear() override;
    void writeText(const QString &text) override;
    void writeFiles(const QStringList &paths) override;
    void writeImage(const QImage &image) override;

private:
    qint64 m_count = 0;
};

} // namespace platform
