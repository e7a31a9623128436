#pragma once

#include <QObject>

// State of the maintenance page.
// The page's own work is added with its subsystem; until then it holds nothing.
class MaintenanceModel : public QObject
{
    Q_OBJECT
public:
    explicit MaintenanceModel(QObject *parent = nullptr);
};
