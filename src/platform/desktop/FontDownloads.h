#pragma once

#include <QStringList>
#include <functional>

namespace platform {

// Asks the system to download missing downloadable font faces by name, and
// calls `finished` (on any thread) once matching is done. Answers false when
// the system offers no such service; `finished` is then never called.
bool requestFontDownload(const QStringList &faceNames, std::function<void()> finished);

// How many download requests were made since start (for tests).
int fontDownloadRequests();

} // namespace platform
