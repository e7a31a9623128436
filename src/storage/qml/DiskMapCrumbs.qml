import QtQuick
import Vesk.Design
import Vesk.Storage

// The drill-down stack as crumbs, each going back to its level, and the
// total of the level shown.
Flickable {
    id: crumbs
    property DiskMapModel map

    height: row.height
    contentWidth: row.width
    contentHeight: row.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.HorizontalFlick

    Row {
        id: row
        spacing: 4
        // qmllint disable unqualified
        Repeater {
            model: crumbs.map === null ? [] : crumbs.map.path
            delegate: Row {
                id: crumb
                required property string modelData
                required property int index
                spacing: 4
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: crumb.index > 0
                    name: "chevron.right"
                    size: 10.5
                    color: Colors.tertiary
                }
                VeskButton {
                    objectName: "diskMapCrumb" + crumb.index
                    anchors.verticalCenter: parent.verticalCenter
                    font: Fonts.system(12)
                    topPadding: 3
                    bottomPadding: 3
                    text: crumbs.map.crumbName(crumb.modelData)
                    onClicked: crumbs.map.goUp(crumb.index)
                }
            }
        }
        // qmllint enable unqualified
        Text {
            textFormat: Text.PlainText
            objectName: "diskMapLevelTotal"
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            visible: crumbs.map !== null && crumbs.map.nodes.length > 0
            text: crumbs.map === null ? "" : Lang.pick("这一层合计 %1", "This level: %1").arg(Lang.formatBytes(crumbs.map.levelTotal))
            font: Fonts.digits(12, Font.DemiBold)
            color: Colors.primary
        }
    }
}
