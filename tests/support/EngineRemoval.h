#pragma once

#include "foundation/DeleteMode.h"
#include "foundation/DeletionEngine.h"
#include "foundation/FileItem.h"
#include "foundation/FileSnapshot.h"
#include "foundation/RemoveResult.h"
#include "support/Await.h"

#include <QString>

// A removal made elsewhere, as another page makes it: the entry at `path`
// moved to the Trash through the deletion engine, with the identity a scan
// would have kept and a clean record named `title`.
inline RemoveResult trashThroughTheEngine(const QString &path, const QString &title)
{
    FileItem item;
    item.url = path;
    item.snapshot = FileSnapshot::capture(path);
    item.kind = ItemKind::other;
    item.selected = true;
    DeletionEngine::RunRequest request;
    request.items = {item};
    request.mode = DeleteMode::trash;
    request.recordTitle = title;
    return awaitResult(DeletionEngine::run(request).result());
}
