#pragma once

#include <QObject>

// State of the overview page's checkup.
// The page's own work is added with its subsystem; until then it holds nothing.
class CheckupModel : public QObject
{
    Q_OBJECT
public:
    explicit CheckupModel(QObject *parent = nullptr);
};
