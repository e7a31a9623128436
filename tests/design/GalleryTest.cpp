/*
 * Loads three QML sheets in English and Chinese, once per theme, and saves a picture of each
 * window. The test writes theme and language to the shared defaults before renderSheet builds a
 * new harness, so a sheet loads with both already set. renderSheet returns the picture and fills
 * the caller's list with warnings; if no window loads, the picture is null.
 */
#include "foundation/Defaults.h"
#include "support/ViewHarness.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Renders every component of the kit on one sheet per theme and language, and
// fails on any QML warning. The sheets land in screens/gallery/ for people to look at.
class GalleryTest : public ::testing::TestWithParam<const char *>
{
protected:
    // Both settings live in the shared defaults, so they would otherwise outlast this test and
    // reach the next one.
    void TearDown() override
    {
        Defaults::shared().remove(QStringLiteral("theme"));
        Defaults::shared().remove(QStringLiteral("language"));
    }
};

QImage renderSheet(const QString &sheet, QStringList &warnings)
{
    ViewHarness harness;
    QQuickWindow *window = harness.loadWindow(QUrl::fromLocalFile(QStringLiteral(VESK_DESIGN_GALLERY_DIR "/") + sheet));
    if (!window) {
        warnings = harness.warnings() << harness.errors();
        return {};
    }
    // Let thumbnails and layouts settle; entrances are not armed, so nothing animates in.
    for (int i = 0; i < 20; ++i)
        QTest::qWait(20);
    QImage image = window->grabWindow();
    // Read after the grab, so that warnings raised while settling or drawing count too.
    warnings = harness.warnings();
    return image;
}

TEST_P(GalleryTest, RendersEverySheetWithoutWarnings)
{
    const QString theme = QString::fromLatin1(GetParam());
    Defaults::shared().setValue(QStringLiteral("theme"), theme);
    const QString dir = QStringLiteral(VESK_SCREENS_DIR "/gallery");
    QDir().mkpath(dir);
    for (const char *language : {"en", "zh"}) {
        Defaults::shared().setValue(QStringLiteral("language"), QString::fromLatin1(language));
        for (const QString &sheet : {QStringLiteral("GalleryKit.qml"), QStringLiteral("GalleryViews.qml"),
                                     QStringLiteral("GalleryDialogs.qml")}) {
            QStringList warnings;
            const QImage image = renderSheet(sheet, warnings);
            // A null picture ends this theme's run here, while a mere warning below lets the
            // remaining sheets render.
            ASSERT_FALSE(image.isNull()) << sheet.toStdString() << ": " << warnings.join('\n').toStdString();
            EXPECT_TRUE(warnings.isEmpty()) << sheet.toStdString() << ":\n" << warnings.join('\n').toStdString();
            // mid(7) drops "Gallery": GalleryKit.qml in theme night and English becomes
            // night-kit-en.png.
            const QString name = QStringLiteral("%1/%2-%3-%4.png")
                                     .arg(dir, theme, QString(sheet).remove(QStringLiteral(".qml")).mid(7).toLower(),
                                          QString::fromLatin1(language));
            EXPECT_TRUE(image.save(name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Themes, GalleryTest, ::testing::Values("auto", "pemmo", "cocoa", "mist", "matcha", "night"));

} // namespace
