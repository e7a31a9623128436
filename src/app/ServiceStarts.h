#pragma once

class ServiceHooks;

namespace ServiceStarts {

// Registers every service operation the program links in.
void registerAll(ServiceHooks &hooks);

} // namespace ServiceStarts
