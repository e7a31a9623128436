#pragma once

#include "mascot/PemmoMood.h"
#include "overview/AttentionRules.h"

#include <QString>

// The mascot's one-line verdict on free space, memory and cleanable junk, as
// the pemmo widget and the menu bar show it.
struct SpaceAdvice
{
    PemmoMood mood = PemmoMood::proud;
    QString title;
    QString detail;
    bool warn = false;
    QString page; // page id a click opens

    // The verdict for the facts gathered from the live state.
    static SpaceAdvice current(const OverviewFacts &facts);
    // The volume's capacity the verdict judges by: the disk status's, else
    // the monitor's free bytes over its free fraction; 0 when neither is known.
    static qint64 capacity(const OverviewFacts &facts);

    friend bool operator==(const SpaceAdvice &, const SpaceAdvice &) = default;
};
