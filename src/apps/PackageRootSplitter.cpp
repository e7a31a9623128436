/*
 * Turns a streamed, newline-separated list of installed paths into the set of topmost files and
 * folders that belong to the installer itself. feed cuts the stream into lines and holds an
 * unfinished one back in m_pending, and finish hands over the last. Each line is normalised behind
 * the install prefix, walked down past the folders in genericRoots, and refused if isSystemPath
 * claims the result. The verdict on the latest root is remembered between lines, so a long run
 * below one root costs little. The results are complete only after finish.
 */
#include "apps/PackageRootSplitter.h"

#include <cstring>
#include <unordered_set>

namespace {

// Folders the walk in line steps through without making them a root. The walk stops at the first
// path absent here, so an entry takes effect only if each folder above it is listed too. The views
// point at string literals, which outlive the set.
const std::unordered_set<std::string_view> &genericRoots()
{
    static const std::unordered_set<std::string_view> roots = [] {
        std::unordered_set<std::string_view> set{
            "Applications", "Applications/Utilities", "Library", "Users", "Users/Shared", "usr", "usr/local", "opt",
            "private", "etc", "Library/Application Support", "Library/LaunchDaemons", "Library/LaunchAgents",
            "Library/PrivilegedHelperTools", "Library/Extensions", "Library/SystemExtensions", "Library/Frameworks",
            "Library/Preferences", "Library/Caches", "Library/Logs", "Library/Audio", "Library/Audio/Plug-Ins",
            "Library/Audio/Plug-Ins/HAL", "Library/Audio/Plug-Ins/Components", "Library/Audio/Plug-Ins/VST",
            "Library/Audio/Plug-Ins/VST3", "Library/Audio/Sounds", "Library/Audio/Apple Loops", "Library/Input Methods",
            "Library/Internet Plug-Ins", "Library/QuickLook", "Library/Spotlight", "Library/PreferencePanes",
            "Library/Screen Savers", "Library/Printers", "Library/Printers/PPDs", "Library/Printers/PPDs/Contents",
            "Library/Printers/PPDs/Contents/Resources", "Library/Image Capture", "Library/Image Capture/Devices",
            "Library/Fonts", "Library/Filesystems", "Library/Components", "Library/ColorSync",
            "Library/ColorSync/Profiles", "Library/Contextual Menu Items", "Library/Services", "Library/Scripts",
            "Library/Documentation", "Library/Receipts", "Library/StartupItems", "Library/Keychains",
            "Library/Security", "Library/Security/SecurityAgentPlugins", "Library/DirectoryServices",
            "Library/DirectoryServices/PlugIns", "Library/Developer", "Library/Java",
            "Library/Java/JavaVirtualMachines", "Library/Python", "Library/WebServer", "Library/Managed Preferences",
            "Library/Modem Scripts", "Library/Graphics", "Library/Video", "Library/CoreMediaIO",
            "Library/CoreMediaIO/Plug-Ins", "Library/CoreMediaIO/Plug-Ins/DAL", "Library/CoreMediaIO/Plug-Ins/FCP-DAL",
            "private/etc", "private/var", "private/tmp", "var", "tmp", "etc/paths.d", "private/etc/paths.d",
            "etc/manpaths.d", "private/etc/manpaths.d",
            // usr/local/ followed by its usual shared folders
            "usr/local/bin", "usr/local/sbin", "usr/local/lib", "usr/local/libexec", "usr/local/share",
            "usr/local/include", "usr/local/etc", "usr/local/share/man", "usr/local/share/man/man1",
            "usr/local/share/man/man5", "usr/local/share/man/man8", "usr/local/share/doc", "usr/local/lib/pkgconfig",
            "usr/local/Frameworks"};
        return set;
    }();
    return roots;
}

// Candidates at or below these are refused. "Users", "var" and "private/var" are in genericRoots
// as well: the walk passes them, but a folder below, such as "Users/name", still begins with the
// prefix and is refused.
constexpr std::string_view kSystemPrefixes[] = {"System",    "usr/bin", "usr/sbin",      "usr/lib",     "usr/libexec",
                                                "usr/share", "bin",     "sbin",          "private/var", "var",
                                                "dev",       "cores",   "Library/Apple", "Users"};

// Matches whole path pieces: "bin" covers "bin" and "bin/ls" but not "binary", because a longer
// candidate needs a slash right after the prefix.
bool isSystemPath(std::string_view candidate)
{
    for (std::string_view p : kSystemPrefixes) {
        if (candidate.size() >= p.size() && candidate.substr(0, p.size()) == p
            && (candidate.size() == p.size() || candidate[p.size()] == '/'))
            return true;
    }
    return false;
}

// Places other installers share: a folder root here is ours only when the
// file lists account for everything in it.
bool isSharedPlace(std::string_view relative)
{
    return relative.starts_with("usr/local/") || relative.starts_with("opt/");
}

// "Applications/" for "/Applications", "" for "/".
std::string relativePrefix(std::string_view installLocation)
{
    // The first character is dropped unseen, so a location that isn't empty has to begin with "/".
    // Adding the slash first makes an empty location act like "/".
    std::string location(installLocation);
    if (location.empty() || location.back() != '/')
        location.push_back('/');
    return location.substr(1);
}

} // namespace

