#include "platform/desktop/FontDownloads.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<int> requests{0};
} // namespace

bool requestFontDownload(const QStringList &faceNames, std::function<void()> finished)
{
    Q_UNUSED(faceNames);
    Q_UNUSED(finished);
    ++requests;
    // This desktop has no catalogue of downloadable system faces.
    return false;
}

int fontDownloadRequests()
{
    return requests;
}

} // namespace platform
