#pragma once

#include <QString>

// The titles and symbols of the window's pages, by raw name, for the
// assistant's page buttons. The window's page list is the application's; it
// hands the assistant an implementation at start.
class AssistantPages
{
public:
    virtual ~AssistantPages() = default;
    // In the language of the moment.
    virtual QString title(const QString &page) const = 0;
    virtual QString symbol(const QString &page) const = 0;
};