PackageRootSplitter::PackageRootSplitter(std::string_view installLocation, bool collectShared)
    : m_prefix(relativePrefix(installLocation))
    , m_collectShared(collectShared)
{
}

std::span<const std::string_view> PackageRootSplitter::systemPrefixes()
{
    return kSystemPrefixes;
}

// Pieces "opt/a\nop" and "t/b\n" give the lines "opt/a" and "opt/b": "op" waits in m_pending until
// the second piece completes it. Lines that lie wholly inside one piece are passed on as views,
// without a copy.
void PackageRootSplitter::feed(std::string_view piece)
{
    size_t start = 0;
    if (!m_pending.empty()) {
        const void *hit = std::memchr(piece.data(), '\n', piece.size());
        if (!hit) {
            m_pending.append(piece);
            return;
        }
        const size_t stop = size_t(static_cast<const char *>(hit) - piece.data());
        m_pending.append(piece.substr(0, stop));
        line(m_pending);
        // Cleared only after the call, since line reads m_pending through a view.
        m_pending.clear();
        start = stop + 1;
    }
    while (start < piece.size()) {
        const void *hit = std::memchr(piece.data() + start, '\n', piece.size() - start);
        if (!hit) {
            // Cut by the end of the piece: the rest comes with the next one.
            m_pending.assign(piece.substr(start));
            return;
        }
        const size_t stop = size_t(static_cast<const char *>(hit) - piece.data());
        line(piece.substr(start, stop - start));
        start = stop + 1;
    }
}

// Clearing the held line makes a second call do nothing.
void PackageRootSplitter::finish()
{
    if (!m_pending.empty()) {
        line(m_pending);
        m_pending.clear();
    }
}

// Consecutive lines mostly share their root, so a root is judged once per run
// of lines.
void PackageRootSplitter::line(std::string_view line)
{
    // Behind a prefix such as "opt/foo/", a blank line would otherwise make the install location
    // itself a root.
    if (line.empty())
        return;
    std::string_view full = line;
    if (!m_prefix.empty()) {
        m_path.assign(m_prefix);
        m_path.append(line);
        full = m_path;
    }
    // Below the root of the line before (or that root itself): the same
    // root, without splitting or looking anything up.
    if (m_haveLast && !(m_collectShared && m_lastShared) && full.starts_with(m_lastCandidate)
        && (full.size() == m_lastCandidate.size() || full[m_lastCandidate.size()] == '/'))
        return;
    // Without a prefix the copy waits until here, so lines settled by the shortcut above are never
    // copied.
    if (m_prefix.empty())
        m_path.assign(line);
    // Rebuilds the path without empty pieces and notes where each piece ends: "usr//local/foo"
    // becomes "usr/local/foo" with ends 3, 9 and 13. Each end marks off one folder of the chain,
    // so the lookups below need no new strings.
    m_norm.clear();
    m_ends.clear();
    size_t piece = 0;
    while (piece <= m_path.size()) {
        size_t slash = m_path.find('/', piece);
        if (slash == std::string::npos)
            slash = m_path.size();
        if (slash > piece) {
            if (!m_norm.empty())
                m_norm.push_back('/');
            m_norm.append(m_path, piece, slash - piece);
            m_ends.push_back(m_norm.size());
        }
        piece = slash + 1;
    }
    if (m_ends.empty())
        return;

    const auto &generic = genericRoots();
    size_t k = 0;
    // For "Library/Fonts/Acme/a.ttf" the walk passes "Library" and "Library/Fonts" and stops at
    // "Library/Fonts/Acme", the candidate.
    while (k < m_ends.size() && generic.count(std::string_view(m_norm.data(), m_ends[k])))
        ++k;
    // The whole path is made of shared folders, so the line names nothing of the installer's own.
    if (k == m_ends.size())
        return;
    const std::string_view candidate(m_norm.data(), m_ends[k]);

    // Refused candidates are remembered too, so the lines below them also take the shortcut. A
    // line with doubled slashes can miss the shortcut and still arrive here with the same
    // candidate.
    if (!m_haveLast || candidate != m_lastCandidate) {
        m_lastCandidate.assign(candidate);
        m_haveLast = true;
        const bool accepted = !isSystemPath(candidate);
        m_lastShared = accepted && isSharedPlace(candidate);
        if (accepted)
            m_roots.emplace(candidate);
    }
    if (m_collectShared && m_lastShared) {
        // Starts one past the root, so the root itself is not stored. Folders on the way are added
        // even if the list has no line for them: "usr/local/foo/bin/x" adds "usr/local/foo/bin"
        // and "usr/local/foo/bin/x".
        for (size_t i = k + 1; i < m_ends.size(); ++i)
            m_shared.emplace(m_norm.data(), m_ends[i]);
    }
}
