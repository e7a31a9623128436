/*
 * Drives the clipboard history through a pasteboard, paste target, screen lock and clock that the
 * tests control, inside a temporary home. A copy is put on the pasteboard, tick() polls it,
 * waitForImages() lets image work finish, and the result is read from items() or, after flush(),
 * from history.json. The clock, the defaults and the settings are shared by the whole process, so
 * the fixture resets them before a test begins. Tests that loop over cases use one folder for
 * successive histories, and most of those histories begin with clear(false) because the
 * constructor loads what the previous one saved. The remaining tests check rules on plain values:
 * poll intervals, clamping, desktop ids and the panel's frame.
 */
#include "tools/ClipboardHistory.h"
#include "foundation/Clock.h"
#include "foundation/Defaults.h"
#include "foundation/PowerManager.h"
#include "support/FakeDesktopSession.h"
#include "support/FakePasteboard.h"
#include "support/FeedbackSpy.h"
#include "support/TempHome.h"
#include "tools/ClipboardImages.h"
#include "tools/ClipboardRules.h"
#include "tools/FloatingPanelController.h"
#include "tools/ToolsSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Encodes a single-colour image in memory. The format decides the bits per sample that end up in
// the PNG, which is how the image test gets a 16-bit picture.
QByteArray pngOf(int width, int height, QImage::Format format = QImage::Format_Grayscale8)
{
    QImage image(width, height, format);
    image.fill(Qt::gray);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The mask keeps the set-id and sticky bits as well as the nine permission bits, so a stray
// special bit also fails a comparison with 0700. A failed stat gives -1, which no real mode
// equals, so a missing file cannot pass.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The digest is taken from the UTF-8 bytes of the text. The date counts back from the shared
// clock, so the fixture's manual clock has to be installed first for the ages to be exact.
ClipItem entry(const QString &text, int minutesAgo, bool pinned = false)
{
    ClipItem item;
    item.text = text;
    item.digest = ClipItem::digestOf(text.toUtf8());
    item.date = Clock::shared().now().addSecs(-60 * minutesAgo);
    item.pinned = pinned;
    return item;
}

// Built from a text entry, so the text must be reset afterwards or the item would carry both a
// text and an image. The digest remains that of the name. Passing nullopt for bytes makes an entry
// whose size is unknown.
ClipItem imageEntry(const QString &name, int minutesAgo, std::optional<qint64> bytes)
{
    ClipItem item = entry(name, minutesAgo);
    item.kind = ClipItem::Kind::image;
    item.text.reset();
    item.image = name;
    item.imageBytes = bytes;
    return item;
}

// Names each entry by its text, or by its image name when it has none, so that mixed lists can be
// compared with the expected order in one go.
QStringList texts(const QList<ClipItem> &items)
{
    QStringList list;
    for (const ClipItem &item : items)
        list << item.text.value_or(item.image.value_or(QString()));
    return list;
}

// A history under test is given only its folder. It reaches the clock, the pasteboard, the lock
// and the paste target by itself, so these members must exist before a test constructs one.
class ClipboardHistoryTest : public ::testing::Test
{
protected:
    ClipboardHistoryTest()
    {
        // Installed as a bare pointer to a member, which is why the destructor has to take it out
        // again before the members are destroyed.
        Clock::install(&clock);
        Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
        // Settings left by an earlier test in the same process would change limits or modes here.
        // Keys with the clipboard prefix are dropped so that their defaults apply, and recording
        // is then switched on explicitly.
        for (const QString &key : Defaults::shared().keys()) {
            if (key.startsWith(QLatin1String("clipboard")))
                Defaults::shared().remove(key);
        }
        ToolsSettings::clipboardEnabled.set(true);
    }
    ~ClipboardHistoryTest() override { Clock::install(nullptr); }

    // The Library path is that of a TempHome made without a layout argument, as the member below
    // is. A home with the Linux layout would need another path.
    QString folder() const { return home.filePath(QStringLiteral("Library/Application Support/Vesk/Clipboard")); }
    QString historyFile() const { return folder() + QStringLiteral("/history.json"); }

    // Another program copies; the next poll sees it.
    void copyAndPoll(ClipboardHistory &history, const QMap<QString, QByteArray> &content,
                     const std::optional<QString> &app = std::nullopt)
    {
        pasteboard.copy(content);
        // Without an app the history finds out the program itself, from the paste target. With
        // one, the entry is attributed to, or excluded because of, the name given here.
        history.tick(app);
        // Images are not finished when tick() returns, so counts and files may be checked only
        // after this wait. For text it makes no difference to the result.
        history.waitForImages();
    }

    QJsonArray savedArray(ClipboardHistory &history)
    {
        // Saving is debounced, so without the flush the file could be absent or still hold the
        // state before the last change.
        history.flush();
        QFile file(historyFile());
        // An ASSERT cannot be used in a function that returns a value. If the file does not open,
        // the test is marked as failed and the caller gets an empty array.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).array();
    }

    // Declared first so that the home is in place before the other members are built and is
    // removed after they are gone.
    TempHome home;
    ManualClock clock;
    FakePasteboard pasteboard;
    FakeScreenLockWatch lock;
    FakePasteTarget target;
};

} // namespace

