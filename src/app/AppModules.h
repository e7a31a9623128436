#pragma once

class Contributions;

// The program's modules, put together: one registration function each,
// called from one explicit list, so a module left out of the list is
// missed in plain sight and a module without its function does not build.
namespace AppModules {

// Adds every module's pages and services to `contributions`, in the list's order.
void registerAll(Contributions &contributions);
// The program's contributions, registered once on first use.
const Contributions &contributions();

} // namespace AppModules
