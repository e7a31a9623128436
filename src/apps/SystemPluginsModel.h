#pragma once

#include <QObject>

// State of the system plug-ins page.
// The page's own work is added with its subsystem; until then it holds nothing.
class SystemPluginsModel : public QObject
{
    Q_OBJECT
public:
    explicit SystemPluginsModel(QObject *parent = nullptr);
};
