/*
 * Points an environment variable at a temporary folder of scripts and puts the old value back
 * afterwards.
 */
#include "support/FakeTools.h"

#include <QFile>

FakeTools::FakeTools()
{
    // Kept apart from the value, because qgetenv gives an empty array for unset and empty alike.
    m_hadPrevious = qEnvironmentVariableIsSet("VESK_TEST_TOOLS");
    m_previous = qgetenv("VESK_TEST_TOOLS");
    qputenv("VESK_TEST_TOOLS", m_dir.path().toUtf8());
}

FakeTools::~FakeTools()
{
    if (m_hadPrevious)
        qputenv("VESK_TEST_TOOLS", m_previous);
    else
        qunsetenv("VESK_TEST_TOOLS");
}

QString FakeTools::add(const QString &name, const QByteArray &body)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
    }
    // Without the execute bit the script could not be started by its path.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}
