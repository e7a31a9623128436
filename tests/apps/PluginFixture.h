#pragma once

#include "platform/apps/CodeSignature.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <utility>

// Plug-in bundles in a fixture home and system root, with the signature
// results the platform layer reports for them; forgets those results when
// it goes.
class PluginFixture
{
public:
    using Info = QList<std::pair<QString, QString>>;

    explicit PluginFixture(TempHome &home)
        : m_home(home)
    {
    }
    ~PluginFixture()
    {
        for (const QString &path : std::as_const(m_signed))
            platform::setCodeSignatureForTests(path, std::nullopt);
    }
    PluginFixture(const PluginFixture &) = delete;
    PluginFixture &operator=(const PluginFixture &) = delete;

    // A bundle under "/Library/<relative>" of the system root; its real path.
    QString system(const QString &relative, const Info &info = {}, qint64 bytes = 4096)
    {
        return make(m_home.systemPath(QStringLiteral("/Library/") + relative), info, bytes);
    }
    // A bundle under the home's Library.
    QString user(const QString &relative, const Info &info = {}, qint64 bytes = 4096)
    {
        return make(m_home.filePath(QStringLiteral("Library/") + relative), info, bytes);
    }
    // An installed application in the home's Applications folder.
    QString app(const QString &name, const QString &bundleID, const QString &team = QString())
    {
        const QString path = make(m_home.filePath(QStringLiteral("Applications/%1.app").arg(name)),
                                  {{QStringLiteral("CFBundleIdentifier"), bundleID}}, 0);
        if (!team.isEmpty())
            sign(path, true, false, team);
        return path;
    }
    void sign(const QString &path, bool valid, bool apple = false, const QString &team = QString())
    {
        platform::CodeSignatureInfo info;
        info.valid = valid;
        info.appleAnchored = apple;
        if (!team.isEmpty())
            info.team = team;
        platform::setCodeSignatureForTests(path, info);
        m_signed << path;
    }

    // Writes Contents/Info.plist with string values (none when `info` is
    // empty) and a payload of `bytes` bytes.
    static QString make(const QString &path, const Info &info, qint64 bytes)
    {
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        if (!info.isEmpty()) {
            QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>");
            for (const auto &[key, value] : info)
                xml += QStringLiteral("<key>%1</key><string>%2</string>").arg(key, value.toHtmlEscaped());
            xml += QStringLiteral("</dict></plist>\n");
            QFile file(path + QStringLiteral("/Contents/Info.plist"));
            if (file.open(QIODevice::WriteOnly))
                file.write(xml.toUtf8());
        }
        if (bytes > 0) {
            QFile payload(path + QStringLiteral("/Contents/MacOS/payload"));
            if (payload.open(QIODevice::WriteOnly))
                payload.write(QByteArray(bytes, 'x'));
        }
        return path;
    }

private:
    TempHome &m_home;
    QStringList m_signed;
};
