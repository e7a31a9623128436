import QtQuick

// Builds its component the first time `wanted` turns true and keeps it from
// then on: for sheets, dialogs and menus that most starts never show, so the
// window does not build them with everything else. The object is made in the
// component's own context (a bound component can only be made there) and
// belongs to this item. Given a `source` file instead of a component, not
// even the file is read before then: the types it uses are not looked up at
// start either. `properties` are the object's first values, bindings made
// with Qt.binding included; its signals are reached through `item`
// (a Connections on it).
Item {
    id: holder
    property Component sourceComponent: null
    property url source
    property bool wanted: false
    property var properties: ({})
    readonly property QtObject item: made
    property QtObject made: null

    function make() {
        if (!holder.wanted || holder.made)
            return
        if (!holder.sourceComponent && holder.source != "")
            holder.sourceComponent = Qt.createComponent(holder.source)
        if (!holder.sourceComponent)
            return
        if (holder.sourceComponent.status === Component.Error) {
            console.warn(holder.sourceComponent.errorString())
            return
        }
        holder.made = holder.sourceComponent.createObject(holder, holder.properties)
    }
    onWantedChanged: make()
    Component.onCompleted: make()
}