// The history's folder is the program's data folder of the home's kind: on
// a Linux home no "Library" is made, which would make it read as a Mac's.
TEST(ClipboardHistoryPlace, FollowsTheKindOfHome)
{
    {
        // Kept in a scope of its own so that this home is gone before the second one is made.
        TempHome home{TempHome::LinuxLayout{}};
        EXPECT_EQ(ClipboardHistory::defaultFolder(), home.filePath(QStringLiteral(".local/share/Vesk/Clipboard")));
        // Asking for the default folder must not create directories of the other layout as a side
        // effect.
        EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("Library"))));
    }
    TempHome home;
    EXPECT_EQ(ClipboardHistory::defaultFolder(),
              home.filePath(QStringLiteral("Library/Application Support/Vesk/Clipboard")));
}

// Mode and power level both lengthen the interval: instant goes from 1 to 1.5 to 2 seconds as the
// level falls, while economical starts at 3. The paused mode still yields a number, 6 at the
// minimal level; whether the history polls at all is decided elsewhere. The values are exact in
// binary, so comparing doubles with EXPECT_EQ is sound.
TEST(ClipboardRulesTest, PollIntervalFollowsModeAndPowerLevel)
{
    struct Case
    {
        ClipboardRecordingMode mode;
        PowerLevel level;
        double seconds;
    };
    const Case cases[] = {
        {ClipboardRecordingMode::instant, PowerLevel::normal, 1.0},
        {ClipboardRecordingMode::instant, PowerLevel::economical, 1.5},
        {ClipboardRecordingMode::instant, PowerLevel::minimal, 2.0},
        {ClipboardRecordingMode::economical, PowerLevel::normal, 3.0},
        {ClipboardRecordingMode::economical, PowerLevel::economical, 4.0},
        {ClipboardRecordingMode::paused, PowerLevel::minimal, 6.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClipboardRules::pollInterval(c.mode, c.level), c.seconds) << c.mode.rawValue().toStdString();
}

// The image budget has a floor of 16 MiB and the retention a floor of one day, so a zero or
// negative setting cannot empty the history. The largest setting must not overflow when turned
// into bytes: it is cut to the greatest whole number of MiB that fits, 2^43 - 1 of them.
TEST(ClipboardRulesTest, SettingsAreClampedAsRead)
{
    const qint64 mib = 1048576;
    EXPECT_EQ(ClipboardRules::imageBudgetBytes(5), 16 * mib);
    EXPECT_EQ(ClipboardRules::imageBudgetBytes(17), 17 * mib);
    EXPECT_EQ(ClipboardRules::imageBudgetBytes(std::numeric_limits<qint64>::max()),
              std::numeric_limits<qint64>::max() / mib * mib);
    EXPECT_EQ(ClipboardRules::retentionDays(0), 1);
    EXPECT_EQ(ClipboardRules::retentionDays(-3), 1);
    EXPECT_EQ(ClipboardRules::retentionDays(7), 7);
}

// A quota lists the entry limit, the days kept and the image bytes, in that order. Pins do not use
// up the limit: with a limit of 2, a and b fill it, c goes, and both pins stay. The survivors keep
// their order.
TEST_F(ClipboardHistoryTest, PruneKeepsPinsAndTheNewestWithinCountAgeAndBudget)
{
    const qint64 mib = 1048576;
    struct Case
    {
        const char *name;
        QList<ClipItem> items;
        ClipboardRules::Quota quota;
        QStringList kept;
    };
    const Case cases[] = {
        {"limit 2",
         {entry("a", 1), entry("p1", 2, true), entry("b", 3), entry("c", 4), entry("p2", 5, true)},
         {2, 30, 128 * mib},
         {"a", "p1", "b", "p2"}},
        {"limit 0", {entry("a", 1), entry("p1", 2, true)}, {0, 30, 128 * mib}, {"p1"}},
        {"retention: the cut-off itself stays",
         {entry("new", 1), entry("edge", 24 * 60), entry("old", 24 * 60 + 1)},
         {200, 1, 128 * mib},
         {"new", "edge"}},
        {"an image of unknown size is dropped, an older small one kept",
         {imageEntry("unknown.png", 1, std::nullopt), imageEntry("small.png", 2, 1000)},
         {200, 30, 16 * mib},
         {"small.png"}},
    };
    // The clock does not move between building the cases and this call, which the retention case
    // depends on: at one day, an entry of exactly 1440 minutes stays and one of 1441 goes.
    for (const Case &c : cases)
        EXPECT_EQ(texts(ClipboardRules::pruneExpired(c.items, clock.now(), c.quota)), c.kept) << c.name;
}

// Three copies, hello, a file and hello again, must leave two entries with hello back on top. A
// repeated copy refreshes the date of the existing entry instead of adding a second one with a new
// id and no pin.
TEST_F(ClipboardHistoryTest, CopyingAgainMovesTheEntryUpKeepingPinAndIdentity)
{
    ClipboardHistory history(folder());
    history.start();
    const QString path = home.makeFile(QStringLiteral("Documents/report.txt"));
    copyAndPoll(history, {{platform::Pasteboard::plainText, "hello"}});
    history.togglePin(history.items().first());
    // Taken by value, because the entry in the list gets a new date later and the test compares
    // against the old one.
    const ClipItem first = history.items().first();
    clock.advance(5000);
    // A file list is in URI-list form: an encoded file URL ended by CR LF.
    copyAndPoll(history, {{platform::Pasteboard::fileList, QUrl::fromLocalFile(path).toEncoded() + "\r\n"}});
    clock.advance(5000);
    copyAndPoll(history, {{platform::Pasteboard::plainText, "hello"}});

    ASSERT_EQ(history.count(), 2);
    EXPECT_EQ(history.items().first().id, first.id);
    EXPECT_TRUE(history.items().first().pinned);
    EXPECT_GT(history.items().first().date, first.date);

    // The same path copied as text matches the copied file.
    clock.advance(5000);
    copyAndPoll(history, {{platform::Pasteboard::plainText, path.toUtf8()}});
    ASSERT_EQ(history.count(), 2);
    // The newer copy decides the kind, so the file entry turns into a text entry while the count
    // stays at two.
    EXPECT_EQ(history.items().first().kind, ClipItem::Kind::text);
    EXPECT_EQ(history.items().first().title(), path);
}

// A copy is held back for its marking type, for the value of the password manager hint, or for the
// program it came from. The plain text is the same in each case, so only the marking can make the
// difference.
TEST_F(ClipboardHistoryTest, PrivateCopiesAreNeverRecorded)
{
    struct Case
    {
        const char *name;
        QMap<QString, QByteArray> content;
        std::optional<QString> app;
    };
    const QByteArray text = "hunter2";
    const Case cases[] = {
        {"concealed", {{"org.nspasteboard.ConcealedType", ""}, {platform::Pasteboard::plainText, text}}, {}},
        {"transient", {{"org.nspasteboard.TransientType", ""}, {platform::Pasteboard::plainText, text}}, {}},
        {"generated", {{"org.nspasteboard.AutoGeneratedType", ""}, {platform::Pasteboard::plainText, text}}, {}},
        {"1Password", {{"com.agilebits.onepassword", ""}, {platform::Pasteboard::plainText, text}}, {}},
        {"older transient",
         {{"de.petermaurer.TransientPasteboardType", ""}, {platform::Pasteboard::plainText, text}},
         {}},
        {"password manager hint",
         {{"x-kde-passwordManagerHint", "secret"}, {platform::Pasteboard::plainText, text}},
         {}},
        {"excluded app", {{platform::Pasteboard::plainText, text}}, QStringLiteral("com.bitwarden.desktop")},
    };
    ClipboardHistory history(folder());
    history.start();
    for (const Case &c : cases) {
        copyAndPoll(history, c.content, c.app);
        EXPECT_EQ(history.count(), 0) << c.name;
        // Skipping a private copy must not put the history into its blocked state; it simply goes
        // on recording.
        EXPECT_FALSE(history.blocked()) << c.name;
    }
    // A hint of another value does not hide the copy.
    copyAndPoll(history, {{"x-kde-passwordManagerHint", "public"}, {platform::Pasteboard::plainText, text}});
    // This also shows that the recorder was working all along and that the text is acceptable in
    // itself, so the zero counts above do come from the markings.
    EXPECT_EQ(history.count(), 1);
}

// The limit is exclusive: 999,999 bytes are recorded and 1,000,000 are not. Text made only of
// white space counts as no text, so an image offered beside it is taken instead, and without an
// image nothing is recorded.
TEST_F(ClipboardHistoryTest, TextIsRecordedBelowAMillionBytesAndBlankTextFallsToTheImage)
{
    struct Case
    {
        const char *name;
        QMap<QString, QByteArray> content;
        int entries;
        std::optional<ClipItem::Kind> kind;
    };
    const Case cases[] = {
        {"999,999 bytes", {{platform::Pasteboard::plainText, QByteArray(999'999, 'x')}}, 1, ClipItem::Kind::text},
        {"1,000,000 bytes", {{platform::Pasteboard::plainText, QByteArray(1'000'000, 'x')}}, 0, {}},
        {"spaces only", {{platform::Pasteboard::plainText, " \n \t"}}, 0, {}},
        {"spaces, then an image",
         {{platform::Pasteboard::plainText, "  \n"}, {platform::Pasteboard::png, pngOf(8, 8)}},
         1,
         ClipItem::Kind::image},
    };
    for (const Case &c : cases) {
        ClipboardHistory history(folder());
        // Removes the entry loaded from the previous case, pinned or not. Without it the expected
        // counts of 0 and 1 would be off from the second case on.
        history.clear(false);
        history.start();
        copyAndPoll(history, c.content);
        EXPECT_EQ(history.count(), c.entries) << c.name;
        // The count is checked with EXPECT, which does not stop the test, so first() has to be
        // guarded against an empty list.
        if (c.kind && history.count() > 0) {
            EXPECT_EQ(history.items().first().kind, *c.kind) << c.name;
        }
    }
}

// The limit is in decimal megapixels: 4000 x 4000 is exactly 16,000,000 pixels and is stored,
// while 4001 x 4000 is 16,004,000 and is refused, although it is below 16 x 1024 x 1024.
TEST_F(ClipboardHistoryTest, ImagesUpTo16MegapixelsOf8BitsAreStored)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        bool stored;
    };
    const Case cases[] = {
        {"4000 x 4000", pngOf(4000, 4000), true},
        {"4001 x 4000", pngOf(4001, 4000), false},
        {"16 bits a sample", pngOf(16, 16, QImage::Format_Grayscale16), false},
        {"not an image", QByteArray("not a picture"), false},
    };
    for (const Case &c : cases) {
        ClipboardHistory history(folder());
        history.clear(false);
        history.start();
        copyAndPoll(history, {{platform::Pasteboard::png, c.data}});
        EXPECT_EQ(history.count(), c.stored ? 1 : 0) << c.name;
        // Each refusal gives the same notice, including those for a deep image and for data that
        // is no image, and a stored image leaves no such notice. The English wording can be
        // matched because the fixture sets the language.
        EXPECT_EQ(history.recordingNotice().contains(QLatin1String("16 megapixels")), !c.stored) << c.name;
        if (!c.stored || history.count() == 0)
            continue;
        const ClipItem &item = history.items().first();
        const QImage thumbnail(history.thumbnailPath(item));
        // The longer side is measured, so the check does not depend on the shape of the picture.
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), 512) << c.name;
        // The recorded size covers the picture and its thumbnail together, so the image budget
        // accounts for both files.
        EXPECT_EQ(QFileInfo(history.imagePath(item)).size() + QFileInfo(history.thumbnailPath(item)).size(),
                  item.imageBytes.value_or(0));
        EXPECT_EQ(item.image->size(), 24 + 4);
    }
}

// The clear has to fall between the poll that starts the image work and the arrival of its result.
// That is why copyAndPoll() is not used: it would wait for the image first. The late result must
// neither add an entry nor leave a file behind.
TEST_F(ClipboardHistoryTest, ClearingWhileAnImageIsProcessedDropsItAndItsFiles)
{
    ClipboardHistory history(folder());
    history.start();
    pasteboard.copy({{platform::Pasteboard::png, pngOf(64, 64)}});
    history.tick();
    history.clear(false);
    history.waitForImages();
    history.waitForImages();
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(QDir(history.imagesFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(ClipboardHistoryTest, SavedHistoryIsPrivateAndInTheStoredForm)
{
    QDir().mkpath(folder());
    // Qt's flags have one hexadecimal digit each for owner, user, group and others, so this opens
    // the folder to everyone. Starting from there shows that the history tightens a folder that
    // already exists, not only one it creates.
    QFile::setPermissions(folder(), QFileDevice::Permissions(0x7777));
    {
        ClipboardHistory history(folder());
        history.start();
        copyAndPoll(history, {{platform::Pasteboard::plainText, "hello"}}, QStringLiteral("com.example.editor"));
        const QJsonArray saved = savedArray(history);
        ASSERT_EQ(saved.size(), 1);
        const QJsonObject object = saved.first().toObject();
        // Ids are stored in upper case and without braces, so a reader that compares them as
        // strings has to use the same form.
        EXPECT_EQ(object.value("id").toString(), history.items().first().id.toString(QUuid::WithoutBraces).toUpper());
        EXPECT_EQ(object.value("kind").toString(), "text");
        EXPECT_EQ(object.value("digest").toString(), ClipItem::digestOf("hello"));
        EXPECT_EQ(object.value("app").toString(), "com.example.editor");
        // 2026-01-01 09:00 UTC in seconds since 2001-01-01.
        EXPECT_DOUBLE_EQ(object.value("date").toDouble(), 788950800.0);
        // An absent optional value is left out of the object instead of being written as null.
        EXPECT_FALSE(object.contains("image"));
        EXPECT_FALSE(object.contains("imageBytes"));
    }
    EXPECT_EQ(modeOf(folder()), 0700);
    EXPECT_EQ(modeOf(historyFile()), 0600);

    // The constructor alone loads the saved file; start() is not needed to see the entries.
    ClipboardHistory reloaded(folder());
    ASSERT_EQ(reloaded.count(), 1);
    EXPECT_EQ(reloaded.items().first().text, QStringLiteral("hello"));
    // The date must come back equal to the clock's time after being stored as a number of seconds.
    EXPECT_EQ(reloaded.items().first().date, clock.now());
}

// One entry that does not hold up is enough to put the whole file aside: the history starts empty
// and the old file is kept under another name. Recording, removing and image work afterwards must
// not delete files that the unread history may still refer to.
TEST_F(ClipboardHistoryTest, AHistoryWithAnEntryThatWouldReachOutsideIsSetAsideAndNothingDeleted)
{
    const QString outside = home.makeFile(QStringLiteral("Library/Application Support/Vesk/x.png"), 10);
    // None of the cases names this file, yet it has to survive. When the history could not be
    // read, an image without an entry is no proof that it is unwanted. Making it also creates the
    // folder that history.json is written into below.
    const QString image = home.makeFile(QStringLiteral("Library/Application Support/Vesk/Clipboard/images/a.png"), 10);
    struct Case
    {
        const char *name;
        QByteArray json;
    };
    const Case cases[] = {
        {"image outside the folder",
         R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"image","image":"../x.png","digest":"d",)"
         R"("date":1,"pinned":false}])"},
        {"id that is no UUID", R"([{"id":"../../x","kind":"text","text":"a","digest":"d","date":1,"pinned":false}])"},
        {"unknown kind",
         R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"rtf","digest":"d","date":1,"pinned":false}])"},
        {"missing date",
         R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","kind":"text","digest":"d","pinned":false}])"},
    };
    for (const Case &c : cases) {
        QFile file(historyFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.json);
        file.close();
        {
            ClipboardHistory history(folder());
            EXPECT_EQ(history.count(), 0) << c.name;
            copyAndPoll(history, {{platform::Pasteboard::plainText, "after"}});
            // value(0) returns a default item if the list is empty, where first() would be
            // undefined behaviour; nothing before this line checks that the copy was recorded.
            history.remove(history.items().value(0));
            history.waitForImages();
        }
        EXPECT_TRUE(QFileInfo::exists(outside)) << c.name;
        EXPECT_TRUE(QFileInfo::exists(image)) << c.name;
        const QStringList aside = QDir(folder()).entryList({QStringLiteral("history.json.unreadable-*")});
        EXPECT_FALSE(aside.isEmpty()) << c.name;
        // Cleared away so that a file set aside in this case cannot satisfy the check of the next
        // one.
        for (const QString &name : aside)
            QFile::remove(folder() + QLatin1Char('/') + name);
    }
}

TEST_F(ClipboardHistoryTest, ClearThenQuitLeavesNoClearedEntryOnDisk)
{
    ClipboardHistory history(folder());
    history.start();
    copyAndPoll(history, {{platform::Pasteboard::plainText, "keep"}});
    history.togglePin(history.items().first());
    clock.advance(1000);
    copyAndPoll(history, {{platform::Pasteboard::plainText, "secret draft"}});
    // Both entries are forced onto the disk first. Only then does the later check show that
    // clearing rewrote the file, and not that the draft had never been saved.
    ASSERT_EQ(savedArray(history).size(), 2);

    // True keeps the pinned entries, so the pinned one must remain and the draft must go.
    history.clear(true);
    // The quit comes before the debounce is over: the service's stop flushes.
    history.stop();
    history.flush();
    const QJsonArray saved = savedArray(history);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().toObject().value("text").toString(), "keep");
}

