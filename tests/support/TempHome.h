#pragma once

#include <QString>
#include <QTemporaryDir>

// A small Mac-like home in a temporary folder. While it lives, VESK_TEST_HOME
// points at it, so every home-relative path of the product lands inside it.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome &) = delete;
    TempHome &operator=(const TempHome &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &relative) const;

    // Creates a file (and its folders) with `bytes` bytes of content.
    QString makeFile(const QString &relative, qint64 bytes = 0);
    // Creates a folder (and its parents).
    QString makeDir(const QString &relative);

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};
