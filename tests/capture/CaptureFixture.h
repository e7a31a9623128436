#pragma once

#include "capture/CaptureStudio.h"
#include "platform/capture/RegionCapture.h"
#include "support/TempHome.h"

#include <QDir>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

// A capture that answers as told: writes `image` as the region, writes
// nothing, or times out.
class FakeRegionCapture final : public platform::RegionCapture
{
public:
    platform::RegionCaptureOutcome outcome = platform::RegionCaptureOutcome::none;
    QImage image;
    QString lastPath;

    void capture(const QString &path, Done done) override
    {
        lastPath = path;
        if (outcome == platform::RegionCaptureOutcome::file)
            image.save(path, "png");
        done(outcome);
    }
};

// A studio over a fresh home, its runtime folder private to the test.
struct StudioFixture
{
    TempHome home;
    QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    FakeRegionCapture capture;
    std::unique_ptr<CaptureStudio> studio;

    StudioFixture()
    {
        const QString runtime = home.makeDir(QStringLiteral("run"));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        reload();
    }
    ~StudioFixture()
    {
        studio.reset();
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
    }
    QString directory() const { return home.filePath(QStringLiteral("Library/Application Support/Vesk/Captures")); }
    void reload() { studio = std::make_unique<CaptureStudio>(directory(), &capture); }

    // A picture of `size` in one colour, saved as `name` in `format`.
    QString picture(const QString &name, QSize size = QSize(40, 30), const char *format = "png",
                    QColor color = QColor(20, 120, 200)) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        const QString path = home.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }
    bool settled() const
    {
        return QTest::qWaitFor([this] { return !studio->busy(); }, 60'000);
    }
};
