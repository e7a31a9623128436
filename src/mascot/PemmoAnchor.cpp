/*
 * Holds the table that fits accessories, drawn once for the finished dessert, to each growth
 * stage. Each entry gives a scale, a reference point and its landing point.
 */
#include "mascot/PemmoAnchor.h"

namespace {

constexpr QPointF kFace(0.5, 0.585);
constexpr QPointF kHead(0.5, 0.26);
constexpr QPointF kLeftHand(0.17, 0.76);
constexpr QPointF kRightHand(0.83, 0.76);

} // namespace

PemmoAnchors PemmoAnchors::forStage(PemmoStage stage)
{
    switch (stage.value()) {
    case PemmoStage::liquid:
        // The puddle is small and low: everything shrinks round its face.
        return {{0.62, kFace, {0.5, 0.69}},
                {0.62, kHead, {0.5, 0.6}},
                {0.62, kLeftHand, {0.22, 0.785}},
                {0.62, kRightHand, {0.8, 0.78}}};
    case PemmoStage::cup:
        // Example: the reference point (0.5, 0.16), 0.1 above the head, lands at 0.45 - 0.78 * 0.1
        // = 0.372 in height.
        return {{0.58, kFace, {0.5, 0.588}},
                {0.78, kHead, {0.5, 0.45}},
                {0.7, kLeftHand, {0.35, 0.765}},
                {0.7, kRightHand, {0.66, 0.765}}};
    case PemmoStage::unmolding:
        return {{0.86, kFace, {0.5, 0.608}},
                {0.86, kHead, {0.5, 0.32}},
                {0.86, kLeftHand, {0.21, 0.76}},
                {0.86, kRightHand, {0.79, 0.76}}};
    case PemmoStage::done:
        break;
    }
    // Default anchors have scale 1 and both points at the origin, so map() returns its input.
    return {};
}
