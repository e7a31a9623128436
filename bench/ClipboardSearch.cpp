// The clipboard panel's search over a large history, for the comparison with
// grep (bench/clipboard_search.sh):
//   vesk-clipboard-search gen <dir> <entries> <bytes>
//       writes <dir>/history.json (mixed texts, file lists and images) and
//       <dir>/texts.txt (each entry's text on one line)
//   vesk-clipboard-search load <history.json>
//       decodes the history and prints the count
//   vesk-clipboard-search search <history.json> <query>
//       loads the history once, then filters it for every prefix of the
//       query, as typing it would; prints each prefix's count and the
//       microseconds of the filtering alone, per keystroke on average
#include "foundation/AtomicFile.h"
#include "tools/ClipItem.h"
#include "tools/ClipboardPanelModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {

const char *const words[] = {"release", "notes",  "meeting", "budget", "deploy", "server", "invoice", "draft",
                             "report",  "review", "branch",  "commit", "design", "photo",  "travel",  "Quarter",
                             "RELEASE", "Notes",  "合同",    "发票",   "会议",   "截图",   "报告",    "草稿"};

QString sentence(QRandomGenerator &random, qint64 bytes)
{
    QString text;
    while (text.size() < bytes) {
        text += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
        text += QLatin1Char(' ');
    }
    return text;
}

int generate(const QString &dir, int entries, qint64 bytes)
{
    QRandomGenerator random(20260101);
    QList<ClipItem> items;
    QByteArray lines;
    const QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    const qint64 average = bytes / entries;
    for (int i = 0; i < entries; ++i) {
        ClipItem item;
        item.date = start.addSecs(-i * 30);
        const int kind = random.bounded(20);
        if (kind == 0) {
            item.kind = ClipItem::Kind::image;
            item.digest = ClipItem::digestOf(QByteArray::number(i));
            item.image = item.digest.left(24) + QStringLiteral(".png");
            item.imageBytes = 40000;
        } else if (kind == 1) {
            item.kind = ClipItem::Kind::files;
            item.text = QStringLiteral("/home/user/Documents/%1.pdf\n/home/user/Pictures/%2.png").arg(i).arg(i + 1);
        } else {
            item.text = sentence(random, random.bounded(average / 2, average * 3 / 2 + 1));
        }
        if (item.text)
            item.digest = ClipItem::digestOf(item.text->toUtf8());
        item.pinned = random.bounded(50) == 0;
        item.app = QStringLiteral("org.gnome.TextEditor");
        items << item;
        lines += item.text.value_or(QString()).toUtf8().replace('\n', ' ') + '\n';
    }
    return AtomicFile::write(dir + QStringLiteral("/history.json"), ClipItem::encodeList(items))
                   && AtomicFile::write(dir + QStringLiteral("/texts.txt"), lines)
               ? 0
               : 1;
}

std::optional<QList<ClipItem>> load(const QString &path)
{
    const AtomicFile::ReadResult read = AtomicFile::read(path);
    return read.state == AtomicFile::ReadState::Read ? ClipItem::decodeList(read.bytes) : std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("gen"))
        return generate(args[2], args[3].toInt(), args[4].toLongLong());
    if (args.size() == 3 && args[1] == QLatin1String("load")) {
        const std::optional<QList<ClipItem>> items = load(args[2]);
        std::printf("%lld\n", items ? qint64(items->size()) : -1LL);
        return items ? 0 : 1;
    }
    if (args.size() == 4 && args[1] == QLatin1String("search")) {
        const std::optional<QList<ClipItem>> items = load(args[2]);
        if (!items)
            return 1;
        // Made once, when the panel opens.
        const QList<QByteArray> keys = ClipboardPanelModel::searchKeys(*items);
        QElapsedTimer timer;
        qint64 total = 0;
        const QString query = args[3];
        for (int n = 1; n <= query.size(); ++n) {
            timer.start();
            const QList<ClipItem> shown =
                ClipboardPanelModel::visibleItems(*items, keys, query.left(n), ClipboardPanelModel::all);
            total += timer.nsecsElapsed();
            std::printf("%s\t%lld\n", query.left(n).toUtf8().constData(), qint64(shown.size()));
        }
        std::printf("per-keystroke-us\t%lld\n", total / 1000 / std::max<qsizetype>(1, query.size()));
        return 0;
    }
    std::fprintf(stderr, "usage: vesk-clipboard-search gen|load|search …\n");
    return 2;
}
