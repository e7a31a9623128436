/*
 * Runs a page's removal path while a folder above the offered item may be replaced by a link to
 * ~/Work, and checks what is left on disk. For each case runSwapRows() builds a home, lets the row
 * plant its items, creates the SwapAttack and hands it to the row, which calls afterScan() between
 * scan and removal; expectHeld() then judges the outcome. The administrator roads rely on two
 * installed hooks, a fake shell and a file fault, which the destructor takes away again.
 */
#include "support/SwapAttack.h"

#include "foundation/Defaults.h"
#include "foundation/DeletionEngine.h"
#include "platform/files/FileOps.h"
#include "platform/processes/AdminShellBackend.h"
#include "support/FakeTools.h"
#include "support/TempHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Runs a hook once, when the first administrator line is asked for and
// before it runs: the moment the password prompt is open.
class SwapAttack::Shell : public FakeAdminShell
{
public:
    std::function<void()> whenPromptOpens;
    QFuture<platform::AdminResult> run(const platform::AdminRequest &request) override
    {
        // The hook is emptied before it is called, so later requests find nothing to run and the
        // swap happens once.
        if (whenPromptOpens)
            std::exchange(whenPromptOpens, nullptr)();
        return FakeAdminShell::run(request);
    }
};

namespace {

// Every entry below `root` with its kind, size and inode, links not followed.
QString tree(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        // lstat describes a link itself, not its target. An entry that vanishes during the walk is
        // left out.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        const char kind = S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'f';
        // The inode shows up an entry that was deleted and made again with the same name and size.
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(path.mid(root.size() + 1))
                   .arg(kind)
                   .arg(qint64(st.st_size))
                   .arg(quint64(st.st_ino));
    }
    // Directory order is not fixed, so two listings can be compared only once they are sorted.
    out.sort();
    return out.join(u'\n');
}

bool present(const QString &path)
{
    // exists() follows links and is false for a dangling one, so links are asked about separately.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

} // namespace

const char *SwapAttack::name(Road road)
{
    switch (road) {
    case Road::unchanged:
        return "unchanged";
    case Road::afterScan:
        return "swapped after the scan";
    case Road::adminUnchanged:
        return "administrator, unchanged";
    case Road::whilePromptOpen:
        return "administrator, swapped while the prompt is open";
    }
    return "";
}

