// The roots of an installer receipt's file list, for the comparison with awk
// (bench/package_roots_vs_awk.sh).
//
//   vesk-pkg-roots generate LINES FILE   writes a file list of LINES lines
//   vesk-pkg-roots roots FILE            prints the roots, then the time in µs
//                                        of the walk on standard error
#include "apps/PackageScanner.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int generate(long lines, const char *path)
{
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // Products with a bundle, support files, a helper, launch jobs, command-line
    // tools and man pages, as large packages list them: folders first, then
    // their files, deep trees below the roots.
    std::string buffer;
    long written = 0;
    for (int product = 0; written < lines; ++product) {
        const std::string name = "Product" + std::to_string(product);
        const std::string places[] = {
            "Applications/" + name + ".app/Contents/Resources/",
            "Applications/" + name + ".app/Contents/Frameworks/Core.framework/Versions/A/",
            "Library/Application Support/" + name + "/data/",
            "Library/Audio/Plug-Ins/Components/" + name + ".component/Contents/",
            "usr/local/share/man/man1/",
            "usr/local/bin/",
            "Library/LaunchDaemons/",
            "usr/bin/",
        };
        for (const std::string &place : places) {
            for (int i = 0; i < 400 && written < lines; ++i, ++written) {
                buffer += place;
                buffer += "file";
                buffer += std::to_string(i);
                buffer += place.starts_with("usr/local/bin") ? "" : "/leaf.dat";
                buffer += '\n';
            }
        }
        if (buffer.size() > (1 << 20)) {
            out.write(buffer.data(), qint64(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), qint64(buffer.size()));
    return 0;
}

int roots(const char *path)
{
    QFile in(QString::fromLocal8Bit(path));
    if (!in.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = in.readAll();
    QElapsedTimer timer;
    timer.start();
    const QStringList found = PackageScanner::roots(std::string_view(bytes.constData(), size_t(bytes.size())),
                                                    QStringLiteral("/"));
    const qint64 micros = timer.nsecsElapsed() / 1000;
    for (const QString &root : found)
        std::printf("%s\n", root.toUtf8().constData());
    std::fprintf(stderr, "%lld\n", static_cast<long long>(micros));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "generate")
        return generate(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::string(argv[1]) == "roots")
        return roots(argv[2]);
    std::fprintf(stderr, "usage: vesk-pkg-roots generate LINES FILE | roots FILE\n");
    return 2;
}
