/*
 * Derives the orb's texts, icon, tint and ring from kind and the few fields that go with it.
 * Nothing is cached, so each call reflects the current fields. toVariant() gathers the results of
 * the other methods into one map for the view.
 */
#include "overview/HomeOrbLook.h"

#include "foundation/Lang.h"

#include <algorithm>
#include <cmath>

QString HomeOrbLook::mainLine() const
{
    switch (kind) {
    case busy:
        return label;
    case clean:
        return Lang::pick("一键清理", "Clean");
    case done:
        return text;
    case pick:
        return Lang::pick("去挑一挑", "Pick Items");
    case clear:
        return Lang::pick("很干净", "All Clear");
    // start leaves the switch and takes the return below, which also serves as the fallback.
    case start:
        break;
    }
    return Lang::pick("开始体检", "Check Up");
}

QString HomeOrbLook::secondLine() const
{
    switch (kind) {
    case busy:
        // Rounded half away from zero.
        return progress ? QString::number(std::lround(*progress * 100.0)) + QLatin1Char('%') : QString();
    case clean:
        return text;
    case done:
    case clear:
        return Lang::pick("再查一次", "Check again");
    case start:
    case pick:
        break;
    }
    return {};
}

QString HomeOrbLook::icon() const
{
    switch (kind) {
    case busy:
        return QStringLiteral("arrow.triangle.2.circlepath");
    case clean:
        return QStringLiteral("sparkles");
    case done:
        return failed ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark");
    case pick:
        return QStringLiteral("hand.tap");
    case clear:
        return QStringLiteral("checkmark.seal");
    case start:
        break;
    }
    return QStringLiteral("magnifyingglass");
}

QString HomeOrbLook::tint() const
{
    // Tested before the general done case, which would otherwise hide the failure tint.
    if (kind == done && failed)
        return QStringLiteral("orange");
    if (kind == done || kind == clear)
        return QStringLiteral("space");
    return QStringLiteral("clean");
}

double HomeOrbLook::arc() const
{
    // The lower bound keeps a sliver of ring visible at progress 0, while an absent progress gives
    // no arc.
    return progress ? std::clamp(*progress, 0.02, 1.0) : 0.0;
}

QString HomeOrbLook::accessibleName() const
{
    const QString second = secondLine();
    return second.isEmpty() ? mainLine() : mainLine() + QStringLiteral("，") + second;
}

QVariantMap HomeOrbLook::toVariant() const
{
    // Indexed by kind, so the order must match the Kind enum.
    static const char *const kinds[] = {"busy", "clean", "done", "start", "pick", "clear"};
    return {
        {QStringLiteral("kind"), QString::fromLatin1(kinds[kind])},
        {QStringLiteral("mainLine"), mainLine()},
        {QStringLiteral("secondLine"), secondLine()},
        {QStringLiteral("icon"), icon()},
        {QStringLiteral("tint"), tint()},
        {QStringLiteral("spinning"), kind == busy && !progress},
        {QStringLiteral("arc"), arc()},
        {QStringLiteral("accessibleName"), accessibleName()},
    };
}
