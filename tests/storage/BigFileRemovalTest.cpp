/*
 * Checks whether a chosen duplicate copy may really be removed, and which ticked files are offered
 * for removal at all. The fixture writes two identical files into a temporary home and records
 * their snapshots; a test then changes the disk or the group, builds a check from the recorded
 * state and asks it about one path. Snapshots therefore have to be taken before the change and the
 * check built after it. The last test covers the earlier step, which turns ticked files, folders
 * and copies into candidates.
 */
#include "storage/BigFileRemoval.h"

#include "foundation/Defaults.h"
#include "foundation/FS.h"
#include "support/Printers.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Byte i is seed + 13i + i/256, cut to eight bits, so seed and length fix the bytes exactly. A
// longer result starts with the shorter one, and seed 4 differs from seed 3 in each byte.
QByteArray content(char seed, qint64 n)
{
    QByteArray data(n, Qt::Uninitialized);
    for (qint64 i = 0; i < n; ++i)
        data[i] = char(seed + i * 13 + (i >> 8));
    return data;
}

void write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Moves the file's modification date by `seconds`, keeping its content.
void touch(const QString &path, int seconds)
{
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The call writes both times, so the access time is passed back as it was; a shift of -60
    // moves the modification time one minute into the past.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec += seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// A copy as the duplicate finder hands it over: identity taken now.
LargeFile found(const QString &path)
{
    LargeFile file;
    file.id = QUuid::createUuid();
    file.url = path;
    const std::optional<FileSnapshot> snapshot = FileSnapshot::capture(path);
    file.snapshot = snapshot;
    // When nothing could be captured, the snapshot stays empty and the sizes and date keep their
    // defaults.
    if (snapshot) {
        file.size = snapshot->logicalSize;
        file.logicalSize = snapshot->logicalSize;
        file.modified = snapshot->modified;
    }
    return file;
}

FileItem itemFor(const QString &path)
{
    FileItem item;
    item.url = path;
    item.kind = ItemKind::other;
    item.selected = true;
    return item;
}

// The values follow the member order of BigFileCandidate. The snapshot is the recorded one and not
// a fresh one, so a later change on disk shows up as a difference.
BigFileCandidate candidateOf(const LargeFile &file)
{
    return {file.url, file.size, file.modified, file.logicalSize, file.snapshot};
}

// A pair of identical copies: the newest in Documents, the other in Downloads.
class Removal : public ::testing::Test
{
public:
    // Also called by hand for each row of the table test: writing truncates both files back to
    // 200000 bytes, and the new group drops a retained URL or excluded folder left by the row
    // before.
    void SetUp() override
    {
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        kept = home.filePath(QStringLiteral("Documents/clip.mov"));
        extra = home.filePath(QStringLiteral("Downloads/clip.mov"));
        write(kept, content(3, 200000));
        write(extra, content(3, 200000));
        group = DuplicateGroup();
        group.id = QUuid::createUuid();
        group.size = 200000;
        group.files = {found(kept), found(extra)};
    }
    void TearDown() override { Defaults::useMemoryBackend(); }

    // The check of a batch of the given copies.
    BigFileRemoval::Check check(const QList<QString> &batch, BigFileRemoval::Check::Digest digest = {}) const
    {
        QList<BigFileCandidate> candidates;
        for (const LargeFile &file : group.files) {
            if (batch.contains(file.url))
                candidates << candidateOf(file);
        }
        const QHash<QString, BigFileCandidate> keyed = BigFileRemoval::Check::keyed(candidates);
        // The group is copied in as it stands, so a test has to change it before calling this. The
        // set holds the key of each candidate that goes in this batch.
        return BigFileRemoval::Check(keyed, {group}, QSet<QString>(keyed.keyBegin(), keyed.keyEnd()),
                                     std::move(digest));
    }

    TempHome home;
    QString kept;
    QString extra;
    DuplicateGroup group;
};

} // namespace

