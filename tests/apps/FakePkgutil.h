#pragma once

#include "support/FakeTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

// A package utility over fixture receipts: "--pkgs" lists the receipts in
// the order they were added, "--pkg-info-plist" prints a receipt's property
// list, "--files" its file list, and "--forget" removes the receipt from the
// state folder, so a forgotten receipt is gone from later runs. While it
// lives, /usr/sbin/pkgutil resolves to it.
class FakePkgutil
{
public:
    FakePkgutil()
    {
        const QString quoted = QLatin1Char('\'') + m_state.path() + QLatin1Char('\'');
        m_tools.add(QStringLiteral("pkgutil"), QByteArray("d=") + quoted.toUtf8() + R"(
case "$1" in
--pkgs) cat "$d/list" 2>/dev/null ;;
--pkg-info-plist) if [ -f "$d/$2.plist" ]; then cat "$d/$2.plist"; else echo "No receipt for '$2' found at '/'." >&2; exit 1; fi ;;
--files) cat "$d/$2.files" 2>/dev/null ;;
--forget) [ -f "$d/$2.plist" ] && [ ! -f "$d/$2.keep" ] || exit 1; rm -f "$d/$2.plist"; grep -vxF "$2" "$d/list" > "$d/list.new"; mv "$d/list.new" "$d/list" ;;
*) exit 1 ;;
esac
)");
        QFile(m_state.path() + QStringLiteral("/list")).open(QIODevice::WriteOnly);
    }

    // Adds a receipt with its file list (relative to `location`); `volume`
    // and `location` are left out of the property list when none.
    void add(const QString &id, const QStringList &files, const std::optional<QString> &location = QStringLiteral("/"),
             const QString &version = QStringLiteral("1.0"), std::optional<qint64> installTime = 1767225600,
             const std::optional<QString> &volume = QStringLiteral("/"))
    {
        QString xml = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)");
        xml += QStringLiteral("<key>pkgid</key><string>%1</string>").arg(id.toHtmlEscaped());
        if (!version.isEmpty())
            xml += QStringLiteral("<key>pkg-version</key><string>%1</string>").arg(version.toHtmlEscaped());
        if (installTime)
            xml += QStringLiteral("<key>install-time</key><integer>%1</integer>").arg(*installTime);
        if (location)
            xml += QStringLiteral("<key>install-location</key><string>%1</string>").arg(location->toHtmlEscaped());
        if (volume)
            xml += QStringLiteral("<key>volume</key><string>%1</string>").arg(volume->toHtmlEscaped());
        xml += QStringLiteral("</dict></plist>");
        addRaw(id, xml.toUtf8(), files);
    }

    // Adds a receipt whose property list is `plist` as given.
    void addRaw(const QString &id, const QByteArray &plist, const QStringList &files)
    {
        write(id + QStringLiteral(".plist"), plist);
        write(id + QStringLiteral(".files"), files.join(QLatin1Char('\n')).toUtf8() + '\n');
        QFile list(m_state.path() + QStringLiteral("/list"));
        list.open(QIODevice::Append);
        list.write(id.toUtf8() + '\n');
    }

    // Makes "--forget" of `id` fail: the receipt stays.
    void keep(const QString &id) { write(id + QStringLiteral(".keep"), {}); }

    bool knows(const QString &id) const { return QFile::exists(m_state.path() + u'/' + id + QStringLiteral(".plist")); }
    QString scriptPath() const { return m_tools.path() + QStringLiteral("/pkgutil"); }
    // The folder of fake tools it lives in, for tools a test adds beside it.
    FakeTools &tools() { return m_tools; }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_state.path() + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QTemporaryDir m_state;
    FakeTools m_tools;
};
