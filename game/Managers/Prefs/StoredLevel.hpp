#pragma once
// StoredLevel: the stored "Level", the number of levels the player has completed, read with
// its limits. Everything that reads or counts up "Level" goes through here, so a hand-edited
// or damaged store is repaired in one place and never overflows an int.

namespace Kestrun::Managers {

class StoredLevel {
public:
    // 2^31 - 2: the menu's "next level" label (completed + 2) is still a whole int.
    static constexpr int kMax = 2147483646;

    // The stored count. Absent is 0. A value that is not a whole number in 0..kMax (a text, a
    // fraction, a negative number, one above kMax) is reported once and repaired in the store:
    // a text or a negative number becomes 0, a fraction is cut to its whole part, a number
    // above kMax becomes kMax.
    static int Get();
    // Counts one more completed level and returns the new count (it stays at kMax).
    static int Increment();
};

} // namespace Kestrun::Managers
