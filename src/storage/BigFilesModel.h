#pragma once

#include <QObject>

// State of the large-and-duplicate-files page.
// The page's own work is added with its subsystem; until then it holds nothing.
class BigFilesModel : public QObject
{
    Q_OBJECT
public:
    explicit BigFilesModel(QObject *parent = nullptr);
};
