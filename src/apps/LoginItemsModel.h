#pragma once

#include <QObject>

// State of the launch-items page.
// The page's own work is added with its subsystem; until then it holds nothing.
class LoginItemsModel : public QObject
{
    Q_OBJECT
public:
    explicit LoginItemsModel(QObject *parent = nullptr);
};
