import QtQuick
import Vesk.App
import Vesk.Overview

JournalView {
    title: Pages.title("journal")
    knownPages: Pages.all
    pageTitles: Pages.titles
    onOpenPage: name => Navigation.navigate(name)
    onUndo: recordID => Messages.undoClean(recordID)
    onPurge: recordID => Messages.purgeTrashedItems(recordID)
}
