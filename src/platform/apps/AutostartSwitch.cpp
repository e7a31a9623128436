#include "platform/apps/AutostartSwitch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::AutostartSwitch {

namespace {

QByteArray keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    return eq <= 0 ? QByteArray() : line.left(eq).trimmed();
}

} // namespace

QString userCopy(const QString &entryFile, const QString &userFolder)
{
    return userFolder + QLatin1Char('/') + QFileInfo(entryFile).fileName();
}

QByteArray withHidden(const QByteArray &text, bool hidden)
{
    const QByteArray hiddenLine = QByteArrayLiteral("Hidden=") + (hidden ? "true" : "false");
    QList<QByteArray> lines = text.split('\n');
    const bool endsWithNewline = text.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    qsizetype mainGroup = -1;
    bool inMain = false;
    bool wroteHidden = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray trimmed = lines.at(i).trimmed();
        if (trimmed.startsWith('[')) {
            inMain = trimmed == "[Desktop Entry]";
            if (inMain && mainGroup < 0)
                mainGroup = i;
            continue;
        }
        if (!inMain || trimmed.startsWith('#'))
            continue;
        const QByteArray key = keyOf(trimmed);
        if (key == "Hidden") {
            // One Hidden key: the first one set, any repeat dropped.
            if (wroteHidden) {
                lines.removeAt(i--);
                continue;
            }
            lines[i] = hiddenLine;
            wroteHidden = true;
        } else if (key == "X-GNOME-Autostart-enabled") {
            lines[i] = QByteArrayLiteral("X-GNOME-Autostart-enabled=") + (hidden ? "false" : "true");
        }
    }
    if (!wroteHidden) {
        if (mainGroup < 0) {
            lines.prepend(QByteArrayLiteral("[Desktop Entry]"));
            mainGroup = 0;
        }
        lines.insert(mainGroup + 1, hiddenLine);
    }
    return lines.join('\n') + '\n';
}

std::optional<QString> setHidden(const QString &entryFile, const QString &userFolder, bool hidden)
{
    const QString target = userCopy(entryFile, userFolder);
    QFile source(QFileInfo::exists(target) ? target : entryFile);
    if (!source.open(QIODevice::ReadOnly))
        return source.errorString();
    const QByteArray text = source.readAll();
    source.close();

    if (!QDir().mkpath(userFolder))
        return QStringLiteral("Couldn't create %1").arg(userFolder);
    // Written aside and renamed into place: a crash never leaves half an
    // entry, and a link at the place (to the system's entry, say) is
    // replaced, never written through.
    QTemporaryFile out(userFolder + QStringLiteral("/.autostart-XXXXXX"));
    if (!out.open())
        return out.errorString();
    const QByteArray updated = withHidden(text, hidden);
    if (out.write(updated) != updated.size() || !out.flush() || ::fsync(out.handle()) != 0)
        return out.errorString();
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                       | QFileDevice::ReadOther);
    if (::rename(QFile::encodeName(out.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    out.setAutoRemove(false);
    return std::nullopt;
}

} // namespace platform::AutostartSwitch
