pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Vesk.Design
import Vesk.Widgets

// The large widgets' two quick actions, side by side. The buttons are told
// apart by their place, so the same action in both slots still makes two.
RowLayout {
    id: row
    required property WidgetLook look
    required property WidgetLiveState live
    property var actions: ["clean", "checkup"]
    // The ticket of this widget's running clean; 0 when none runs.
    property int cleanTicket: 0
    spacing: 8

    // The buttons show the tools' current states.
    Component.onCompleted: {
        if (!row.look.preview)
            row.live.refreshQuickTools();
    }
    Connections {
        target: row.live
        function onActionFinished(ticket: int) {
            if (ticket === row.cleanTicket)
                row.cleanTicket = 0;
        }
    }

    Repeater {
        model: row.actions.length
        delegate: QuickActionButton {
            required property int index
            objectName: "quickAction" + index
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            look: row.look
            live: row.live
            action: row.actions[index]
            cleaning: row.cleanTicket !== 0
            onPressedAction: action => {
                const ticket = row.live.performAction(action);
                if (action === "clean" && ticket !== 0 && row.cleanTicket === 0)
                    row.cleanTicket = ticket;
            }
        }
    }
}
