/*
 * Answers lookups in other programs' settings, with nothing unless an installed object overrides
 * them; one atomic pointer, read again on each `shared` call, decides which object serves.
 */
#include "platform/desktop/ForeignDefaults.h"

#include <atomic>

namespace platform {

namespace {

const ForeignDefaults &standIn()
{
    static const ForeignDefaults host;
    return host;
}

std::atomic<const ForeignDefaults *> installed{nullptr};

} // namespace

std::optional<QString> ForeignDefaults::string(const QString &, const QString &) const
{
    return std::nullopt;
}

std::optional<QVariant> ForeignDefaults::value(const QString &domain, const QString &key) const
{
    // Virtual dispatch lets an override of `string` alone serve both lookups; an empty but present
    // text still counts as a value.
    if (const std::optional<QString> text = string(domain, key))
        return QVariant(*text);
    return std::nullopt;
}

const ForeignDefaults &ForeignDefaults::shared()
{
    const ForeignDefaults *defaults = installed.load();
    return defaults ? *defaults : standIn();
}

void ForeignDefaults::install(const ForeignDefaults *defaults)
{
    installed.store(defaults);
}

} // namespace platform
