#pragma once

#include <QObject>

class Uninstaller;

// The page models of the applications section, created once and never
// replaced.
class AppsPages : public QObject
{
    Q_OBJECT
public:
    explicit AppsPages(QObject *parent = nullptr);

    static AppsPages &shared();

    Uninstaller *uninstaller() const { return m_uninstaller; }

private:
    Uninstaller *m_uninstaller = nullptr;
};
