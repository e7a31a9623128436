#pragma once

#include <QObject>

// State of the space-map page.
// The page's own work is added with its subsystem; until then it holds nothing.
class DiskMapModel : public QObject
{
    Q_OBJECT
public:
    explicit DiskMapModel(QObject *parent = nullptr);
};
