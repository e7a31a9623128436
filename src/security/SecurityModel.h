#pragma once

#include <QObject>

// State of the security-check page.
// The page's own work is added with its subsystem; until then it holds nothing.
class SecurityModel : public QObject
{
    Q_OBJECT
public:
    explicit SecurityModel(QObject *parent = nullptr);
};