// start() may be called again after a setting has changed and takes up the new state. The power
// level and the screen lock are followed without another call.
TEST_F(ClipboardHistoryTest, RecordingFollowsSwitchModeAndScreenLock)
{
    ClipboardHistory history(folder());
    ToolsSettings::clipboardEnabled.set(false);
    history.start();
    EXPECT_FALSE(history.isRecording());

    ToolsSettings::clipboardEnabled.set(true);
    ToolsSettings::clipboardRecordingMode.set(ClipboardRecordingMode::paused);
    history.start();
    EXPECT_FALSE(history.isRecording());

    ToolsSettings::clipboardRecordingMode.set(ClipboardRecordingMode::instant);
    history.start();
    EXPECT_TRUE(history.isRecording());
    EXPECT_EQ(history.timerInterval(), history.pollInterval());

    // On battery the instant mode looks every 1.5 s; back on power, every 1 s.
    PowerManager::shared().setOnBattery(true);
    ASSERT_EQ(PowerManager::shared().level(), PowerLevel::economical);
    EXPECT_EQ(history.timerInterval(), 1.5);
    // Besides checking the way back, this returns the process-wide power manager to mains power
    // for the tests that follow.
    PowerManager::shared().setOnBattery(false);
    EXPECT_EQ(history.timerInterval(), history.pollInterval());

    lock.set(true);
    EXPECT_FALSE(history.isRecording());
    // A copy made behind the lock is passed over for good, not just delayed: after unlocking, an
    // explicit tick() still finds nothing new.
    pasteboard.copyText("copied while locked");
    lock.set(false);
    EXPECT_TRUE(history.isRecording());
    history.tick();
    EXPECT_EQ(history.count(), 0);
}

