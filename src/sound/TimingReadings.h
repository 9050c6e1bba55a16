#pragma once
// Which of the server's timing readings an output goes by. A reading tells
// when the next frame written will be heard; now and then one is a few
// milliseconds off (a busy server stamped it late, or its device thread woke
// late and had not caught up yet), and the reading after it agrees with the
// old ones again. Taken as it is, such a reading moves every note placed
// until the next one. So a new reading that disagrees with the one in use by
// more than a jitter's worth waits until a second new reading agrees with it.
// Only when the stream starts, runs dry or starts again are the next readings
// taken as they come: then the position really does move, and the first
// reading after the sound resumes is often a millisecond or two off the next.
// Pure logic, fed by the output thread.

#include <chrono>

namespace velorin {

class TimingReadings {
public:
    // Nearer than this a new reading is jitter and is used (the event
    // scheduler averages it out). Readings a tenth of a second apart agree
    // within 0.2 ms as a rule (the device's drift adds 0.03 ms), while the
    // outliers seen under load were 1.5 to 13 ms off.
    static constexpr std::chrono::microseconds Disagreement{1000};
    // Two disagreeing readings this near each other confirm a jump.
    static constexpr std::chrono::microseconds Agreement{500};
    // Readings taken as they come after a start or a drop-out.
    static constexpr int SettlingReadings = 2;

    // A new reading says the next frame is heard `later` than the reading in
    // use says (negative: earlier). True: go by the new reading from now on.
    bool take(std::chrono::microseconds later);
    // The stream started, ran dry or started playing again: the next
    // readings are taken as they are.
    void settle() { m_trusted = SettlingReadings; }

private:
    int m_trusted = SettlingReadings;   // the first reading has nothing to agree with
    bool m_suspect = false;
    std::chrono::microseconds m_suspectLater{0};
};

}  // namespace velorin
