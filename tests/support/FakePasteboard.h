#pragma once

#include "platform/clipboard/Pasteboard.h"
#include "platform/session/ScreenLockWatch.h"
#include "platform/windows/PasteTarget.h"

#include <QBuffer>
#include <QMap>
#include <QUrl>

// A clipboard a test fills: each copy replaces the content and advances the
// count, as another program's copy would. Installed while it lives.
class FakePasteboard : public platform::Pasteboard
{
public:
    FakePasteboard() { setForTesting(this); }
    ~FakePasteboard() override { setForTesting(nullptr); }

    // Another program copies `content` (MIME type → bytes).
    void copy(const QMap<QString, QByteArray> &content)
    {
        m_content = content;
        ++m_count;
        emit changed();
    }
    void copyText(const QString &text) { copy({{plainText, text.toUtf8()}}); }

    qint64 changeCount() const override { return m_count; }
    QStringList types() const override { return m_content.keys(); }
    QByteArray data(const QString &type) const override { return m_content.value(type); }
    void clear() override { copy({}); }
    void writeText(const QString &text) override { copyText(text); }
    void writeFiles(const QStringList &paths) override
    {
        QByteArray list;
        for (const QString &path : paths)
            list += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
        copy({{fileList, list}});
    }
    void writeImage(const QImage &image) override
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        copy({{png, bytes}});
    }

private:
    QMap<QString, QByteArray> m_content;
    qint64 m_count = 0;
};

// The screen lock a test drives; installed while it lives.
class FakeScreenLockWatch : public platform::ScreenLockWatch
{
public:
    FakeScreenLockWatch() { setForTesting(this); }
    ~FakeScreenLockWatch() override { setForTesting(nullptr); }
    void set(bool locked) { emit lockChanged(locked); }
};

// The window pastes go back to, recorded; installed while it lives.
class FakePasteTarget : public platform::PasteTarget
{
public:
    FakePasteTarget() { setForTesting(this); }
    ~FakePasteTarget() override { setForTesting(nullptr); }

    bool typing = true;
    std::uint32_t active = 0;
    QList<std::uint32_t> activated;
    int pastes = 0;
    QString application;

    bool canType() const override { return typing; }
    std::uint32_t activeWindow() override { return active; }
    void activate(std::uint32_t window) override { activated << window; }
    void typePaste() override { ++pastes; }
    QString activeApplication() override { return application; }
};
