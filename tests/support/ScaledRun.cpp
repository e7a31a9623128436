/*
 * Reruns the current test case in a second process of the same test program with QT_SCALE_FACTOR
 * set, and turns that child's outcome into an expectation of the calling test. A marker in the
 * environment tells the two processes apart.
 */
#include "support/ScaledRun.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

namespace ScaledRun {

namespace {
constexpr char kChildMark[] = "VESK_TEST_SCALED_CHILD";
} // namespace

bool inChildAt(double factor)
{
    // The child inherits the marker, so it goes on to the case body; without this check it would
    // start a child of its own, and so on without end.
    if (qEnvironmentVariableIsSet(kChildMark))
        return true;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name =
        QString::fromUtf8(test->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(test->name());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(factor));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + name});
    const bool ended = child.waitForFinished(5 * 60 * 1000);
    const QString output = QString::fromLocal8Bit(child.readAll());
    // A timeout, a crash and a failed case all end here. Merged channels put the child's stderr in
    // the message too.
    EXPECT_TRUE(ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0)
        << "at a scale of " << factor << ":\n"
        << output.toStdString();
    // A case the child skipped (no X server, say) passes here: say so.
    if (output.contains(QStringLiteral("[  SKIPPED ]")))
        std::printf("skipped at a scale of %g:\n%s", factor, qPrintable(output));
    return false;
}

} // namespace ScaledRun
