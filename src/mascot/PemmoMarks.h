#pragma once

#include <QColor>
#include <QPointF>
#include <QUuid>
#include <QVariantMap>

// The short-lived marks the mascot leaves and gathers, each with an identity
// of its own so a view can follow it from appearing to fading.

// A footprint where a foot came down, at a stage place (−1…1).
struct PemmoFootprint
{
    QUuid id = QUuid::createUuid();
    double x = 0;
    bool left = true;

    QVariantMap toVariant() const { return {{"id", id.toString()}, {"x", x}, {"left", left}}; }
};

// A crumb flying into the mascot during a clean-up: where it starts (points
// from the mascot), its colour and how far it turns in flight (degrees).
struct PemmoCrumb
{
    QUuid id = QUuid::createUuid();
    QPointF from;
    QColor color;
    double spin = 0;

    QVariantMap toVariant() const { return {{"id", id.toString()}, {"from", from}, {"color", color}, {"spin", spin}}; }
};

// A heart rising from a petted mascot: its sideways offset and tilt.
struct PemmoHeart
{
    QUuid id = QUuid::createUuid();
    double dx = 0;
    double tilt = 0;

    QVariantMap toVariant() const { return {{"id", id.toString()}, {"dx", dx}, {"tilt", tilt}}; }
};
