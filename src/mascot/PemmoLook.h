#pragma once

// The time-of-day outfits, in their fixed order.
enum class PemmoLook { plain, commute, lunch, slack, offWork, sleep, weekend, nightOwl };
