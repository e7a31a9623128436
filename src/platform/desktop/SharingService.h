#pragma once

#include <QImage>

namespace platform {

// Hands an image to the system's sharing services. This system has no
// sharing picker: the service says it is unavailable and sharing does
// nothing. Tests install their own.
class SharingService
{
public:
    virtual ~SharingService() = default;
    virtual bool isAvailable() const;
    // Shows the picker for one image; nothing when unavailable.
    virtual void share(const QImage &image) const;

    static const SharingService &shared();
    // Takes no ownership; nullptr returns to the system's.
    static void install(const SharingService *service);
};

} // namespace platform
