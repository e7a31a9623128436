/*
 * Checks the signing of app bundles with keys made on the spot. signBundle() signs a bundle,
 * designatedRequirement() reads from it a text that identifies the signer, and
 * satisfiesRequirement() tests another bundle against that text. The test takes the requirement
 * from a first bundle and then holds new ones against it, each signed and, in most cases, changed
 * afterwards.
 */
#include "platform/apps/CodeSignature.h"

#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {

// A fresh Ed25519 private key in PEM form.
QByteArray newKey()
{
    // Each OpenSSL object is held with its own free function, so both are released on return.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                            EVP_PKEY_free);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO, which is freed on return, so the bytes are copied out here.
    return QByteArray(data, size);
}

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QString makeBundle(const QString &path)
{
    write(path + QStringLiteral("/Contents/Info.plist"), "<plist/>");
    write(path + QStringLiteral("/Contents/MacOS/vesk"), "#!/bin/sh\n");
    // The mode is part of what the signature covers, so it is set to a fixed value before signing
    // and one case below takes the execute bit away.
    QFile::setPermissions(path + QStringLiteral("/Contents/MacOS/vesk"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The target is relative and resolves inside the bundle's own folder, wherever the bundle is
    // placed.
    QFile::link(QStringLiteral("vesk"), path + QStringLiteral("/Contents/MacOS/pemmo"));
    return path;
}

} // namespace

TEST(BundleSignature, RequirementIsTheSignersKeyAndTheListIsStrict)
{
    TempHome home;
    const QByteArray ours = newKey();
    const QString running = makeBundle(home.filePath(QStringLiteral("Running/Pemmo.app")));
    ASSERT_TRUE(platform::signBundle(running, ours));
    const std::optional<QString> requirement = platform::designatedRequirement(running);
    ASSERT_TRUE(requirement);
    EXPECT_EQ(requirement->size(), 64);
    // A bundle that was never signed has no signer to name, so it yields no requirement.
    EXPECT_FALSE(platform::designatedRequirement(makeBundle(home.filePath(QStringLiteral("Unsigned.app")))));

    struct Case
    {
        const char *name;
        bool signedByUs;
        std::function<void(const QString &)> changeAfterSigning;
        bool satisfies;
    };
    // The first two rows differ only in the key. The others are signed with the right key and fail
    // only because of the change made afterwards.
    const Case cases[] = {
        {"same signer", true, nullptr, true},
        {"other signer", false, nullptr, false},
        {"extra file", true, [](const QString &app) { write(app + QStringLiteral("/Contents/extra"), "x"); }, false},
        {"changed file", true, [](const QString &app) { write(app + QStringLiteral("/Contents/Info.plist"), "<x/>"); },
         false},
        {"missing file", true, [](const QString &app) { QFile::remove(app + QStringLiteral("/Contents/Info.plist")); },
         false},
        {"changed mode", true,
         [](const QString &app) {
             QFile::setPermissions(app + QStringLiteral("/Contents/MacOS/vesk"), QFile::ReadOwner | QFile::WriteOwner);
         },
         false},
        {"changed link", true,
         [](const QString &app) {
             QFile::remove(app + QStringLiteral("/Contents/MacOS/pemmo"));
             QFile::link(QStringLiteral("/bin/sh"), app + QStringLiteral("/Contents/MacOS/pemmo"));
         },
         false},
        {"unsigned", true,
         [](const QString &app) { QDir(app + QStringLiteral("/Contents/_CodeSignature")).removeRecursively(); }, false},
    };
    int n = 0;
    for (const Case &c : cases) {
        // The counter gives each case its own folder, so no case sees a change made by another.
        const QString app = makeBundle(home.filePath(QStringLiteral("New/%1/Pemmo.app").arg(++n)));
        // A new key on each call is what makes the other signer a different one.
        ASSERT_TRUE(platform::signBundle(app, c.signedByUs ? ours : newKey())) << c.name;
        // A null entry becomes an empty std::function, and calling that would throw.
        if (c.changeAfterSigning)
            c.changeAfterSigning(app);
        EXPECT_EQ(platform::satisfiesRequirement(app, *requirement), c.satisfies) << c.name;
    }
    // Text that is no PEM key is reported as a failure to sign.
    EXPECT_FALSE(platform::signBundle(running, "not a key"));
}
