// Writes a generated Mac-like home for the comparison scripts:
//   vesk-gen-home <folder> <files> [seed] [payload bytes]
#include "fixtures/MacHomeGenerator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: vesk-gen-home <folder> <files> [seed] [payload bytes]\n";
        return 2;
    }
    fixtures::MacHomeOptions options;
    options.files = args[2].toInt();
    if (args.size() > 3)
        options.seed = args[3].toUInt();
    if (args.size() > 4)
        options.payloadBytes = args[4].toLongLong();
    const auto m = fixtures::generateMacHome(args[1], options);
    QTextStream(stdout) << "files " << m.files << " folders " << m.folders << " bytes " << m.bytes
                        << " projects " << m.projects.size() << " artefacts " << m.artefacts.size() << "\n";
    return 0;
}
