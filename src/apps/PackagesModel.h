#pragma once

#include <QObject>

// State of the installer-leftovers page.
// The page's own work is added with its subsystem; until then it holds nothing.
class PackagesModel : public QObject
{
    Q_OBJECT
public:
    explicit PackagesModel(QObject *parent = nullptr);
};
