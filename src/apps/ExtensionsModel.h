#pragma once

#include <QObject>

// State of the browser-extensions page.
// The page's own work is added with its subsystem; until then it holds nothing.
class ExtensionsModel : public QObject
{
    Q_OBJECT
public:
    explicit ExtensionsModel(QObject *parent = nullptr);
};
