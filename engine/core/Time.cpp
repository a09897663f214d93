/*
 * Gives the process-wide clock, application flags and vsync setting their storage and start-up
 * values, as plain public statics. Reset restores the clock, including the step length and time
 * scale, but leaves the application and quality settings alone.
 */
#include "engine/core/Time.hpp"

namespace engine {

float Time::time = 0;
float Time::deltaTime = 0;
float Time::unscaledTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
float Time::timeScale = 1;
int Time::frameCount = 0;
bool Time::inFixedTimeStep = false;

void Time::Reset() {
    time = deltaTime = unscaledTime = unscaledDeltaTime = fixedTime = 0;
    fixedDeltaTime = 0.02f;
    timeScale = 1;
    frameCount = 0;
    inFixedTimeStep = false;
}

int Application::targetFrameRate = -1;
bool Application::isPlaying = false;
bool Application::isQuitting = false;
void Application::Quit() { isQuitting = true; }

int QualitySettings::vSyncCount = 1;

} // namespace engine
