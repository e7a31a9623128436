#pragma once

// The mascot's expression, in its fixed order.
enum class PemmoMood { happy, focused, surprised, sleepy, proud, worried, dizzy };
