#include "cleaning/CleaningPrefsSection.h"

#include "foundation/CoreSettings.h"
#include "foundation/DeleteMode.h"
#include "foundation/FS.h"
#include "platform/system/HostPlaces.h"

CleaningPrefsSection::CleaningPrefsSection(QObject *parent)
    : QObject(parent)
    , m_whitelist(CoreSettings::whitelist.get())
{
    // The section's own dialog: ask the view, which answers through folderChosen.
    m_chooseFolder = [this](const QString &start, std::function<void(std::optional<QString>)> done) {
        m_pendingFolder = std::move(done);
        emit folderDialogRequested(QUrl::fromLocalFile(start));
    };
    CoreSettings::deleteMode.onChanged(this, [this] { emit deleteModeChanged(); });
}

// The mode removals take (an unknown stored text means the Trash), so that
// the picker always shows one of its two choices.
QString CleaningPrefsSection::deleteMode() const
{
    return DeleteMode::current().rawValue();
}

void CleaningPrefsSection::setDeleteMode(const QString &mode)
{
    CoreSettings::deleteMode.set(mode);
}

void CleaningPrefsSection::addWhitelistFolder()
{
    // ~/Library on a home laid out like a Mac's; a Linux home has none, so
    // the chooser opens at the home itself rather than at a missing folder.
    const QString home = FS::home();
    const QString start = platform::HostPlaces::layoutOf(home) == platform::HomeLayout::macLibrary
                              ? home + QStringLiteral("/Library")
                              : home;
    m_chooseFolder(start, [this](std::optional<QString> chosen) {
        if (chosen && !chosen->isEmpty())
            addWhitelistPath(*chosen);
    });
}

void CleaningPrefsSection::folderChosen(const QUrl &folder)
{
    auto done = std::move(m_pendingFolder);
    m_pendingFolder = nullptr;
    if (done)
        done(folder.isLocalFile() ? std::optional<QString>(folder.toLocalFile()) : std::nullopt);
}

void CleaningPrefsSection::addWhitelistPath(const QString &path)
{
    if (!m_whitelist.contains(path))
        m_whitelist.append(path);
    CoreSettings::whitelist.set(m_whitelist);
    emit whitelistChanged();
}

void CleaningPrefsSection::removeWhitelistPath(const QString &path)
{
    m_whitelist.removeAll(path);
    CoreSettings::whitelist.set(m_whitelist);
    emit whitelistChanged();
}

QString CleaningPrefsSection::displayPath(const QString &path) const
{
    return FS::tildePath(path);
}

#include "moc_CleaningPrefsSection.cpp"
