#pragma once

// What the mascot holds while the application scans or cleans.
enum class PemmoProp { none, magnifier, broom };
