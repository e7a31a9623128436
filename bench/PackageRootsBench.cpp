// The roots of an installer receipt's file list, for the comparison with awk
// (bench/package_roots_vs_awk.sh).
//
//   vesk-pkg-roots generate LINES FILE   writes a file list of LINES lines
//   vesk-pkg-roots roots FILE            prints the roots; the list streams
//                                        through in pieces, never held whole
// The splitter is plain C++ and is built into this program on its own, so the
// process holds what the split needs and no more, as the awk beside it does.
#include "apps/PackageRootSplitter.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

int generate(long lines, const char *path)
{
    std::FILE *out = std::fopen(path, "wb");
    if (!out)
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
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}

int roots(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 1;
    PackageRootSplitter splitter("/");
    static char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        splitter.feed(std::string_view(buffer, size_t(got)));
    }
    ::close(fd);
    splitter.finish();
    for (const std::string &root : splitter.roots())
        std::printf("/%s\n", root.c_str());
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
