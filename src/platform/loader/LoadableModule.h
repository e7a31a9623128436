#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// Code that needs a large library of its own (text recognition, the desktop's
// calendar service, HEIC codecs, the sound theme player, PDF) lives in a module
// beside the program, loaded the first time a feature calls on it: a start
// then loads none of those libraries nor what they pull in.
//
// A module is the file "lib<name>.so" in the program's module folder: "lib/vesk"
// beside the installed program's folder, or, for a program that runs from the
// build tree, the tree's "modules" folder. No other folder is searched.

// The address of the function `symbol` in module `name`, loading the module on
// first use; null when the module or the function is missing (then `error`,
// when given, tells why; the first failure is logged). Any thread. A loaded
// module stays loaded until the program ends.
QFunctionPointer moduleFunction(const char *name, const char *symbol, QString *error = nullptr);

// The same, as a pointer to a function of type F.
template<typename F>
F moduleFunction(const char *name, const char *symbol, QString *error = nullptr)
{
    return reinterpret_cast<F>(moduleFunction(name, symbol, error));
}

// The table of calls a module hands over: the function `symbol` of module
// `name` returns it; null when the module or the function is missing. Looked
// up once per table type (one module hands over each). Any thread.
template<typename Table>
const Table *moduleTable(const char *name, const char *symbol)
{
    using Get = const Table *(*)();
    static const Table *const table = [&] {
        const Get get = moduleFunction<Get>(name, symbol);
        return get ? get() : nullptr;
    }();
    return table;
}

// The folders a module is looked for in, in order (for the packaging script's
// test and for error messages).
QStringList moduleFolders();

} // namespace platform
