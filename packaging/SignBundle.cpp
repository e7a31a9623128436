// Signs an application bundle for the self-update's signer check: writes
// "Contents/_CodeSignature/signature.json" with the Ed25519 key in PEM form.
//   vesk-sign-bundle BUNDLE KEY.pem
// The release key is the packager's and never lies in the repository.
#include "platform/apps/CodeSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vesk-sign-bundle BUNDLE KEY.pem\n");
        return 2;
    }
    QFile key(args[2]);
    if (!key.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the key\n");
        return 1;
    }
    if (!platform::signBundle(args[1], key.readAll())) {
        std::fprintf(stderr, "cannot sign %s\n", qPrintable(args[1]));
        return 1;
    }
    return 0;
}
