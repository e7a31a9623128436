/*
 * Builds the warning toast for a file that could not be opened, with a title and a detail line
 * chosen by whether the file existed.
 */
#include "foundation/OpenNotice.h"

#include "foundation/Lang.h"

namespace OpenNotice {

Toast cannotOpen(const QString &path, bool exists)
{
    Toast toast;
    toast.symbol = QStringLiteral("exclamationmark.triangle");
    // The closure picks the language itself and holds its own copies of `path` and `exists`, so it
    // stays valid after this function returns.
    toast.compose([path, exists] {
        if (!exists)
            return std::pair{
                Lang::pick(QStringLiteral("还没有可以打开的文件"), QStringLiteral("Nothing to open yet")),
                Lang::pick(QStringLiteral("%1 还没有生成"), QStringLiteral("%1 has not been written yet")).arg(path)};
        return std::pair{
            Lang::pick(QStringLiteral("这台电脑上打不开"), QStringLiteral("Can't open it on this computer")),
            Lang::pick(QStringLiteral("这里没有能打开这类文件的程序，文件在 %1"),
                       QStringLiteral("No program here opens this kind of file. It is at %1"))
                .arg(path)};
    });
    return toast;
}

} // namespace OpenNotice
