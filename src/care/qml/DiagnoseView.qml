pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Vesk.Design
import Vesk.Care

// The troubleshooter: five symptoms to pick from; while a symptom is looked
// into, the progress; then its findings, each with its button, or a line
// saying nothing was found.
Item {
    id: view
    required property DiagnoseModel model
    objectName: "page_diagnose"

    Flickable {
        id: scroll
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.height + 56
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: 28
            y: 28
            width: scroll.width - 56
            spacing: 18

            PageHeader {
                width: column.width
                title: Lang.pick("问题向导", "Troubleshooter")
                subtitle: Lang.pick("按症状查原因，只看不改", "Find causes by symptom; nothing is changed")
            }

            Flow {
                width: column.width
                spacing: 10
                Repeater {
                    model: view.model.symptoms
                    delegate: VeskButton {
                        required property var modelData
                        objectName: "symptom_" + modelData.id
                        text: modelData.title
                        symbol: modelData.symbol
                        // The chosen symptom is filled in; every chip keeps one
                        // size, so choosing one does not push its neighbours.
                        prominent: view.model.symptom === modelData.id
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8
                        enabled: !view.model.running
                        onClicked: view.model.diagnose(modelData.id)
                    }
                }
            }

            Column {
                width: column.width
                spacing: 6
                visible: view.model.running
                Text {
                    textFormat: Text.PlainText
                    text: Lang.pick("正在查…", "Looking into it…")
                    font: Fonts.scaledSystem12
                    color: Colors.secondary
                }
                ProgressBar {
                    objectName: "diagnoseProgress"
                    width: Math.min(column.width, 360)
                    value: view.model.progress
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "diagnoseNothing"
                visible: view.model.checked && view.model.findings.length === 0
                width: column.width
                text: Lang.pick("没有发现明显的原因，一切看起来正常。", "Nothing stands out — everything looks normal.")
                font: Fonts.scaledSystem13Regular
                color: Colors.green
                wrapMode: Text.Wrap
            }

            GlassCard {
                width: column.width
                padding: 0
                visible: view.model.findings.length > 0
                Column {
                    width: parent.width
                    Repeater {
                        model: view.model.findings
                        delegate: SettingsRow {
                            id: findingRow
                            required property var modelData
                            required property int index
                            objectName: "finding_" + modelData.id
                            width: parent.width
                            symbol: modelData.symbol
                            color: modelData.warn ? Colors.orange : Theme.palette.accent
                            title: modelData.title
                            detail: modelData.detail
                            VeskButton {
                                objectName: "findingAction_" + findingRow.modelData.id
                                visible: findingRow.modelData.actionTitle.length > 0
                                text: findingRow.modelData.actionTitle
                                onClicked: view.model.perform(findingRow.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
