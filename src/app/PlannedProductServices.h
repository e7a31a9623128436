#pragma once

// User feedback with replies, not built yet: opening its sheet does nothing.
struct FeedbackCenter
{
    static void openSheet() {}
};
