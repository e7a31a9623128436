#pragma once

#include <QString>

// A volume mounted at `point` for one test: a small tmpfs (with the mount
// flags `tmpfsFlags`, e.g. MS_NOATIME), or a bind mount of the folder
// `bindSource` (same file system, same device number). Unmounted when it goes.
// Mounting needs root, as CI has: skip the test when mounted() is false.
class ScratchMount
{
public:
    explicit ScratchMount(const QString &point, const QString &bindSource = {}, unsigned long tmpfsFlags = 0);
    ~ScratchMount();
    ScratchMount(const ScratchMount &) = delete;
    ScratchMount &operator=(const ScratchMount &) = delete;

    bool mounted() const { return m_mounted; }

private:
    QString m_point;
    bool m_mounted = false;
};
