/*
 * Tests the way an update package goes from a ZIP archive to an application that is ready to
 * install. The helpers build the input in memory or in a temporary home: property lists, signed
 * bundles, archives of them and a manifest whose digest and size come from the same archive bytes.
 * The first two tests call the unpacking and the content check directly. The last one serves
 * manifest and archive from a loopback server and lets an Updater run from its check to the ready
 * or failed phase. Expected errors are compared as English text, so the fixture sets the language
 * before each test.
 */
#include "product/UpdatePackage.h"
#include "product/Updater.h"

#include "foundation/Defaults.h"
#include "platform/apps/CodeSignature.h"
#include "product/UpdaterSettings.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTest>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

namespace {

// An aggregate, so a case can write {path, content} and leave the mode at 0.
struct Entry
{
    QByteArray path;
    QByteArray content; // a folder when the path ends in "/"
    int mode = 0;       // 0: 0755 for a folder, 0644 for a file
};

// Both values go into the XML unescaped, so they must not contain characters such as "<" or "&".
QByteArray infoPlist(const char *identifier, const char *build)
{
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)")
           + "<key>CFBundleIdentifier</key><string>" + identifier + "</string>" + "<key>CFBundleVersion</key><string>"
           + build + "</string></dict></plist>";
}

// A ZIP archive of `entries`, written with libarchive.
QByteArray makeZip(const QList<Entry> &entries)
{
    std::unique_ptr<struct archive, decltype(&archive_write_free)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    // libarchive writes into this buffer and doesn't grow it, so a whole archive has to fit in 1
    // MiB (1 << 20 = 1048576 bytes).
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used);
    for (const Entry &e : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.constData());
        const bool folder = e.path.endsWith('/');
        archive_entry_set_filetype(entry, folder ? AE_IFDIR : AE_IFREG);
        // 0 means "use the default", so an entry can't ask for mode 0 itself. Modes from zipTree
        // pass through, which keeps a program's executable bits.
        archive_entry_set_perm(entry, e.mode ? e.mode : (folder ? 0755 : 0644));
        // The size belongs to the entry's header and must be set before the header is written.
        archive_entry_set_size(entry, folder ? 0 : e.content.size());
        archive_write_header(writer.get(), entry);
        if (!folder)
            archive_write_data(writer.get(), e.content.constData(), size_t(e.content.size()));
        archive_entry_free(entry);
    }
    // Closing flushes the last block and writes the ZIP's central directory, and "used" grows with
    // it. The bytes may be copied out only after this.
    archive_write_close(writer.get());
    return QByteArray(buffer.data(), qsizetype(used));
}

// Creates the parent folders, replaces a file that is already there and returns the path, so a
// call can stand where the path is needed.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The folder's content as a ZIP archive, with each item's own mode.
QByteArray zipTree(const QString &folder)
{
    QList<Entry> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext())
        paths << QDir(folder).relativeFilePath(it.next());
    // The iterator promises no order. Sorting puts a folder before its content, since "Pemmo.app"
    // is a prefix of "Pemmo.app/Contents", and makes the entry order repeatable.
    paths.sort();
    for (const QString &relative : paths) {
        const QString full = QDir(folder).filePath(relative);
        struct stat info
        {};
        ::lstat(QFile::encodeName(full).constData(), &info);
        QFile file(full);
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!isFolder)
            file.open(QIODevice::ReadOnly);
        // The mask drops the file type and keeps the permission bits: 0100755 becomes 0755. The
        // added "/" is what tells makeZip that the entry is a folder.
        entries.append({relative.toUtf8() + (isFolder ? "/" : ""), isFolder ? QByteArray() : file.readAll(),
                        int(info.st_mode & 07777)});
    }
    return makeZip(entries);
}

// A fresh Ed25519 private key in PEM form.
QByteArray newKey()
{
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // Without a cipher and a passphrase the PEM text is written unencrypted.
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    // The memory still belongs to the BIO. The QByteArray made from it is a copy, taken before the
    // BIO is freed on return.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, size);
}

