#pragma once

// What plays now, for the notch's music page. The panel starts and stops it
// with the notch and says when its page could be seen; until the music page
// exists it reads nothing.
class NotchMedia
{
public:
    static NotchMedia &shared()
    {
        static NotchMedia media;
        return media;
    }

    void start() {}
    void stop() {}
    bool visible = false;
    void updatePolling() {}
};
