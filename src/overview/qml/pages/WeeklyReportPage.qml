import QtQuick
import Vesk.Overview

// The weekly report page, as the window's page router loads it.
WeeklyReportView {}
