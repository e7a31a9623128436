#pragma once

#include <QObject>

// State of the app-updates page.
// The page's own work is added with its subsystem; until then it holds nothing.
class UpdatesModel : public QObject
{
    Q_OBJECT
public:
    explicit UpdatesModel(QObject *parent = nullptr);
};