// start() is not called here. Opening the panel turns the setting on and begins recording by
// itself, and the second toggle closes the panel.
TEST_F(ClipboardHistoryTest, TogglingThePanelSwitchesTheHistoryOnAndOpensIt)
{
    ToolsSettings::clipboardEnabled.set(false);
    ClipboardHistory history(folder());
    history.togglePanel();
    EXPECT_TRUE(ToolsSettings::clipboardEnabled.get());
    EXPECT_TRUE(history.isRecording());
    EXPECT_TRUE(history.panel().isVisible());
    history.togglePanel();
    EXPECT_FALSE(history.panel().isVisible());
}

// In each case the entry goes onto the clipboard and to the top of the list, the panel closes and
// the earlier window gets the focus back. The paste keystroke needs three things: the request, the
// setting and a means of typing. If only the last is missing, a toast tells the user.
TEST_F(ClipboardHistoryTest, PastingWritesTheEntryBackAndTypesOnlyWhenAsked)
{
    struct Case
    {
        const char *name;
        bool autoPasteRequested;
        bool autoPasteSetting;
        bool canType;
        int pastes;
        int toasts;
    };
    const Case cases[] = {
        {"paste", true, true, true, 1, 0},
        {"copy only", false, true, true, 0, 0},
        {"auto-paste off", true, false, true, 0, 0},
        {"no way to type", true, true, false, 0, 1},
    };
    for (const Case &c : cases) {
        ClipboardHistory history(folder());
        history.clear(false);
        history.start();
        FeedbackSpy toasts(&history, Feedback::Kind::toast);
        copyAndPoll(history, {{platform::Pasteboard::plainText, "older"}});
        clock.advance(1000);
        copyAndPoll(history, {{platform::Pasteboard::plainText, "newer"}});
        // The fake target outlives the loop's histories, so its count would otherwise carry over
        // from the case before.
        target.pastes = 0;
        target.typing = c.canType;
        // Must be set before the panel opens, because the window active at that moment is the one
        // to return to.
        target.active = 77;
        ToolsSettings::clipboardAutoPaste.set(c.autoPasteSetting);
        history.togglePanel();
        // Emptied after opening, so that only the activation caused by paste() is compared with
        // window 77.
        target.activated.clear();

        clock.advance(1000);
        history.paste(history.items().last(), c.autoPasteRequested);
        EXPECT_EQ(pasteboard.data(platform::Pasteboard::plainText), "older") << c.name;
        EXPECT_EQ(history.items().first().text, QStringLiteral("older")) << c.name;
        EXPECT_FALSE(history.panel().isVisible()) << c.name;
        EXPECT_EQ(target.activated, QList<std::uint32_t>{77}) << c.name;
        // The keystroke comes later than paste() returns, so it is still pending here and may be
        // counted only after the wait below. Where nothing will be typed, nothing is pending.
        EXPECT_EQ(history.panel().pastePending(), c.pastes > 0) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !history.panel().pastePending(); })) << c.name;
        EXPECT_EQ(target.pastes, c.pastes) << c.name;
        EXPECT_EQ(toasts.size(), c.toasts) << c.name;
        // The write is not taken for a new copy.
        history.tick();
        EXPECT_EQ(history.count(), 2) << c.name;
    }
}

