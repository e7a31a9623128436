#include "tools/FileWorkbench.h"

FileWorkbench::FileWorkbench(QObject *parent)
    : QObject(parent)
{
}

FileWorkbench &FileWorkbench::shared()
{
    static FileWorkbench *workbench = new FileWorkbench;
    return *workbench;
}

void FileWorkbench::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit busyChanged();
}

void FileWorkbench::setNotice(const QString &value)
{
    if (m_notice == value)
        return;
    m_notice = value;
    emit noticeChanged();
}

void FileWorkbench::addInputs(const QList<QUrl> &urls)
{
    bool added = false;
    for (const QUrl &url : urls) {
        if (!m_inputs.contains(url)) {
            m_inputs.append(url);
            added = true;
        }
    }
    if (added)
        emit inputsChanged();
}

void FileWorkbench::clearInputs()
{
    if (m_inputs.isEmpty())
        return;
    m_inputs.clear();
    emit inputsChanged();
}
