// The self-update's two heavy steps on their own, for the comparisons with
// sha256sum and bsdtar (bench/update_vs_sha256sum_bsdtar.sh):
//   vesk-update-bench hash FILE            prints "<µs> <sha256>"
//   vesk-update-bench unpack ZIP STAGE     prints "<µs> <application path>"
#include "product/UpdateDownload.h"
#include "product/UpdatePackage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QElapsedTimer timer;
    if (args.size() == 3 && args[1] == QLatin1String("hash")) {
        timer.start();
        const std::optional<UpdateArchive::Digest> digest = UpdateArchive::digestFile(args[2]);
        const qint64 us = timer.nsecsElapsed() / 1000;
        if (!digest)
            return 1;
        std::printf("%lld %s\n", static_cast<long long>(us), qPrintable(digest->sha256));
        return 0;
    }
    if (args.size() == 4 && args[1] == QLatin1String("unpack")) {
        timer.start();
        const std::variant<QString, UpdateError> unpacked = UpdatePackage::unpack(args[2], args[3]);
        const qint64 us = timer.nsecsElapsed() / 1000;
        if (const auto *error = std::get_if<UpdateError>(&unpacked)) {
            std::fprintf(stderr, "%s\n", qPrintable(UpdateErrors::failureText(*error)));
            return 1;
        }
        std::printf("%lld %s\n", static_cast<long long>(us), qPrintable(std::get<QString>(unpacked)));
        return 0;
    }
    std::fprintf(stderr, "usage: vesk-update-bench hash FILE | unpack ZIP STAGE\n");
    return 2;
}