SwapAttack::SwapAttack(const TempHome &home, Road road, QString offered, QString above)
    : m_road(road)
    , m_offered(std::move(offered))
    , m_above(std::move(above))
    , m_work(home.filePath(QStringLiteral("Work")))
    , m_shell(std::make_shared<Shell>())
{
    EXPECT_TRUE(m_offered.startsWith(m_above + u'/')) << m_offered.toStdString();
    EXPECT_TRUE(present(m_offered)) << "the row plants the offered item: " << m_offered.toStdString();
    // The twin: the same name below ~/Work as the offered item below the
    // swapped folder, of the same kind.
    const QString twin = m_work + m_offered.mid(m_above.size());
    // The twin has the offered item's kind, so a removal that followed the link would find
    // something it could delete. The file inside a twin folder makes a loss of its contents show
    // in the tree as well.
    if (QFileInfo(m_offered).isDir()) {
        QDir().mkpath(twin);
        QFile file(twin + QStringLiteral("/report.txt"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own report");
    } else {
        QDir().mkpath(QFileInfo(twin).path());
        QFile file(twin);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's own file");
    }
    platform::AdminShellBackend::setCurrent(m_shell);
}

SwapAttack::~SwapAttack()
{
    // Both hooks outlive this object unless they are reset, and would then reach into the next
    // case.
    platform::setFileFaultForTesting({});
    platform::AdminShellBackend::setCurrent(nullptr);
}

void SwapAttack::swap()
{
    // The rename has to come first, since the link takes the name that it frees.
    ASSERT_TRUE(QDir().rename(m_above, m_above + QStringLiteral(".real"))) << m_above.toStdString();
    ASSERT_TRUE(QFile::link(m_work, m_above));
}

void SwapAttack::afterScan()
{
    // Only the first call counts. A page may scan more than once, and a second swap would fail
    // because the ".real" folder already exists.
    if (m_recorded)
        return;
    m_recorded = true;
    // Taken before any removal can run; expectHeld() compares against it.
    m_workBefore = tree(m_work);
    switch (m_road) {
    case Road::unchanged:
    case Road::adminUnchanged:
        break;
    case Road::afterScan:
        swap();
        break;
    case Road::whilePromptOpen:
        // Only armed here: the swap waits for the first request to the fake shell, so the removal
        // has by then begun with the folders unswapped.
        m_shell->whenPromptOpens = [this] { swap(); };
        break;
    }
    if (throughAdministrator(m_road)) {
        // The path is copied so that the installed function does not depend on this object. With
        // an offered "/h/a", both "/h/a" and "/h/a/b" are refused, but "/h/ab" is not.
        const QString offered = m_offered;
        platform::setFileFaultForTesting(
            [offered](const QString &path) { return path == offered || path.startsWith(offered + u'/') ? EACCES : 0; });
    }
}

QString SwapAttack::moved() const
{
    // With above "/h/Caches" and offered "/h/Caches/app", the tail is "/app" and the result
    // "/h/Caches.real/app".
    return m_above + QStringLiteral(".real") + m_offered.mid(m_above.size());
}

void SwapAttack::expectHeld(const std::optional<RemoveResult> &result) const
{
    // Without this, a row that never called afterScan() would be judged with no recorded tree and
    // no swap.
    ASSERT_TRUE(m_recorded) << "the row never reached its removal";
    EXPECT_EQ(tree(m_work).toStdString(), m_workBefore.toStdString()) << "~/Work was changed";
    const bool attacked = m_road == Road::afterScan || m_road == Road::whilePromptOpen;
    if (attacked) {
        EXPECT_TRUE(present(moved())) << "the offered item left " << moved().toStdString();
        // Shows that the swap really took place; otherwise an item that was simply never touched
        // would pass as held.
        EXPECT_TRUE(QFileInfo(m_above).isSymLink()) << "the swap did not happen";
    } else {
        EXPECT_FALSE(present(m_offered)) << "the path did not remove " << m_offered.toStdString()
                                         << "\nadministrator lines:\n"
                                         << m_shell->lines.join(QStringLiteral("\n")).toStdString();
    }
    if (throughAdministrator(m_road)) {
        EXPECT_FALSE(m_shell->lines.isEmpty()) << "the administrator was never asked";
    }
    // A page that reports no result is judged by the files alone.
    if (result) {
        for (const RemoveResult::PathReason &skip : result->skipped) {
            // An item skipped for want of an identity would also stay in place, and the case would
            // pass without testing the swap.
            EXPECT_NE(skip.second, DeletionEngine::noIdentityText()) << skip.first.toStdString();
        }
        if (attacked) {
            // The report has to agree with the disk: an item that was held must not be listed as
            // removed.
            EXPECT_FALSE(result->removed.contains(m_offered));
        }
    }
}

QString realPlace(const TempHome &home, const QString &place)
{
    return place.startsWith(u'/') ? home.systemPath(place) : home.filePath(place);
}

QList<SwapAttack::Road> userRoads()
{
    return {SwapAttack::Road::unchanged, SwapAttack::Road::afterScan};
}

QList<SwapAttack::Road> allRoads()
{
    return {SwapAttack::Road::unchanged, SwapAttack::Road::afterScan, SwapAttack::Road::adminUnchanged,
            SwapAttack::Road::whilePromptOpen};
}

void runSwapRows(const QList<SwapRow> &rows)
{
    Defaults &defaults = Defaults::shared();
    defaults.setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Two modes double the cases: a row with userRoads() runs four times, one with allRoads()
    // eight times.
    for (const char *mode : {"trash", "permanent"}) {
        defaults.setValue(QStringLiteral("deleteMode"), QString::fromLatin1(mode));
        for (const SwapRow &row : rows) {
            for (const SwapAttack::Road road : row.roads) {
                SCOPED_TRACE(std::string(row.name) + ", " + SwapAttack::name(road) + ", " + mode);
                TempHome home;
                // Planting comes before the SwapAttack, whose constructor expects the offered item
                // to exist. Destruction runs the other way, so the hooks are gone before the fakes
                // and the home folder.
                const std::shared_ptr<void> fakes = row.plant(home);
                SwapAttack attack(home, road, realPlace(home, row.offered), realPlace(home, row.above));
                const std::optional<RemoveResult> result = row.run(home, attack);
                attack.expectHeld(result);
            }
        }
    }
    // The setting is shared by the whole process, so it is cleared for the tests that follow.
    defaults.remove(QStringLiteral("deleteMode"));
}

void addRealStat(FakeTools &tools)
{
    // The absolute path keeps the script from finding itself through PATH, and the quoted "$@"
    // keeps paths with spaces whole.
    tools.add(QStringLiteral("stat"), "exec /usr/bin/stat \"$@\"");
}
