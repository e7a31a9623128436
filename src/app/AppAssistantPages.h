#pragma once

#include "overview/AssistantPages.h"

// The window's page list as the assistant's page buttons read it.
class AppAssistantPages final : public AssistantPages
{
public:
    static const AppAssistantPages &shared();
    QString title(const QString &page) const override;
    QString symbol(const QString &page) const override;
};
