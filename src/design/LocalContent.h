#pragma once

class QQmlEngine;

// The program's windows show names and texts that come from outside: an
// application's desktop entry, copied text, a player's track title, a file
// handed over by another program. A Text reads an <img> in such a text as a
// picture to fetch. An engine set up here loads only the program's own
// resources and local files: a request to any other address fails at once,
// without a connection.
namespace LocalContent {

// Before the engine loads anything.
void keep(QQmlEngine &engine);

} // namespace LocalContent
