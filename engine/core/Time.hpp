#pragma once
// Game time, owned by the player loop. `time` is constant within a frame; inside FixedUpdate
// `deltaTime` is the fixed step's length.

namespace engine {

class Time {
public:
    static float time;            // scaled game time at the start of this frame, seconds
    static float deltaTime;       // this frame's (or, in FixedUpdate, this step's) scaled length
    static float unscaledTime;    // real-clock seconds since start (fixed-step when headless)
    static float unscaledDeltaTime;
    static float fixedDeltaTime;  // physics step, 0.02 s unless the project says otherwise
    static float fixedTime;       // game time of the current fixed step
    static float timeScale;
    static int frameCount;
    static bool inFixedTimeStep;
    static void Reset();
};

// Settings the game asks of the application; the windowed loop honours them.
class Application {
public:
    static int targetFrameRate; // -1 = no cap
    static bool isPlaying;
    static bool isQuitting;
    static void Quit(); // asks the running loop to stop at the end of the frame
};

class QualitySettings {
public:
    static int vSyncCount;
};

} // namespace engine
