#pragma once

#include <QString>
#include <QUrl>
#include <optional>

// What the menu asks of the desktop it runs in: the clipboard, the opener of
// URLs and a look at the file system. The program gives the desktop's own;
// tests give a recording one.
class FinderHost
{
public:
    virtual ~FinderHost() = default;

    // Clears the clipboard and puts `text` on it as plain text.
    virtual void setClipboardText(const QString &text) = 0;
    // Hands `url` to whatever opens it; no answer is awaited.
    virtual void openURL(const QUrl &url) = 0;
    // Whether something exists at the absolute `path`.
    virtual bool exists(const QString &path) const;
    // Whether the item at `path` is a folder (a link is not, whatever it
    // points at); none when that cannot be read.
    virtual std::optional<bool> isDirectory(const QString &path) const;
};
