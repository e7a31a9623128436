#pragma once

class CommandRegistry;
class ProductServices;

// Fills `registry` with every module's commands, from one list: a module
// missing from the build is a build error here. `services` must outlive the
// registry.
void registerProductCommands(CommandRegistry &registry, ProductServices &services);
