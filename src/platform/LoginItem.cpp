/*
 * Turns starting at login on and off through one desktop entry in the autostart folder. That file
 * is the whole state: status reads it anew on each call, so an edit made by the desktop or the
 * user shows at once. Registering replaces the entire entry, which also drops a line that had
 * switched it off.
 */
#include "platform/LoginItem.h"

#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>

namespace platform {

LoginItem::LoginItem(QString autostartDir, QString program)
    : m_dir(std::move(autostartDir))
    , m_program(std::move(program))
{
}

QString LoginItem::loginLaunchArgument()
{
    return QStringLiteral("--login-launch");
}

QString LoginItem::entryPath() const
{
    return m_dir + QStringLiteral("/vesk.desktop");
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
        // Trimming lets a line with blanks around it or a carriage return at its end still match
        // the exact texts below.
        line = line.trimmed();
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")
            return Status::NotRegistered;
    }
    return Status::Enabled;
}

bool LoginItem::registerItem()
{
    if (!QDir().mkpath(m_dir))
        return false;
    // The backslash must be escaped first, or it would double the ones added for the other
    // characters; "/opt/a$b" becomes "/opt/a\$b".
    QString program = m_program;
    // Desktop entry quoting: the path in double quotes, with \ " ` $ escaped.
    for (const char *c : {"\\", "\"", "`", "$"})
        program.replace(QString::fromLatin1(c), QStringLiteral("\\") + QString::fromLatin1(c));
    // Both values go in through a single arg() call, so a "%2" inside the program path is not
    // taken for a placeholder.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Vesk\n"
                                        "Exec=\"%1\" %2\n"
                                        "Icon=vesk\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(program, loginLaunchArgument());
    return OwnFiles::write(entryPath(), text.toUtf8());
}

bool LoginItem::unregisterItem()
{
    // An entry already gone counts as success, so unregistering twice is harmless.
    QFile file(entryPath());
    if (!file.exists())
        return true;
    return file.remove();
}

} // namespace platform
