import QtQuick
import Vesk.Overview
import Vesk.Storage

// Ask Pemmo, with the storage module's card for the free-up plans replies
// carry. The page lives with the window so the overview module does not
// reach into the storage module's views.
AssistantView {
    planCard: Component { FreeUpPlanCard {} }
}
