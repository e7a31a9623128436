#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A folder of fake system tools. While it lives, VESK_TEST_TOOLS points at it,
// so "/usr/bin/<name>" and the other system tool paths resolve to the script
// of that name here (and to nothing when there is none).
class FakeTools
{
public:
    FakeTools();
    ~FakeTools();
    FakeTools(const FakeTools &) = delete;
    FakeTools &operator=(const FakeTools &) = delete;

    QString path() const { return m_dir.path(); }

    // Writes an executable /bin/sh script named `name` with `body` after the
    // "#!/bin/sh" line; returns its path.
    QString add(const QString &name, const QByteArray &body);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
