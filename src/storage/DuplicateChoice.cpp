/*
 * Ranks the identical copies of a group and sets which of them are selected for removal. The
 * choices live in the group itself, as a retained path, a set of excluded folders and a selected
 * flag per copy, and the functions that select copies derive the flags from the first two and the
 * group's order. With no retained path the first copy is the kept one, so files must already be
 * sorted by keeperFirst.
 */
#include "storage/DuplicateChoice.h"

#include "foundation/FS.h"

#include <QRegularExpression>
#include <QStringList>

namespace DuplicateChoice {

namespace {

QString parentFolder(const QString &path)
{
    // A file directly in the root, such as "/a.txt", has its slash at 0, where left(0) would give
    // an empty path.
    const QString normal = FS::normalizePath(path);
    const qsizetype slash = normal.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : normal.left(slash);
}

// Newest modification first; a file without a date counts as the oldest.
bool newerFirst(const LargeFile &a, const LargeFile &b)
{
    // Two undated files are not newer than each other, so they tie.
    return a.modified && (!b.modified || *a.modified > *b.modified);
}

} // namespace

bool hasCopySuffix(const QString &path)
{
    const QString name = path.section(u'/', -1);
    // Every mark holds "(", "copy" or "副本": a name with none of them (most
    // names) has none, and the expression is neither built nor run for it.
    if (!name.contains(u'(') && !name.contains(QLatin1String("copy"), Qt::CaseInsensitive)
        && !name.contains(QStringLiteral("副本")))
        return false;
    static const QRegularExpression mark(
        QStringLiteral(R"((?:\s\(\d{1,3}\)|\scopy(?:\s\d{1,3}|\s\(\d{1,3}\))?|\s?副本(?:\s?\d{1,3})?)"
                       R"(|\s\((?:another\s)?copy\)|\s\(\d{1,3}(?:st|nd|rd|th)\scopy\))(?:\.[^.\s]+)*$)"),
        QRegularExpression::CaseInsensitiveOption);
    // "report (1).tar.gz" matches from index 6, as the extensions may repeat up to the end; "Year
    // (2024).txt" does not, having four digits.
    const QRegularExpressionMatch match = mark.match(name);
    // Something must come before the mark: "(1).txt" is a name, not a copy.
    return match.hasMatch() && match.capturedStart() > 0;
}

bool keeperFirst(const LargeFile &a, const LargeFile &b)
{
    if (newerFirst(a, b))
        return true;
    if (newerFirst(b, a))
        return false;
    // Reached only when the dates tie, so the names are examined for few pairs.
    return !hasCopySuffix(a.url) && hasCopySuffix(b.url);
}

bool isPathCovered(const QString &path, const QSet<QString> &folders)
{
    if (folders.contains(path))
        return true;
    for (const QString &folder : folders) {
        // The closing slash keeps "/a/bc" from counting as inside "/a/b". Paths are compared as
        // given, without normalizing.
        const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

bool isExcluded(const DuplicateGroup &group, const QString &url)
{
    const QString path = FS::normalizePath(url);
    for (const QString &folder : group.excludedFolders) {
        const QString normal = FS::normalizePath(folder);
        if (path.startsWith(normal == QStringLiteral("/") ? normal : normal + u'/'))
            return true;
    }
    return false;
}

std::optional<QString> keptURL(const DuplicateGroup &group, bool project)
{
    if (group.retainedURL)
        return group.retainedURL;
    // A retained path has already been returned above, even for a project group.
    if (project || group.files.isEmpty())
        return std::nullopt;
    return group.files.first().url;
}

void keepLocation(DuplicateGroup &group, const QString &url)
{
    group.retainedURL = url;
    for (LargeFile &file : group.files) {
        if (file.url == url)
            file.selected = false;
    }
}

void excludeFolder(DuplicateGroup &group, const QString &url)
{
    // Subfolders are covered too, and a copy directly in "/" excludes every absolute path.
    group.excludedFolders.insert(parentFolder(url));
    for (LargeFile &file : group.files) {
        if (isExcluded(group, file.url))
            file.selected = false;
    }
}

bool selectExtraCopies(DuplicateGroup &group, bool project)
{
    if (project)
        return false;
    const std::optional<QString> kept = keptURL(group, project);
    if (!kept)
        return false;
    bool changed = false;
    for (LargeFile &file : group.files) {
        const bool selected = file.url != *kept && !isExcluded(group, file.url);
        changed = changed || file.selected != selected;
        file.selected = selected;
    }
    return changed;
}

void applyDefaultSelection(DuplicateGroup &group, bool project, const QStringList &canonicalPaths,
                           const QString &downloads)
{
    const QSet<QString> inside{downloads};
    for (qsizetype i = 0; i < group.files.size(); ++i) {
        // A copy with no canonical path at its index stays unselected. The last test is needed
        // because isPathCovered also accepts the folder itself.
        group.files[i].selected = !project && i > 0 && i < canonicalPaths.size()
                                  && isPathCovered(canonicalPaths.at(i), inside) && canonicalPaths.at(i) != downloads;
    }
}

} // namespace DuplicateChoice
