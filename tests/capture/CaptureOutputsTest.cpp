// Flattening and the outputs: line widths and arrow wings, colours, covers
// that really hide, recognition of the flattened image, the shelf file's
// name, pins and the quit clean-up.
#include "CaptureFixture.h"
#include "capture/CaptureDrawing.h"
#include "capture/CapturePins.h"
#include "capture/CaptureText.h"
#include "platform/desktop/SaveFilePanel.h"
#include "support/FakePasteboard.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QLineF>
#include <QPainter>
#include <QQuickWindow>
#include <gtest/gtest.h>

namespace {

// A white page with two words, large and black.
QImage wordsImage()
{
    // The two words sit in separate halves, HELLO from x = 60 and SECRET from x = 480 of 900, so a
    // cover given in fractions can hide one and spare the other.
    QImage image(900, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Noto Sans"));
    // Set in pixels, so the size of the letters does not depend on the image's resolution in dots
    // per inch.
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(60, 180), QStringLiteral("HELLO"));
    painter.drawText(QPointF(480, 180), QStringLiteral("SECRET"));
    return image;
}

// A save panel the test answers when it likes.
class HeldSavePanel final : public platform::SaveFilePanel
{
public:
    // Both are mutable because ask() is const in the interface.
    mutable Request asked;
    mutable Answer answer;
    void ask(const Request &request, Answer reply) const override
    {
        asked = request;
        // Kept instead of called: the panel counts as open until the test invokes `answer` itself.
        answer = std::move(reply);
    }
};

} // namespace

TEST(CaptureDrawing, LineWidthAndArrowWings)
{
    // The rows fit width / 180 with a floor of 2: 300 / 180 is about 1.67 and gives 2, 1800 gives
    // 10, 450 gives 2.5.
    const struct
    {
        double width, line;
    } rows[] = {{300, 2}, {1800, 10}, {450, 2.5}};
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(CaptureDrawing::lineWidth(row.width), row.line) << row.width;
    const QPointF a(100, 500), b(900, 500);
    const auto [left, right] = CaptureDrawing::arrowWings(a, b, CaptureDrawing::lineWidth(1800));
    // The line width is 10 here, so the wings come out at four times that.
    EXPECT_NEAR(QLineF(left, b).length(), 40, 1e-9);
    EXPECT_NEAR(QLineF(right, b).length(), 40, 1e-9);
    // 30° either side of the shaft, behind the tip.
    for (const QPointF wing : {left, right}) {
        // angleTo() runs from 0 to 360 in one direction, so a wing on one side reads 30 and on the
        // other 330; taking the smaller of the angle and its complement folds both to 30.
        const double angle = QLineF(b, wing).angleTo(QLineF(b, a));
        EXPECT_NEAR(std::min(angle, 360 - angle), 30, 1e-6);
    }
    // Two wings on the same side would pass the checks of length and angle, so they must also
    // differ.
    EXPECT_NE(left, right);
}

TEST(CaptureDrawing, ColoursAndOpaqueCovers)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    // "blue" on a rectangle is expected to come out as a red, not a blue, while "yellow" keeps its
    // own colour. A cover is black whatever colour its mark names.
    const struct
    {
        const char *color;
        CaptureTool tool;
        QRgb expected;
    } rows[] = {
        {"blue", CaptureTool::rectangle, QColor::fromRgbF(1, 0.22f, 0.2f).rgb()},
        {"yellow", CaptureTool::rectangle, QColor::fromRgbF(1, 0.8f, 0).rgb()},
        {"white", CaptureTool::cover, qRgb(0, 0, 0)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.color);
        // Points are fractions of the image: on 200 by 100 the corners fall on (50, 25) and (150,
        // 75). Pixel (50, 50) is therefore halfway down the left edge, and (5, 5) is well outside.
        const QList<CaptureMark> marks = {{row.tool, {{0.25, 0.25}, {0.75, 0.75}}, QString::fromLatin1(row.color)}};
        const QImage flat = CaptureDrawing::flatten(image, marks);
        EXPECT_EQ(flat.size(), image.size());
        EXPECT_EQ(flat.colorSpace(), QColorSpace(QColorSpace::SRgb));
        EXPECT_EQ(QColor(flat.pixel(50, 50)).rgb(), row.expected); // the edge, or the filled box
        EXPECT_EQ(QColor(flat.pixel(5, 5)).rgb(), qRgb(255, 255, 255));
    }
}

