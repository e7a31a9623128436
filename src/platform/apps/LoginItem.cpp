#include "platform/apps/LoginItem.h"

#include "platform/files/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Writes the entry as a new file beside it, then renames it over the place:
// a link or anything but a plain file standing there is first set aside
// ("<name>.aside", ".aside.2", ...) and never written through.
bool writeEntry(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {};
    if (::lstat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        FileError moved{EEXIST};
        for (int n = 1; n < 100 && moved.code == EEXIST; ++n)
            moved = renameNoReplace(path, path + QStringLiteral(".aside")
                                              + (n == 1 ? QString() : QStringLiteral(".%1").arg(n)));
        if (!moved.ok())
            return false;
    }
    QByteArray temporary = native + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    // rename() replaces the entry at the place itself, never what a link
    // there would point at.
    if (!ok || ::rename(temporary.constData(), native.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace

LoginItem::LoginItem(QString autostartDir, QString program)
    : LoginItem([dir = std::move(autostartDir)] { return dir; }, std::move(program))
{
}

LoginItem::LoginItem(std::function<QString()> autostartDir, QString program)
    : m_dir(std::move(autostartDir))
    , m_program(std::move(program))
{
}

QString LoginItem::loginLaunchArgument()
{
    return QStringLiteral("--login-launch");
}

QString LoginItem::entryName()
{
    return QStringLiteral("vesk.desktop");
}

QString LoginItem::entryPath() const
{
    return m_dir() + QLatin1Char('/') + entryName();
}

LoginItem::Status LoginItem::status() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return Status::NotRegistered;
    // An entry switched off by the desktop ("Hidden=true" or
    // "X-GNOME-Autostart-enabled=false") does not start the program.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::NotRegistered;
    }
    return Status::Enabled;
}

bool LoginItem::registerItem()
{
    if (!QDir().mkpath(m_dir()))
        return false;
    QString program = m_program;
    // Desktop entry quoting: the path in double quotes, with \ " ` $ escaped.
    for (const char *c : {"\\", "\"", "`", "$"})
        program.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Pemmo\n"
                                        "Exec=\"%1\" %2\n"
                                        "Icon=vesk\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(program, loginLaunchArgument());
    return writeEntry(entryPath(), text.toUtf8());
}

bool LoginItem::unregisterItem()
{
    QFile file(entryPath());
    if (!file.exists())
        return true;
    return file.remove();
}

} // namespace platform
