import QtQuick

// Builds its component the first time `wanted` turns true and keeps it from
// then on: for sheets, dialogs and menus that most starts never show, so the
// window does not build them with everything else. The object is made in the
// component's own context (a bound component can only be made there) and
// belongs to this item.
Item {
    id: holder
    property Component sourceComponent: null
    property bool wanted: false
    readonly property QtObject item: made
    property QtObject made: null

    function make() {
        if (holder.wanted && !holder.made && holder.sourceComponent)
            holder.made = holder.sourceComponent.createObject(holder)
    }
    onWantedChanged: make()
    Component.onCompleted: make()
}