TEST(CaptureText, ACoveredWordIsNotRecognised)
{
    const QImage image = wordsImage();
    // Recognised uncovered first: if SECRET could not be read here, its absence below would prove
    // nothing.
    const std::optional<QString> plain = CaptureText::recognize(image);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->contains("HELLO")) << plain->toStdString();
    EXPECT_TRUE(plain->contains("SECRET")) << plain->toStdString();
    // On 900 by 300 this spans x 450 to 882 and y 60 to 240, which takes in SECRET and leaves
    // HELLO free.
    const QList<CaptureMark> cover = {{CaptureTool::cover, {{0.5, 0.2}, {0.98, 0.8}}, QStringLiteral("red")}};
    const std::optional<QString> covered = CaptureText::recognize(CaptureDrawing::flatten(image, cover));
    ASSERT_TRUE(covered);
    // Finding HELLO shows that recognition still worked on the flattened image, so the missing
    // word is due to the cover.
    EXPECT_TRUE(covered->contains("HELLO")) << covered->toStdString();
    EXPECT_FALSE(covered->contains("SECRET")) << covered->toStdString();

    QImage blank(300, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // An optional without a value equals no string, so a page with no text must count as a
    // successful recognition and not as a failed one.
    EXPECT_EQ(CaptureText::recognize(blank), QString());
}

TEST(CaptureOutputs, RecognitionCopyAndShelfUseTheFlattenedImage)
{
    StudioFixture f;
    FakePasteboard pasteboard;
    const QString source = f.home.filePath("words.png");
    ASSERT_TRUE(wordsImage().save(source));
    ASSERT_TRUE(f.studio->importImage(source));
    f.studio->addMark(CaptureTool::cover, {{0.5, 0.2}, {0.98, 0.8}}, QStringLiteral("red"));

    f.studio->recognizeSelectedText();
    EXPECT_TRUE(f.studio->busy());
    f.studio->copyFlattened(); // ignored while busy
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.studio->showsText());
    EXPECT_TRUE(f.studio->recognizedText().contains("HELLO"));
    EXPECT_FALSE(f.studio->recognizedText().contains("SECRET"));
    EXPECT_EQ(f.studio->notice(), "Text recognized on this Mac");
    // The copy asked for while busy was dropped, not queued to run once the recognition ended.
    EXPECT_TRUE(pasteboard.types().isEmpty());

    f.studio->copyFlattened();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.studio->notice(), "Copied image with annotations flattened");
    const QImage copied = QImage::fromData(pasteboard.data(platform::Pasteboard::png));
    ASSERT_FALSE(copied.isNull());
    // Inside the cover, which spans x 450 to 882 and y 60 to 240.
    EXPECT_EQ(QColor(copied.pixel(700, 150)).rgb(), qRgb(0, 0, 0));

    // The same marks give the same shelf file; one more mark a new one.
    const auto shelve = [&] {
        // The file is written in the background, so the folder may be listed only after the studio
        // has settled.
        f.studio->addToShelf();
        EXPECT_TRUE(f.settled());
        return QDir(f.studio->exportsFolder()).entryList(QDir::Files);
    };
    const QStringList once = shelve();
    ASSERT_EQ(once.size(), 1);
    EXPECT_EQ(once.first(), CaptureDrawing::shelfFileName(*f.studio->selectedRecord()));
    EXPECT_TRUE(once.first().startsWith("Pemmo-" + f.studio->selectedRecord()->idString() + "-"));
    // The 36 is the length of the record's ID with its hyphens, and 16 hex digits follow it: 6 +
    // 36 + 1 + 16 + 4 = 63 characters.
    EXPECT_EQ(once.first().size(), QString("Pemmo--0123456789abcdef.png").size() + 36);
    EXPECT_EQ(shelve(), once);
    f.studio->addMark(CaptureTool::arrow, {{0.1, 0.1}, {0.2, 0.2}}, QStringLiteral("red"));
    // The file for the earlier marks stays beside the new one.
    EXPECT_EQ(shelve().size(), 2);

    // Quit: the pins close, the exports are gone, the library stays.
    f.studio->pinSelected();
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.studio->pinCount(), 1);
    f.studio->removeTemporaryExports();
    EXPECT_EQ(f.studio->pinCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(f.studio->exportsFolder()));
    EXPECT_EQ(f.studio->count(), 1);
}

