import QtQuick
import Vesk.Design
import Vesk.Notch

// The system page: the disk ring with the free space and the share in use,
// a bar per processor, graphics, memory and temperature, the network rates
// with the first loaded local model; in the classic layout the focus and
// agenda chips; and the chosen quick actions, the shelf one included.
Item {
    id: page

    // The system monitor (diskUsed, diskFree, down, up, and meters: the
    // processor, graphics, memory and temperature as { key, value, fraction });
    // null shows an empty disk and unread meters.
    property var monitor: null
    property bool classic: false
    property var focusTimer: null
    property var agenda: null
    // The local model servers (loaded: name, sizeText); null reads as none loaded.
    property var localModels: null
    // The main window's clean-up feedback; while one shows it takes the
    // place of the share in use under the ring.
    property var cleanupFeedback: null

    signal pageRequested(string page)

    // As tall as the card and the rows under it: the panel grows to it when
    // taller words (Chinese ones) push the quick actions down.
    implicitHeight: below.y + below.height

    readonly property var model: localModels && localModels.loaded && localModels.loaded.length > 0
                                 ? localModels.loaded[0] : null

    NotchActionRunner {
        id: runner
        focusTimer: page.focusTimer
    }

    readonly property real diskUsed: monitor ? monitor.diskUsed : 0
    readonly property var meters: monitor && monitor.meters ? monitor.meters : []
    // The meter of one key; a sliver and "--" until it is read.
    function meter(key) {
        for (let i = 0; i < meters.length; ++i) {
            if (meters[i].key === key)
                return meters[i]
        }
        return { "key": key, "value": "--", "fraction": 0 }
    }
    readonly property var free: NotchViewRules.bytesParts(monitor ? monitor.diskFree : 0)

    Rectangle {
        id: card
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        width: cards.width + (page.classic ? 0 : 28)
        height: cards.height + (page.classic ? 0 : 28)
        radius: 16
        color: page.classic ? "transparent" : Qt.rgba(1, 0.945, 0.863, 0.075)

        Row {
            id: cards
            anchors.centerIn: parent
            spacing: 20

            Column {
                spacing: 6
                Item {
                    objectName: "systemDiskRing"
                    width: 84
                    height: 84
                    NotchArc {
                        anchors.fill: parent
                        anchors.margins: 4
                        lineWidth: 8
                        trackColor: Qt.rgba(1, 1, 1, 0.1)
                        color: Theme.palette.accent
                        fraction: NotchViewRules.diskArc(page.diskUsed)
                        Behavior on fraction {
                            enabled: !MotionPolicy.reduced
                            NumberAnimation { duration: 300; easing.type: Easing.OutCubic }
                        }
                    }
                    Column {
                        anchors.centerIn: parent
                        Text {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 60
                            horizontalAlignment: Text.AlignHCenter
                            fontSizeMode: Text.HorizontalFit
                            minimumPointSize: 11
                            text: page.free.number
                            font.pointSize: 19
                            font.bold: true
                            color: "white"
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: page.free.unit + " " + Lang.pick("可用", "free")
                            font.pointSize: 9
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, 0.55)
                        }
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "systemDiskUsed"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !page.cleanupFeedback
                    text: NotchViewRules.diskUsedText(page.diskUsed)
                    font.pointSize: 10
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                CleanupFeedbackBadge {
                    objectName: "systemCleanupBadge"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: !!page.cleanupFeedback
                    feedback: page.cleanupFeedback || ({})
                    maximumWidth: 120
                    // "Cleanup incomplete — freed 1.5 MB" reads whole on up to three lines.
                    maximumLineCount: 3
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Repeater {
                    model: [
                        { "key": "cpu", "symbol": "cpu", "label": "CPU", "reading": page.meter("cpu") },
                        { "key": "gpu", "symbol": "square.stack.3d.up.fill", "label": "GPU", "reading": page.meter("gpu") },
                        { "key": "memory", "symbol": "memorychip", "label": Lang.pick("内存", "Mem"),
                          "reading": page.meter("memory") },
                        { "key": "temperature", "symbol": "thermometer.medium", "label": Lang.pick("温度", "Temp"),
                          "reading": page.meter("temperature") }
                    ]
                    delegate: Row {
                        id: bar
                        required property var modelData
                        objectName: "systemMeter-" + bar.modelData.key
                        height: 16
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 12
                            name: bar.modelData.symbol
                            size: 10
                            color: Qt.rgba(1, 1, 1, 0.6)
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: 52
                            text: bar.modelData.label
                            font.pointSize: 11
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, 0.6)
                            elide: Text.ElideRight
                        }
                        Rectangle {
                            id: track
                            anchors.verticalCenter: parent.verticalCenter
                            width: 140
                            height: 6
                            radius: 3
                            color: Qt.rgba(1, 1, 1, 0.1)
                            Rectangle {
                                width: NotchViewRules.barWidth(track.width, bar.modelData.reading.fraction)
                                height: parent.height
                                radius: 3
                                color: Theme.palette.accent
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            width: 38
                            objectName: "systemMeterValue"
                            horizontalAlignment: Text.AlignRight
                            text: bar.modelData.reading.value
                            font.pointSize: 11
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
                Row {
                    objectName: "systemNetwork"
                    height: 14
                    leftPadding: 20
                    spacing: 10
                    Repeater {
                        model: [
                            { "symbol": "arrow.down", "text": NotchHomeRules.rate(page.monitor && page.monitor.down !== undefined ? page.monitor.down : 0) },
                            { "symbol": "arrow.up", "text": NotchHomeRules.rate(page.monitor && page.monitor.up !== undefined ? page.monitor.up : 0) }
                        ]
                        delegate: Row {
                            id: rate
                            required property var modelData
                            spacing: 3
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: rate.modelData.symbol
                                size: 9
                                color: Qt.rgba(1, 1, 1, 0.5)
                            }
                            Text {
                                textFormat: Text.PlainText
                                text: rate.modelData.text
                                font.pointSize: 10
                                font.weight: Font.Medium
                                color: Qt.rgba(1, 1, 1, 0.5)
                            }
                        }
                    }
                    Row {
                        objectName: "systemModel"
                        visible: page.model !== null
                        spacing: 3
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "cpu"
                            size: 9
                            color: Qt.rgba(1, 1, 1, 0.75)
                        }
                        Text {
                            textFormat: Text.PlainText
                            width: Math.min(implicitWidth, 110)
                            elide: Text.ElideRight
                            text: page.model ? page.model.name + " " + page.model.sizeText : ""
                            font.pointSize: 10
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, 0.75)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: below
        anchors.top: card.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        spacing: 10

        Rectangle {
            visible: page.classic
            anchors.horizontalCenter: parent.horizontalCenter
            width: chips.implicitWidth + 20
            height: 26
            radius: 16
            color: Qt.rgba(1, 0.945, 0.863, 0.075)
            NotchFocusChips {
                id: chips
                anchors.centerIn: parent
                focusTimer: page.focusTimer
                agenda: page.agenda
            }
        }
        NotchActionRow {
            objectName: "systemActions"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 140 * NotchActions.chosen.length)
            actions: NotchActions.chosen
            focusTimer: page.focusTimer
            shelfCount: FileShelfPage.count
            cleaning: runner.running === "clean"
            onTriggered: action => action === "shelf" ? page.pageRequested("shelf") : runner.run(action)
        }
    }
}
