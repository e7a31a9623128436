#include "platform/apps/PackageTypes.h"

#include <cstring>
#include <strings.h>

namespace platform {

bool isPackageName(const char *name)
{
    const size_t length = std::strlen(name);
    // Extensions of the package types that user folders commonly hold.
    static const char *const extensions[] = {
        "app",       "bundle",        "framework",  "plugin", "kext",          "appex",        "xpc",
        "prefPane",  "qlgenerator",   "mdimporter", "saver",  "wdgt",          "pkg",          "mpkg",
        "rtfd",      "pages",         "numbers",    "key",    "photoslibrary", "photolibrary", "musiclibrary",
        "tvlibrary", "imovielibrary", "fcpbundle",  "logicx", "band",          "xcodeproj",    "xcworkspace",
        "xcarchive", "playground",    "scptd",      "lpdf",   "sparsebundle",  "workflow",     "download"};
    const char *ext = name + length;
    while (ext > name && ext[-1] != '.')
        --ext;
    if (ext == name || ext == name + 1) // no dot, or a hidden name with no other dot
        return false;
    for (const char *candidate : extensions)
        if (::strcasecmp(ext, candidate) == 0)
            return true;
    return false;
}

} // namespace platform
