import QtQuick
import Vesk.Tools

// The file workbench page as the window loads it, over the program's one
// workbench.
FileWorkbenchView {}