// Describes build 240, one below the 241 that manifestFor offers by default.
const QVariantMap runningInfo{{QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.zemu.dravelin")},
                              {QStringLiteral("CFBundleVersion"), QStringLiteral("240")},
                              {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.4.0")}};

// Digest and size are taken from the given archive, so they match it as long as the same bytes are
// served. The path is the one the last test serves the archive under.
UpdateManifest manifestFor(const QByteArray &archive, const QString &build = QStringLiteral("241"))
{
    return {QStringLiteral("2.4.1"),
            build,
            QStringLiteral("/u.zip"),
            QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Sha256).toHex()),
            archive.size(),
            std::nullopt,
            std::nullopt};
}

class UpdatePackageTest : public ::testing::Test
{
protected:
    void SetUp() override { Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en")); }
    // googletest makes a new fixture object for each test, so no test sees files another one left
    // in its home.
    TempHome home;
};

} // namespace

TEST_F(UpdatePackageTest, ArchiveMustHoldExactlyOneApplicationAtItsTop)
{
    const QByteArray plist = infoPlist("com.zemu.dravelin", "241");
    struct Case
    {
        const char *name;
        QByteArray archive;
        const char *text; // empty: unpacked
    };
    // The two error texts separate two stages: an archive that unpacks but has the wrong layout
    // isn't valid, while one with an entry pointing outside, or one that is no ZIP at all, fails
    // in the unpacking.
    const Case cases[] = {
        {"one app", makeZip({{"Pemmo.app/", {}}, {"Pemmo.app/Contents/Info.plist", plist}}), ""},
        {"app in a folder", makeZip({{"Release/Pemmo.app/Contents/Info.plist", plist}}),
         "The update package is not valid"},
        {"two apps", makeZip({{"Pemmo.app/Contents/Info.plist", plist}, {"Other.app/Contents/Info.plist", plist}}),
         "The update package is not valid"},
        {"entry climbing out", makeZip({{"Pemmo.app/Contents/Info.plist", plist}, {"../../escaped", "x"}}),
         "Couldn't unpack the update"},
        {"absolute entry", makeZip({{"/tmp/escaped-update-entry", "x"}}), "Couldn't unpack the update"},
        {"no archive", "not a zip", "Couldn't unpack the update"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A stage of its own for each case keeps one case's unpacked files out of the next one's
        // result.
        const QString stage = home.makeDir(QStringLiteral("Stages/%1").arg(++n));
        const QString archive = writeFile(stage + QStringLiteral("/update.zip"), c.archive);
        const std::variant<QString, UpdateError> result = UpdatePackage::unpack(archive, stage);
        if (*c.text == 0) {
            // ASSERT, because std::get below would throw on the other alternative.
            ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.name;
            EXPECT_EQ(std::get<QString>(result), stage + QStringLiteral("/unpacked/Pemmo.app"));
        } else {
            ASSERT_TRUE(std::holds_alternative<UpdateError>(result)) << c.name;
            EXPECT_EQ(std::get<UpdateError>(result).text, QString::fromUtf8(c.text)) << c.name;
        }
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath(QStringLiteral("escaped"))));
    // The absolute entry names a place outside the temporary home, so the check looks at that very
    // path.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped-update-entry")));
}

TEST_F(UpdatePackageTest, ApplicationMustBeOursAndOfTheManifestsBuild)
{
    struct Case
    {
        const char *name;
        QByteArray plist;
        bool valid;
    };
    // Each refused case departs from the first in one point: the build, the identifier or the
    // whole property list.
    const Case cases[] = {
        {"ours", infoPlist("com.zemu.dravelin", "241"), true},
        {"build 241 for 240", infoPlist("com.zemu.dravelin", "240"), false},
        {"other identifier", infoPlist("com.example.other", "241"), false},
        {"no information dictionary", {}, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString app = home.makeDir(QStringLiteral("Apps/%1/Pemmo.app").arg(++n));
        // For the case without a plist the bundle folder exists but stays empty.
        if (!c.plist.isEmpty())
            writeFile(app + QStringLiteral("/Contents/Info.plist"), c.plist);
        // The one-byte archive just fills in the manifest's digest and size; the cases differ in
        // the bundle.
        const std::optional<UpdateError> error =
            UpdatePackage::checkContents(app, manifestFor("x", QStringLiteral("241")), runningInfo);
        EXPECT_EQ(!error.has_value(), c.valid) << c.name;
    }
}

// From the check to a prepared update over loopback HTTPS: download,
// verification, unpacking, the signer check and the receipt.
TEST_F(UpdatePackageTest, BackgroundPreparationNeedsTheRunningBuildsSigner)
{
    TestCertificates certificates;
    ASSERT_TRUE(certificates.isValid());
    certificates.trust();
    LoopbackHttpServer server(certificates.server());
    const QByteArray ours = newKey();
    const QString running = home.makeDir(QStringLiteral("Running/Pemmo.app"));
    writeFile(running + QStringLiteral("/Contents/Info.plist"), infoPlist("com.zemu.dravelin", "240"));
    // Signed after its Info.plist is written, because a code signature covers that file.
    ASSERT_TRUE(platform::signBundle(running, ours));
    struct Case
    {
        const char *name;
        QString runningBundle;
        bool signedByUs;
        const char *text; // empty: ready
    };
    // The last case gives the updater no running bundle, so there is no signer to compare with,
    // and even an update signed with our key is refused.
    const Case cases[] = {
        {"same signer", running, true, ""},
        {"other signer", running, false, "The update isn't signed by the same developer"},
        {"unsigned running build", QString(), true, "Couldn't read this app's signature"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString tree = home.makeDir(QStringLiteral("Release/%1").arg(++n));
        writeFile(tree + QStringLiteral("/Pemmo.app/Contents/Info.plist"), infoPlist("com.zemu.dravelin", "241"));
        // The other signer is a new key with a proper signature, so the case tests who signed and
        // not whether a signature exists.
        ASSERT_TRUE(platform::signBundle(tree + QStringLiteral("/Pemmo.app"), c.signedByUs ? ours : newKey()));
        // Zipped after signing, so the manifest's digest covers the signed files.
        const QByteArray archive = zipTree(tree);
        const UpdateManifest manifest = manifestFor(archive);
        server.setBody("/latest.json", QJsonDocument(manifest.toJson()).toJson());
        server.setBody("/u.zip", archive);
        Updater::Options options;
        options.downloadRoot = home.filePath(QStringLiteral("Updates"));
        options.bundleInfo = runningInfo;
        // The server's address is known only at run time, so it is added to this case's copy of
        // runningInfo.
        options.bundleInfo.insert(QStringLiteral("VeskUpdateURL"), server.address() + QStringLiteral("/latest.json"));
        options.runningBundle = c.runningBundle;
        Updater updater(std::move(options));
        updater.check(false);
        // Waiting for failed as well lets a failure show up at once through its text instead of
        // after the two minutes.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return updater.phase() == Updater::Phase::ready || updater.phase() == Updater::Phase::failed; },
            120000));
        if (*c.text != 0) {
            EXPECT_EQ(updater.failureText(), QString::fromUtf8(c.text));
            // A refused update must leave no stage folder behind.
            EXPECT_TRUE(QDir(updater.downloadRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
            continue;
        }
        EXPECT_EQ(updater.phase(), Updater::Phase::ready) << updater.failureText().toStdString();
        EXPECT_TRUE(updater.preparedApp().endsWith(QStringLiteral("/unpacked/Pemmo.app")));
        EXPECT_TRUE(QFile::exists(updater.receiptPath()));
        // The downloaded archive is gone once its content is unpacked; the application and the
        // receipt remain.
        EXPECT_FALSE(QFile::exists(updater.preparedStage() + QStringLiteral("/update.zip")));
        // The cases share one download root, and the next case expects to find no folder in it.
        updater.discardPrepared();
    }
}