// No app is passed to the poll, so the name comes from the target. It serves twice: to leave out
// the password manager's copy and to label the editor's.
TEST_F(ClipboardHistoryTest, ACopyIsAttributedToTheActiveWindowsProgram)
{
    ClipboardHistory history(folder());
    history.start();
    target.application = QStringLiteral("org.keepassxc.KeePassXC");
    copyAndPoll(history, {{platform::Pasteboard::plainText, "from the password manager"}});
    EXPECT_EQ(history.count(), 0);
    target.application = QStringLiteral("org.gnome.TextEditor");
    copyAndPoll(history, {{platform::Pasteboard::plainText, "from the editor"}});
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.items().first().app, QStringLiteral("org.gnome.TextEditor"));
}

// Nobody calls tick() here: the change of the front program does the polling. The copy belongs to
// the program remembered from the previous switch, since at the time of the poll the target
// already names the new one.
TEST_F(ClipboardHistoryTest, ACopyMadeJustBeforeASwitchBelongsToTheProgramLeft)
{
    // Puts itself in place as the front application watch for as long as it lives. Being declared
    // before the history, it is destroyed after it.
    struct InstalledFront : FakeFrontmostApplication
    {
        InstalledFront() { setForTesting(this); }
        ~InstalledFront() override { setForTesting(nullptr); }
    } front;
    ClipboardHistory history(folder());
    target.application = QStringLiteral("org.gnome.TextEditor");
    front.bringToFront(QStringLiteral("gnome-text-editor"));
    history.start();
    // Set before bringToFront(), because the switch is when the history learns the name to
    // remember for the next copy. The recorded name is this one, not the one given to
    // bringToFront().
    target.application = QStringLiteral("org.keepassxc.KeePassXC");
    front.bringToFront(QStringLiteral("keepassxc"));
    pasteboard.copyText("copied in the password manager");
    // The switch polls before the timer does, naming the program left.
    target.application = QStringLiteral("org.gnome.TextEditor");
    front.bringToFront(QStringLiteral("gnome-text-editor"));
    EXPECT_EQ(history.count(), 0);
    pasteboard.copyText("copied in the editor");
    front.bringToFront(QStringLiteral("firefox"));
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.items().first().app, QStringLiteral("org.gnome.TextEditor"));
}

