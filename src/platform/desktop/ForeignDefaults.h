#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// Settings other programs keep in their own defaults domains (the system's
// screenshot folder under "com.apple.screencapture" / "location", …). This
// host has no such domains: the stand-in answers nothing. Tests install their
// own answers.
class ForeignDefaults
{
public:
    virtual ~ForeignDefaults() = default;
    // The string under `key` in `domain`; none when the domain cannot be
    // opened or holds no string there.
    virtual std::optional<QString> string(const QString &domain, const QString &key) const;
    // The value under `key` in `domain` with the type the domain keeps it in
    // (a Boolean, a number, a text, a date, …); none when the domain cannot
    // be opened or holds nothing there. By default, the text of `string`.
    virtual std::optional<QVariant> value(const QString &domain, const QString &key) const;

    static const ForeignDefaults &shared();
    // Takes no ownership; nullptr returns to the host's stand-in.
    static void install(const ForeignDefaults *defaults);
};

} // namespace platform
