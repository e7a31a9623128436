import QtQuick
import Vesk.Overview
import Vesk.Storage

// Ask Pemmo, with the storage module's card for the free-up plans replies carry.
AssistantView {
    planCard: Component { FreeUpPlanCard {} }
}
