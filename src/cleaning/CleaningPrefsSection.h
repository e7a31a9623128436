#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

// General › Cleaning on the settings page: how removals delete (bound to
// the user defaults) and the whitelist of folders that are never scanned or
// cleaned (read when the page is made, written at once). Folders are chosen
// in the section's own dialog. Main thread only.
class CleaningPrefsSection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the settings page")
    Q_PROPERTY(QString deleteMode READ deleteMode NOTIFY deleteModeChanged)
    Q_PROPERTY(QStringList whitelist READ whitelist NOTIFY whitelistChanged)

public:
    // Answers the folder chooser: the chosen folder, or none when cancelled.
    using FolderChooser = std::function<void(const QString &startFolder, std::function<void(std::optional<QString>)>)>;

    explicit CleaningPrefsSection(QObject *parent = nullptr);

    // Replaces the section's folder dialog (tests).
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }

    QString deleteMode() const;
    QStringList whitelist() const { return m_whitelist; }

    Q_INVOKABLE void setDeleteMode(const QString &mode);
    // Opens the folder chooser at ~/Library (at the home folder on a Linux
    // home, which has none) and adds the chosen folder.
    Q_INVOKABLE void addWhitelistFolder();
    Q_INVOKABLE void addWhitelistPath(const QString &path);
    // Removes every copy of `path`.
    Q_INVOKABLE void removeWhitelistPath(const QString &path);
    // "~/…" for a path inside the home folder, else the path.
    Q_INVOKABLE QString displayPath(const QString &path) const;
    // The section's folder dialog answers here.
    Q_INVOKABLE void folderChosen(const QUrl &folder);
    Q_INVOKABLE void folderCancelled() { folderChosen(QUrl()); }

signals:
    void deleteModeChanged();
    void whitelistChanged();
    // The section's folder dialog should open at `startFolder`.
    void folderDialogRequested(const QUrl &startFolder);

private:
    FolderChooser m_chooseFolder;
    std::function<void(std::optional<QString>)> m_pendingFolder;
    QStringList m_whitelist;
};