// The launch variable wins over the control group: the first case gives org.gnome.gedit although
// its scope says other. Otherwise the id is cut out of the unit name, so
// app-gnome-org.keepassxc.KeePassXC-4711.scope loses its launcher, number and suffix, and \x2d
// becomes a dash. A unit that belongs to no application gives an empty id.
TEST(ClipboardAttributionTest, DesktopIdOfAProcessComesFromItsLaunchOrItsUnit)
{
    struct Case
    {
        const char *name;
        QByteArray environ; // entries end in "|" here, in NUL in the file
        QByteArray cgroup;
        QString id;
    };
    const Case cases[] = {
        {"launched by GIO", "HOME=/x|GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/org.gnome.gedit.desktop|",
         "0::/user.slice/app.slice/app-gnome-other-12.scope\n", "org.gnome.gedit"},
        {"a scope with a launcher", "",
         "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-org.keepassxc.KeePassXC-4711.scope\n",
         "org.keepassxc.KeePassXC"},
        {"a service with an escaped dash", "", "0::/user.slice/app.slice/app-com.example.my\\x2dtool@ab12.service\n",
         "com.example.my-tool"},
        {"a terminal's shell", "", "0::/user.slice/user-1000.slice/session-2.scope\n", ""},
        {"nothing readable", "", "", ""},
    };
    // The root directory is a parameter of the lookup, so a temporary one laid out like /proc will
    // do.
    QTemporaryDir proc;
    std::uint32_t pid = 100;
    for (const Case &c : cases) {
        const QString dir = proc.filePath(QString::number(++pid));
        QDir().mkpath(dir);
        QFile environ(dir + QStringLiteral("/environ"));
        ASSERT_TRUE(environ.open(QIODevice::WriteOnly));
        // The cases use a bar because a NUL inside a string literal would end the byte array made
        // from it. The replacement works on a copy, since the case is const.
        environ.write(QByteArray(c.environ).replace('|', '\0'));
        environ.close();
        QFile cgroup(dir + QStringLiteral("/cgroup"));
        ASSERT_TRUE(cgroup.open(QIODevice::WriteOnly));
        cgroup.write(c.cgroup);
        cgroup.close();
        EXPECT_EQ(platform::PasteTarget::desktopIdOfProcess(proc.path(), pid), c.id) << c.name;
    }
}

// Across, the spare width is halved: (1440 - 640) / 2 = 400. Down, the offsets fit 0.22 of the
// available height: 198 of 900, and 25 + 170.5 rounded to 196 on the second screen. The second
// case also shows that the origin of the available area is added on both axes.
TEST(FloatingPanelTest, PanelSitsCentredAcrossAndAFifthDown)
{
    struct Case
    {
        QRect available;
        QRect frame;
    };
    const Case cases[] = {
        {QRect(0, 0, 1440, 900), QRect(400, 198, 640, 440)},
        {QRect(1920, 25, 1280, 775), QRect(2240, 196, 640, 440)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FloatingPanelController::frameFor(c.available, QSize(640, 440)), c.frame);
}
