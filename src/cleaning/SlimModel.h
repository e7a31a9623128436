#pragma once

#include <QObject>

// State of the caches-by-app page.
// The page's own work is added with its subsystem; until then it holds nothing.
class SlimModel : public QObject
{
    Q_OBJECT
public:
    explicit SlimModel(QObject *parent = nullptr);
};
