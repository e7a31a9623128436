// The chat-files walk on a generated WeChat-like container, for the
// comparison with find (bench/chat_scan_vs_find.sh). Each call is one walk,
// so the script can time the whole process beside find's.
//   vesk-chat-scan gen <data folder> <files>   writes the container
//   vesk-chat-scan walk <root>...              walks; prints "files <n> bytes <b>"
//   vesk-chat-scan rows <root>...              the same, also building the page's rows
//   vesk-chat-scan list <root>...              prints "<blocks> <path>" per file found
// The walk takes a slot of the I/O budget and its helpers the free ones, as it
// does off the application's thread when the page runs it. The program makes
// no application object and no thread pool: the walk needs neither, and their
// libraries' pages and threads would count in the process's memory beside
// find's.
#include "cleaning/ChatCleaner.h"
#include "cleaning/ChatFileList.h"
#include "foundation/Defaults.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

void write(const QString &path, int bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray(bytes, 'x'));
}

// Nested folders as the chat app keeps them: accounts, months and kinds, with
// images as .dat files under Img, videos, received files and caches. Every
// file is one the walk offers.
int generate(const QString &data, int files)
{
    const char *kinds[] = {"Img", "Video", "File", "Cache"};
    int made = 0;
    for (int account = 0; made < files; ++account) {
        const QString base = data + QStringLiteral("/Documents/xwechat_files/wxid_%1/msg").arg(account);
        for (int chat = 0; chat < 40 && made < files; ++chat) {
            for (int month = 1; month <= 12 && made < files; ++month) {
                for (const char *kind : kinds) {
                    const QString dir = base
                                        + QStringLiteral("/attach/%1/2025-%2/%3")
                                              .arg(chat, 3, 16, QLatin1Char('0'))
                                              .arg(month, 2, 10, QLatin1Char('0'))
                                              .arg(QLatin1String(kind));
                    QDir().mkpath(dir);
                    for (int i = 0; i < 25 && made < files; ++i, ++made) {
                        QString name;
                        if (kind == kinds[0])
                            name = QStringLiteral("%1.dat").arg(made);
                        else if (kind == kinds[1])
                            name = QStringLiteral("%1.mp4").arg(made);
                        else if (kind == kinds[2])
                            name = QStringLiteral("%1.pdf").arg(made);
                        else
                            name = QStringLiteral("cache/%1").arg(made);
                        if (name.startsWith(QLatin1String("cache/")))
                            QDir().mkpath(dir + QStringLiteral("/cache"));
                        write(dir + QLatin1Char('/') + name, 1 + (made * 7919) % 6000);
                    }
                }
            }
        }
    }
    return made;
}

ChatFileList walk(const QStringList &roots)
{
    return ChatCleaner::walkRoots(roots);
}

QList<ChatCleaner::ChatFile> rows(const QStringList &roots)
{
    return ChatCleaner::walkRoots(roots).toFiles();
}

} // namespace

int main(int argc, char **argv)
{
    Defaults::useMemoryBackend();
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    if (args.size() >= 4 && args.at(1) == QLatin1String("gen")) {
        std::printf("%d\n", generate(args.at(2), args.at(3).toInt()));
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("walk")) {
        const ChatFileList files = walk(args.mid(2));
        std::printf("files %lld bytes %lld\n", qlonglong(files.size()), qlonglong(files.totalAllocated()));
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("rows")) {
        const QList<ChatCleaner::ChatFile> files = rows(args.mid(2));
        qint64 bytes = 0;
        for (const ChatCleaner::ChatFile &f : files)
            bytes += f.size;
        std::printf("files %lld bytes %lld\n", qlonglong(files.size()), qlonglong(bytes));
        return 0;
    }
    if (args.size() >= 3 && args.at(1) == QLatin1String("list")) {
        const ChatFileList files = walk(args.mid(2));
        for (qsizetype i = 0; i < files.size(); ++i)
            std::printf("%lld %s\n", qlonglong(files.seen(i).allocated / 512), files.path(i).c_str());
        return 0;
    }
    std::fprintf(stderr, "usage: vesk-chat-scan gen <data> <files> | walk|rows|list <root>...\n");
    return 2;
}
