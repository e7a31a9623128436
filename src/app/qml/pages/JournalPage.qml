import QtQuick
import Vesk.App
import Vesk.Overview

JournalView {
    title: Pages.title("journal")
    knownPages: Pages.all
    onOpenPage: name => Navigation.navigate(name)
    onUndo: recordID => Messages.undoClean(recordID)
    onPurge: recordID => Messages.purgeTrashedItems(recordID)
}
