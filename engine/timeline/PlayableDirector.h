// The cutscene sequencer: plays a timeline authored in scene data. Animation tracks pose an object
// over time, activation tracks keep objects active during their clips, camera tracks switch
// between camera objects, signal tracks call operations at set times. Play, pause, stop, jumps,
// a wrap mode and played/stopped notifications; game time or real time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Event.h"

namespace engine {

// A span of a track: [start, end) in seconds of the timeline. On a camera track `camera` names
// the camera object shown during the span.
struct TimelineClip {
    double start = 0;
    double end = 0;
    Ref<GameObject> camera;
};

// One pose of an animation track's object (local position and Euler angles in degrees).
struct TimelinePoseKey {
    double time = 0;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
};

// A call made when playback passes `time`. A jump over it (Skip, setting the time) calls it only
// when `retroactive`.
struct TimelineSignal {
    double time = 0;
    bool retroactive = false;
    Event call;
};

struct TimelineTrack {
    // "Animation", "Activation", "Camera" or "Signal".
    std::string kind = "Activation";
    std::string name;
    // The object an animation or activation track drives.
    Ref<GameObject> target;
    std::vector<TimelineClip> clips;
    std::vector<TimelinePoseKey> keys;
    std::vector<TimelineSignal> signals;
    // Activation and camera objects once the timeline stops: "Inactive", "Active", "Revert"
    // (as before it played) or "LeaveAsIs".
    std::string postPlaybackState = "Inactive";
    // Filled while playing: the target's active state before it played.
    bool savedActive = false;
    std::vector<bool> savedCameras;
};

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Behaviour {
public:
    std::vector<TimelineTrack> tracks;
    // Seconds; 0 means the end of the last clip, key or signal.
    double authoredDuration = 0;
    bool playOnAwake = false;
    // At the end: "None" stops (and reports it), "Hold" keeps the last frame playing, "Loop" wraps.
    std::string wrapMode = "None";
    // "GameTime" (stands still at time scale 0) or "UnscaledGameTime" (real time).
    std::string updateMode = "GameTime";

    // Notifications (the director passed along).
    Signal<PlayableDirector&> played;
    Signal<PlayableDirector&> paused;
    Signal<PlayableDirector&> stopped;

    void Play();
    void Pause();
    void Resume();
    // Ends playback: objects take their post-playback state, the time returns to 0, `stopped`
    // reports it. Nothing when already stopped.
    void Stop();
    // Jumps to the end and finishes as playback reaching it would.
    void JumpToEnd();

    double time() const { return time_; }
    // Moves the playhead; the pose is shown at once, signals in between are not called unless
    // retroactive. Clamped to [0, duration].
    void SetTime(double t);
    double duration() const;
    PlayState state() const { return state_; }
    bool IsPlaying() const { return state_ == PlayState::Playing; }

    // Poses the tracks at the current time (done by play, jumps and every update).
    void Evaluate();
    // Advances playback by `seconds` (Update does it with the frame's delta of the update mode).
    void Advance(double seconds);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyTracks(double t, bool playing);
    void FireSignals(double from, double to, bool jump);
    void Finish();
    void SaveStates();
    void RestoreStates();

    double time_ = 0;
    PlayState state_ = PlayState::Stopped;
};

void RegisterTimelineTypes();

}  // namespace engine
