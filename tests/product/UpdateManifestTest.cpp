/*
 * Checks the update manifest as plain values, with tables of cases for each decision made on it:
 * whether JSON decodes, whether size and digest are plausible, whether a build is newer and
 * whether a system is recent enough. The helpers supply a valid manifest, so a case spoils one
 * thing at a time. Decoding looks at types and required keys, while the limits on size and digest
 * belong to a separate question.
 */
#include "product/UpdateManifest.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// 64 hex characters, the length of a SHA-256 digest in text.
const QString digest = QString(64, u'a');

// `sizeField` goes in as raw JSON, so a case can make it a number, a fraction or a quoted string.
// `extra` must bring its own leading comma.
QByteArray manifestJson(const QByteArray &sizeField, const QByteArray &extra = {})
{
    return R"({"version":"2.4.0","build":"240","url":"/downloads/2.4.0.zip","sha256":")" + digest.toLatin1()
           + R"(","size":)" + sizeField + extra + "}";
}

UpdateManifest manifest(const QString &build, qint64 size = 1, const QString &sha = digest)
{
    return {QStringLiteral("2.4.0"), build, QStringLiteral("/a.zip"), sha, size, std::nullopt, std::nullopt};
}

} // namespace

TEST(UpdateManifest, DecodesStrictlyAndIgnoresUnknownKeys)
{
    struct Case
    {
        const char *name;
        QByteArray json;
        bool decodes;
    };
    // Types are not converted: a quoted size or a numeric build is refused even though its value
    // could be read. Optional notes may be null, but not a number, and an unknown key does no
    // harm.
    const Case cases[] = {
        {"plain", manifestJson("18000000"), true},
        {"extra key", manifestJson("18000000", R"(,"channel":"beta")"), true},
        {"null notes", manifestJson("1", R"(,"notes":null)"), true},
        {"size as string", manifestJson(R"("18000000")"), false},
        {"size as fraction", manifestJson("1.5"), false},
        {"build as number", R"({"version":"1","build":240,"url":"u","sha256":"x","size":1})", false},
        {"missing url", R"({"version":"1","build":"240","sha256":"x","size":1})", false},
        {"notes as number", manifestJson("1", R"(,"notes":3)"), false},
        {"array", "[1,2]", false},
        {"no JSON", "<html>", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateManifest::decode(c.json).has_value(), c.decodes) << c.name;
}

TEST(UpdateManifest, RoundTripsThroughItsEncoding)
{
    UpdateManifest full = manifest(QStringLiteral("240"), 18000000);
    full.notes = QStringLiteral("Faster scans");
    full.minimumSystemVersion = QStringLiteral("14.4");
    // One manifest without the optional fields and one with both, so either form must survive the
    // way to JSON and back.
    for (const UpdateManifest &m : {manifest(QStringLiteral("240"), 5), full}) {
        const QJsonObject json = m.toJson();
        // Notes that are not set are left out of the JSON, not written as null.
        EXPECT_EQ(json.contains(QStringLiteral("notes")), m.notes.has_value());
        EXPECT_EQ(UpdateManifest::decode(QJsonDocument(json).toJson()), m);
    }
}

TEST(UpdateManifest, PlausibilityBoundsSizeAndDigest)
{
    struct Case
    {
        qint64 size;
        QString sha;
        bool plausible;
    };
    // The size runs from 1 to 536,870,912 bytes (512 × 1024 × 1024), both ends included. The
    // digest needs exactly 64 hex digits in either case, and they must be ASCII: a full-width
    // digit counts as a digit in Unicode but is refused here.
    const Case cases[] = {
        {0, digest, false},
        {-1, digest, false},
        {536870912, digest, true},
        {536870913, digest, false},
        {1, QString(63, u'a'), false},
        {1, QString(65, u'a'), false},
        {1, QString(64, u'F'), true},
        {1, QString(63, u'0') + QChar(0xFF11), false}, // full-width digit one
        {1, QString(63, u'0') + u'g', false},
        {1, QString(63, u'0') + u' ', false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(manifest(QStringLiteral("1"), c.size, c.sha).isPlausible(), c.plausible)
            << c.size << " " << c.sha.toStdString();
}

TEST(UpdateManifest, BuildsCompareAsIntegers)
{
    struct Case
    {
        const char *offered;
        const char *running;
        bool newer;
    };
    // Both sides must parse as whole numbers, or the answer is false; an unreadable running build
    // such as "dev-7" is thus not offered an update. Leading zeros and a plus sign do not change
    // the value: "0100" equals 100 and beats 99.
    const Case cases[] = {
        {"240", "239", true},    {"240", "240", false},
        {"239", "240", false},   {"+241", "240", true},
        {"241", "dev-7", false}, {"1.2", "1", false},
        {"0100", "100", false},  {"0100", "99", true},
        {"1000", "999", true},                                        // not a text comparison
        {"5", "-3", true},       {"9223372036854775808", "1", false}, // overflows 64 bits
        {"+", "1", false},       {"", "0", false},
        {" 5", "1", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(manifest(QString::fromLatin1(c.offered)).isNewer(QString::fromLatin1(c.running)), c.newer)
            << c.offered << " vs " << c.running;
}

TEST(UpdateManifest, ParsesTheFullSignedRange)
{
    // The lowest value has no positive counterpart in 64 bits, so a parser that read the digits
    // first and then negated them would lose it. One step below gives no value instead of wrapping
    // round, and a second sign is refused.
    EXPECT_EQ(UpdateVersions::parseBuild(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(UpdateVersions::parseBuild(QStringLiteral("9223372036854775807")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(UpdateVersions::parseBuild(QStringLiteral("-9223372036854775809")), std::nullopt);
    EXPECT_EQ(UpdateVersions::parseBuild(QStringLiteral("+-1")), std::nullopt);
}

TEST(UpdateManifest, MinimumSystemVersionNeedsMajorAndMinor)
{
    struct Case
    {
        std::optional<QString> minimum;
        const char *system;
        bool supported;
    };
    // Without a stated minimum the floor is 14.0. A missing minor number counts as 0, so "15"
    // means 15.0. A stated minimum replaces the floor instead of adding to it: "x.5" leaves 5,
    // which admits 5.0.0 and refuses 4.9.0.
    const Case cases[] = {
        {std::nullopt, "14.0.0", true},
        {std::nullopt, "13.9.0", false},
        {QStringLiteral("15"), "14.9.0", false},
        {QStringLiteral("15"), "15.0.0", true},
        {QStringLiteral("14.4.1"), "14.4.0", true}, // the patch level is ignored
        {QStringLiteral("14.4.1"), "14.3.9", false},
        {QStringLiteral("x.5"), "5.0.0", true}, // the letter piece is dropped
        {QStringLiteral("x.5"), "4.9.0", false},
        {QStringLiteral(""), "13.0.0", false},
    };
    for (const Case &c : cases) {
        // A fresh manifest for each case, so no minimum carries over from the one before.
        UpdateManifest m = manifest(QStringLiteral("1"));
        m.minimumSystemVersion = c.minimum;
        EXPECT_EQ(m.supportsSystem(QString::fromLatin1(c.system)), c.supported)
            << c.minimum.value_or(QStringLiteral("(none)")).toStdString() << " on " << c.system;
    }
    // This host answers the lowest system the product supports.
    EXPECT_TRUE(manifest(QStringLiteral("1")).supportsThisSystem());
}
