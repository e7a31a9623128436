#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// What the Overview's clean orb shows, and the texts, icon and tint that
// follow from it.
struct HomeOrbLook
{
    enum Kind {
        busy,  // scanning, checking or cleaning; with a progress or spinning
        clean, // a one-click clean of `text` is ready
        done,  // a clean finished (`failed`: some items failed); `text` says what was freed
        start, // nothing checked yet
        pick,  // findings exist, all need the user's choice
        clear, // nothing to clean
    };
    Kind kind = start;
    std::optional<double> progress; // busy: fraction done; absent spins
    QString label;                  // busy: what is going on
    QString text;                   // clean: the amount; done: the freed line
    bool failed = false;

    QString mainLine() const;
    // Empty when there is none.
    QString secondLine() const;
    QString icon() const;
    // Palette slot of the tint: "clean", "space" or "orange".
    QString tint() const;
    // Share of the ring drawn while busy with a progress: 0.02 … 1.
    double arc() const;
    QString accessibleName() const;
    // Everything the view draws: kind, mainLine, secondLine, icon, tint,
    // spinning, arc, accessibleName.
    QVariantMap toVariant() const;

    friend bool operator==(const HomeOrbLook &, const HomeOrbLook &) = default;
};
