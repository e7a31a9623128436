#include "foundation/UserTrash.h"

#include "foundation/FS.h"

namespace UserTrash {

QString folder()
{
    return service().root();
}

platform::Trash service()
{
    return platform::Trash::forHome(FS::home());
}

} // namespace UserTrash
