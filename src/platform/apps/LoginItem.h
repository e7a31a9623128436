#pragma once

#include <QString>

#include <functional>

namespace platform {

// Registration of the application as a login item: an XDG autostart entry
// ("vesk.desktop" in the autostart folder) whose command starts the program
// with "--login-launch", so a start at login can be told from any other.
class LoginItem
{
public:
    enum class Status { NotRegistered, Enabled };

    // `autostartDir` is the folder the desktop reads at login; `program` the
    // absolute path of the executable to start.
    LoginItem(QString autostartDir, QString program);
    // The folder as `autostartDir` names it at each use, for an item made
    // once whose home may change (a test home set after it was made).
    LoginItem(std::function<QString()> autostartDir, QString program);

    Status status() const;
    // Write or remove the entry; false when the file system refuses.
    bool registerItem();
    bool unregisterItem();

    QString entryPath() const;
    // The entry's file name in the autostart folder.
    static QString entryName();

    // The argument the entry passes to mark a start at login.
    static QString loginLaunchArgument();

private:
    std::function<QString()> m_dir;
    QString m_program;
};

} // namespace platform