// Each row changes one thing after the scan and removes the Downloads copy.
TEST_F(Removal, ValidateRemovalAnswersInOrder)
{
    struct Row
    {
        const char *name;
        std::function<void(Removal &)> arrange;
        std::function<std::optional<QString>()> expected;
        QString item; // empty: the Downloads copy
    };
    // The edited file is one byte longer, the touched one differs in date alone, and the differing
    // twin keeps its 200000 bytes, so its size gives nothing away. The row "not a candidate" asks
    // about the Documents copy while the batch holds the Downloads one.
    const QList<Row> rows = {
        {"unchanged", [](Removal &) {}, [] { return std::optional<QString>(); }, {}},
        {"not a candidate", [](Removal &) {},
         [] { return std::optional<QString>(BigFileRemoval::changedOrInaccessibleText()); },
         QStringLiteral("Documents/clip.mov")},
        // Nothing of it is left to lose: the engine reports it already gone.
        {"gone before the check",
         [](Removal &t) { QFile::remove(t.extra); },
         [] { return std::optional<QString>(); },
         {}},

        {"edited since the scan",
         [](Removal &t) { write(t.extra, content(3, 200001)); },
         [] { return std::optional<QString>(BigFileRemoval::changedSinceScanText()); },
         {}},
        {"touched since the scan",
         [](Removal &t) { touch(t.extra, -60); },
         [] { return std::optional<QString>(BigFileRemoval::changedSinceScanText()); },
         {}},
        {"retained location",
         [](Removal &t) { t.group.retainedURL = t.extra; },
         [] { return std::optional<QString>(BigFileRemoval::retainedOrExcludedText()); },
         {}},
        {"excluded location",
         [](Removal &t) { t.group.excludedFolders.insert(t.home.filePath(QStringLiteral("Downloads"))); },
         [] { return std::optional<QString>(BigFileRemoval::retainedOrExcludedText()); },
         {}},
        {"twin deleted meanwhile",
         [](Removal &t) { QFile::remove(t.kept); },
         [] { return std::optional<QString>(BigFileRemoval::noIdenticalCopyText()); },
         {}},
        {"twin now differs",
         [](Removal &t) { write(t.kept, content(4, 200000)); },
         [] { return std::optional<QString>(BigFileRemoval::noIdenticalCopyText()); },
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        row.arrange(*this);
        const QString path = row.item.isEmpty() ? extra : home.filePath(row.item);
        EXPECT_EQ(check({extra}).validate(itemFor(path)), row.expected());
    }
}

TEST_F(Removal, FileChangedWhileItsContentIsReadIsSkipped)
{
    int reads = 0;
    // The digest gives the same answer for both files, so they pass as identical; the date of the
    // Downloads copy moves five seconds while it is read, and that alone has to stop the removal.
    const BigFileRemoval::Check changing = check({extra}, [&](const QString &path) -> std::optional<QString> {
        ++reads;
        if (path == extra)
            touch(extra, 5);
        return QStringLiteral("same");
    });
    EXPECT_EQ(changing.validate(itemFor(extra)), BigFileRemoval::changedDuringValidationText());
    EXPECT_EQ(reads, 2);
}

TEST_F(Removal, EveryCopyInTheBatchLeavesNoTwinSoNoneGoes)
{
    // With both copies in the batch, each one's sole twin is itself about to go, so neither can
    // vouch for the other.
    const BigFileRemoval::Check all = check({kept, extra});
    EXPECT_EQ(all.validate(itemFor(kept)), BigFileRemoval::noIdenticalCopyText());
    EXPECT_EQ(all.validate(itemFor(extra)), BigFileRemoval::noIdenticalCopyText());
}

TEST_F(Removal, SurvivingCopyIsReadOnceForManyRemovedCopies)
{
    QStringList extras{extra};
    for (int i = 0; i < 3; ++i) {
        const QString path = home.filePath(QStringLiteral("Downloads/clip (%1).mov").arg(i + 1));
        write(path, content(3, 200000));
        group.files << found(path);
        extras << path;
    }
    QHash<QString, int> reads;
    const BigFileRemoval::Check counting = check(extras, [&](const QString &path) -> std::optional<QString> {
        ++reads[path];
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // The first 64 hex digits stand for the first 32 bytes, which is enough here because the
        // copies are identical.
        return QString::fromLatin1(file.readAll().toHex().left(64));
    });
    for (const QString &path : extras)
        EXPECT_EQ(counting.validate(itemFor(path)), std::nullopt) << path.toStdString();
    // One check object validates four copies against the same survivor; reading it anew for each
    // of them would give 4.
    EXPECT_EQ(reads.value(kept), 1);
}

TEST_F(Removal, SelectedCandidatesAlwaysKeepOneCopy)
{
    const QString third = home.filePath(QStringLiteral("Desktop/clip.mov"));
    write(third, content(3, 200000));
    group.files << found(third);
    const BigFileRemoval::Canonical canonical = [](const QString &path) { return FS::canonicalPath(path); };
    const auto paths = [&](const QList<BigFileCandidate> &candidates) {
        QStringList out;
        for (const BigFileCandidate &candidate : BigFileRemoval::inPathOrder(candidates))
            out << candidate.url;
        return out;
    };

    struct Row
    {
        const char *name;
        QList<bool> selected;
        QStringList expected;
    };
    // The flags follow the group's order: Documents, Downloads, Desktop. With three ticks the
    // Documents copy, being first, is held back and two remain; a single tick on that same copy is
    // honoured, as the two others survive.
    const QList<Row> rows = {
        {"nothing", {false, false, false}, {}},
        {"the extra copies", {false, true, true}, {third, extra}},
        {"every copy: the first survives", {true, true, true}, {third, extra}},
        {"one copy", {true, false, false}, {kept}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DuplicateGroup g = group;
        for (int i = 0; i < 3; ++i)
            g.files[i].selected = row.selected[i];
        QStringList expected = row.expected;
        expected.sort();
        EXPECT_EQ(paths(BigFileRemoval::selectedCandidates({}, {g}, canonical)), expected);
    }

    // The same file selected in the file list and in its group counts once,
    // and a whole group chosen through the list keeps its first copy too.
    DuplicateGroup g = group;
    for (LargeFile &file : g.files)
        file.selected = true;
    BigFile listed;
    listed.id = QUuid::createUuid();
    listed.url = kept;
    listed.selected = true;
    // The Documents copy is ticked twice, in the list and in the group, and still has to stay;
    // Desktop and Downloads are left, already in path order.
    const QList<BigFileCandidate> both = BigFileRemoval::selectedCandidates({listed}, {g}, canonical);
    EXPECT_EQ(paths(both), QStringList({third, extra}));

    // A selected folder holding the first copy is left out with it.
    BigFile folder;
    folder.id = QUuid::createUuid();
    folder.url = home.filePath(QStringLiteral("Documents"));
    folder.selected = true;
    // Removing the folder would take the surviving copy inside it, so it must not be offered
    // together with the other two copies.
    EXPECT_EQ(paths(BigFileRemoval::selectedCandidates({folder}, {g}, canonical)), QStringList({third, extra}));
}