TEST(CaptureOutputs, SixPinsAtMost)
{
    StudioFixture f;
    ASSERT_TRUE(f.studio->importImage(f.picture("pic.png", QSize(300, 200))));
    for (int i = 0; i < CaptureStudio::maxPins; ++i) {
        f.studio->pinSelected();
        // Waits after every pin, because the studio can be busy with the previous one.
        ASSERT_TRUE(f.settled());
    }
    ASSERT_EQ(f.studio->pinCount(), 6);
    EXPECT_EQ(f.studio->notice(), "Image pinned: move, resize or adjust opacity");
    // The seventh: refused with a notice, and none of the open pins is closed to make room.
    f.studio->pinSelected();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.studio->pinCount(), 6);
    EXPECT_EQ(f.studio->notice(), "Up to 6 pinned images; close one first");

    // Each pin floats above the rest, frameless; closing one makes room.
    QQuickWindow *first = f.studio->pins().windows().first();
    EXPECT_TRUE(first->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first->flags() & Qt::FramelessWindowHint);
    EXPECT_EQ(first->title(), "Pinned · pic");
    // The count is read right after this with no event loop between, so closing the window must
    // update it at once.
    first->close();
    EXPECT_EQ(f.studio->pinCount(), 5);
    f.studio->pinSelected();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.studio->pinCount(), 6);
    f.studio->closeAllPins();
    EXPECT_EQ(f.studio->pinCount(), 0);
}

TEST(CaptureDrawing, CanvasFitsTheImageInItsArea)
{
    // The smaller of the two ratios sets the scale: for 4000 by 1000 in 600 by 300 that is 0.15
    // and not 0.3, giving 600 by 150. An image of the area's own size is unchanged.
    const struct
    {
        QSizeF image, expected;
    } rows[] = {{{4000, 1000}, {600, 150}}, {{1000, 2000}, {150, 300}}, {{600, 300}, {600, 300}}};
    for (const auto &row : rows)
        EXPECT_EQ(CaptureDrawing::fitted(row.image, QSizeF(600, 300)), row.expected) << row.image.width();
}

TEST(CaptureOutputs, ExportWaitsForThePanelWhileMarksGoOn)
{
    StudioFixture f;
    HeldSavePanel panel;
    // Replaces the fixture's studio with one over the same folder that asks the held panel.
    f.studio = std::make_unique<CaptureStudio>(f.directory(), &f.capture, &panel);
    ASSERT_TRUE(f.studio->importImage(f.picture("pic.png", QSize(300, 200), "png", Qt::white)));
    // Covers the left half, x 0 to 150 of 300, which the pixel checks at the end rely on.
    f.studio->addMark(CaptureTool::cover, {{0, 0}, {0.5, 1}}, QStringLiteral("red"));

    const QString target = f.home.filePath("exported.png");
    // A row with neither path nor `unavailable` is a cancelled panel. A null notice means that the
    // text is not fixed here, just that it must change.
    const struct
    {
        std::optional<QString> path;
        const char *notice;
        bool unavailable = false; // no chooser could be asked
    } rows[] = {{std::nullopt, ""},
                {target, "PNG exported"},
                {f.home.filePath("missing/x.png"), nullptr},
                {std::nullopt, "No save dialog is available on this desktop; nothing was exported", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path.value_or("cancelled").toStdString());
        f.studio->exportFlattened();
        // The panel is asked some time after the click, so the test waits until ask() has stored a
        // reply.
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(panel.answer); }, 30'000));
        EXPECT_TRUE(f.studio->busy());
        EXPECT_TRUE(panel.asked.proposedName.startsWith("Pemmo-"));
        EXPECT_TRUE(panel.asked.proposedName.endsWith(".png"));
        EXPECT_FALSE(panel.asked.proposedName.contains('/'));
        // Strokes go on while the panel is open.
        const int marks = f.studio->markCount();
        f.studio->addMark(CaptureTool::pen, {{0.6, 0.5}, {0.7, 0.6}}, QStringLiteral("red"));
        EXPECT_EQ(f.studio->markCount(), marks + 1);
        const QString before = f.studio->notice();
        // Empties `answer` before calling it; otherwise the next row's wait would end at once on
        // the old reply.
        std::exchange(panel.answer, nullptr)(row.path, row.unavailable);
        // Checked without turning the event loop, so the write and its notice must be finished
        // within the reply.
        EXPECT_FALSE(f.studio->busy());
        if (row.unavailable)
            EXPECT_EQ(f.studio->notice(), row.notice);
        else if (!row.path)
            EXPECT_EQ(f.studio->notice(), before);
        else if (row.notice)
            EXPECT_EQ(f.studio->notice(), row.notice);
        else
            EXPECT_NE(f.studio->notice(), before); // the write's own error
    }
    // The exported file is the flattened image of the time of the click.
    const QImage exported(target);
    // Written by the second row; the failed and unavailable rows after it must have left the file
    // alone.
    ASSERT_EQ(exported.size(), QSize(300, 200));
    EXPECT_EQ(QColor(exported.pixel(50, 100)).rgb(), qRgb(0, 0, 0));
    EXPECT_EQ(QColor(exported.pixel(250, 20)).rgb(), qRgb(255, 255, 255));
}
