// The capture page and a pinned window offscreen: the library, strokes on
// the canvas, the recognised text, the Trash question and a pin, each
// pictured; no QML warning.
#include "CaptureFixture.h"
#include "capture/CaptureCanvas.h"
#include "capture/CapturePins.h"
#include "foundation/Defaults.h"
#include "support/SceneItems.h"
#include "support/ViewHarness.h"

#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

QImage chart()
{
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(246, 247, 250));
    QPainter painter(&image);
    const QColor bars[] = {QColor(52, 120, 246), QColor(255, 159, 10), QColor(48, 209, 88)};
    for (int i = 0; i < 3; ++i)
        painter.fillRect(150 + i * 320, 700 - (i + 2) * 110, 200, (i + 2) * 110, bars[i]);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(150, 110), QStringLiteral("Quarterly report 2026"));
    return image;
}

} // namespace

TEST(CaptureView, LibraryStrokesSheetsAndPin)
{
    StudioFixture f;
    const QString pictures = f.home.makeDir(QStringLiteral("Pictures"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));
    Defaults::shared().setValue(QStringLiteral("reducedEffects"), true);
    ASSERT_TRUE(f.studio->importImage(f.picture("Sunset.png", QSize(900, 600), "png", QColor(250, 140, 60))));
    ASSERT_TRUE(f.studio->importImage(f.picture("Diagram.jpg", QSize(600, 900), "jpg", QColor(90, 90, 200))));
    const QString report = f.home.filePath("Quarterly report.png");
    ASSERT_TRUE(chart().save(report));
    ASSERT_TRUE(f.studio->importImage(report));

    ViewHarness harness;
    QQuickItem *view = harness.load(QStringLiteral("Vesk.Capture"), QStringLiteral("CaptureStudioView"),
                                    {{QStringLiteral("studio"), QVariant::fromValue(f.studio.get())}}, QSize(980, 720));
    ASSERT_NE(view, nullptr) << harness.errors().toStdString();
    QQuickWindow *window = harness.window();
    const QString folder = SceneItems::screensDir(QStringLiteral("capture"));
    SceneItems::savePicture(window, folder, QStringLiteral("library"));
    // Import Image starts in the pictures folder, wherever the program was started.
    QObject *importDialog = view->findChild<QObject *>(QStringLiteral("captureImportDialog"));
    ASSERT_NE(importDialog, nullptr);
    EXPECT_EQ(importDialog->property("currentFolder").toUrl(), QUrl::fromLocalFile(pictures));
    // This host has no settings pane for screen capture access: no button
    // that would open nothing.
    EXPECT_EQ(SceneItems::find(view,
                               [](const QQuickItem &item) {
                                   return item.property("text").toString() == QStringLiteral("Screen Capture Access");
                               }),
              nullptr);

    auto *canvas = qobject_cast<CaptureCanvas *>(SceneItems::named(view, QStringLiteral("captureCanvas")));
    ASSERT_NE(canvas, nullptr);
    // Fitted to the image's aspect and centred in its area.
    QQuickItem *area = canvas->parentItem();
    EXPECT_NEAR(canvas->width() / canvas->height(), 1200.0 / 800.0, 0.01);
    EXPECT_NEAR(canvas->x(), area->width() - canvas->x() - canvas->width(), 1);
    EXPECT_NEAR(canvas->y(), area->height() - canvas->y() - canvas->height(), 1);

    const double w = canvas->width(), h = canvas->height();
    const auto stroke = [&](QPointF from, QPointF to) {
        canvas->press(from);
        canvas->drag((from + to) / 2);
        canvas->release(to);
    };
    // A click with the arrow adds nothing; with the pen it is a dot of three points.
    canvas->press({w / 2, h / 2});
    canvas->release({w / 2, h / 2});
    EXPECT_EQ(f.studio->markCount(), 0);
    f.studio->setToolName(QStringLiteral("pen"));
    canvas->press({w / 2, h / 2});
    canvas->release({w / 2, h / 2});
    ASSERT_EQ(f.studio->markCount(), 1);
    EXPECT_EQ(f.studio->selectedRecord()->marks.first().points.size(), 3);
    f.studio->undo();
    // A pen stroke keeps its first 3,000 points.
    canvas->press({0, 0});
    for (int i = 0; i < 3100; ++i)
        canvas->drag({w * i / 3100.0, h / 3});
    canvas->release({w, h});
    EXPECT_EQ(f.studio->selectedRecord()->marks.last().points.size(), CaptureCanvas::maxPenPoints);
    f.studio->undo();

    // An arrow dragged past the edge sticks to it; boxes, a cover.
    f.studio->setToolName(QStringLiteral("arrow"));
    stroke({w * 0.15, h * 0.35}, {w * 0.34, h * 0.55});
    f.studio->setToolName(QStringLiteral("rectangle"));
    f.studio->setColor(QStringLiteral("yellow"));
    stroke({w * 0.38, h * 0.3}, {w * 0.62, h * 0.9});
    f.studio->setToolName(QStringLiteral("cover"));
    stroke({w * 0.55, h * 0.06}, {w * 0.85, h * 0.17});
    f.studio->setToolName(QStringLiteral("arrow"));
    f.studio->setColor(QStringLiteral("red"));
    stroke({w * 0.9, h * 0.8}, {w * 1.4, h * 0.5});
    const CaptureMark last = f.studio->selectedRecord()->marks.last();
    EXPECT_DOUBLE_EQ(last.points.last().x, 1.0);
    EXPECT_EQ(f.studio->markCount(), 4);
    SceneItems::savePicture(window, folder, QStringLiteral("marks"));

    f.studio->recognizeSelectedText();
    ASSERT_TRUE(f.settled());
    ASSERT_TRUE(f.studio->showsText());
    EXPECT_TRUE(f.studio->recognizedText().contains("Quarterly")) << f.studio->recognizedText().toStdString();
    SceneItems::savePicture(window, folder, QStringLiteral("text-sheet"));
    // Escape closes the sheet.
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.studio->showsText(); }, 10000));
    f.studio->setShowsText(false);

    view->setProperty("confirmTrash", true);
    SceneItems::savePicture(window, folder, QStringLiteral("trash-dialog"));
    view->setProperty("confirmTrash", false);

    f.studio->pinSelected();
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.studio->pins().windows().size(), 1);
    QQuickWindow *pin = f.studio->pins().windows().first();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pin));
    SceneItems::savePicture(pin, folder, QStringLiteral("pin"));
    QQuickItem *close = SceneItems::named(view, QStringLiteral("captureClosePins"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    f.studio->closeAllPins();
    SceneItems::settle();
    EXPECT_FALSE(close->isVisible());

    // The tools' titles follow the language.
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("zh"));
    SceneItems::settle();
    QQuickItem *arrow = SceneItems::named(view, QStringLiteral("captureTool_arrow"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->property("text").toString(), QString::fromUtf8("箭头"));
    Defaults::shared().setValue(QStringLiteral("language"), QStringLiteral("en"));

    // The example, drawn in the language of the moment.
    f.studio->makeExample();
    ASSERT_EQ(f.studio->count(), 4);
    SceneItems::savePicture(window, folder, QStringLiteral("example"));

    // The image file gone behind the studio's back: the empty state, the row stays.
    const CaptureRecord selected = *f.studio->selectedRecord();
    QFile::remove(f.studio->imagePath(selected));
    f.studio->dropCache();
    SceneItems::settle();
    EXPECT_EQ(f.studio->count(), 4);
    QQuickItem *example = SceneItems::named(view, QStringLiteral("captureExampleButton"));
    ASSERT_NE(example, nullptr);
    EXPECT_TRUE(example->isVisible());
    EXPECT_TRUE(harness.warnings().isEmpty()) << harness.warnings().join('\n').toStdString();
}
