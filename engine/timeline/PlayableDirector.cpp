/*
 * Moves a playhead over a set of tracks and turns its position into object states and calls. Play
 * saves the objects' active states and starts playback; Update hands the frame's delta to Advance,
 * which calls the signals in the span just crossed, moves time_ and lets ApplyTracks set active
 * states and poses for it. At the end the wrap mode loops, holds, or goes through Finish to Stop,
 * where RestoreStates applies each track's post-playback choice. Calls and notifications can
 * re-enter the director, so Play, Pause and Stop set state_ before notifying anyone.
 */
#include "engine/timeline/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

bool IsKind(const TimelineTrack& t, const char* kind) { return t.kind == kind; }

bool Inside(const TimelineClip& c, double t) { return t >= c.start && t < c.end; }

Vector3 Lerp3(const Vector3& a, const Vector3& b, float k) { return a + (b - a) * k; }

}  // namespace

// Without an authored length it is worked out from the tracks on each call: clips ending at 4 and
// 6 and a signal at 7.5 give 7.5. Empty tracks give 0.
double PlayableDirector::duration() const {
    if (authoredDuration > 0) return authoredDuration;
    double end = 0;
    for (const TimelineTrack& t : tracks) {
        for (const TimelineClip& c : t.clips) end = std::max(end, c.end);
        for (const TimelinePoseKey& k : t.keys) end = std::max(end, k.time);
        for (const TimelineSignal& s : t.signals) end = std::max(end, s.time);
    }
    return end;
}

void PlayableDirector::Start() {
    if (playOnAwake && state_ == PlayState::Stopped) Play();
}

void PlayableDirector::Play() {
    if (!IsAlive()) return;
    if (state_ == PlayState::Playing) return;
    // From Paused nothing is saved again, so the states kept for Revert are still those from
    // before playback began.
    if (state_ == PlayState::Stopped) {
        SaveStates();
        // SetTime may have moved the playhead while stopped; playback begins there, within the
        // current duration.
        time_ = std::clamp(time_, 0.0, duration());
    }
    state_ = PlayState::Playing;
    ApplyTracks(time_, true);
    // A signal placed at time 0 belongs to the start.
    if (time_ == 0) FireSignals(-1, 0, false);
    played.Invoke(*this);
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
    if (state_ == PlayState::Stopped) return;
    // Set before any object changes, so a nested Stop, for instance through OnDisable, returns at
    // once.
    state_ = PlayState::Stopped;
    RestoreStates();
    time_ = 0;
    stopped.Invoke(*this);
}

void PlayableDirector::JumpToEnd() {
    if (state_ == PlayState::Stopped) return;
    const double end = duration();
    // Only retroactive signals in the skipped span are called.
    FireSignals(time_, end, true);
    time_ = end;
    ApplyTracks(time_, true);
    Finish();
}

void PlayableDirector::SetTime(double t) {
    if (!std::isfinite(t)) return;
    const double to = std::clamp(t, 0.0, duration());
    // Only a forward move of a started timeline calls signals; moving back or seeking while
    // stopped calls none.
    if (state_ != PlayState::Stopped && to > time_) FireSignals(time_, to, true);
    time_ = to;
    Evaluate();
}

// A paused director still poses its tracks. A stopped one leaves the objects alone, so a time set
// then shows only once Play runs.
void PlayableDirector::Evaluate() { ApplyTracks(time_, state_ != PlayState::Stopped); }

void PlayableDirector::Update() {
    if (state_ != PlayState::Playing) return;
    // Any mode other than UnscaledGameTime runs on game time.
    Advance(updateMode == "UnscaledGameTime" ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void PlayableDirector::Advance(double seconds) {
    // The negated test also rejects NaN. Zero passes, as on a frame at time scale 0.
    if (state_ != PlayState::Playing || !(seconds >= 0)) return;
    const double end = duration();
    const double from = time_;
    double to = from + seconds;
    if (to < end) {
        FireSignals(from, to, false);
        time_ = to;
        ApplyTracks(time_, true);
        return;
    }
    FireSignals(from, end, false);
    if (state_ != PlayState::Playing) return;  // a signal stopped or paused it
    if (wrapMode == "Loop" && end > 0) {
        // The overshoot carries into the next round: with a duration of 10, a step of 1 from 9.5
        // reaches 10.5 and lands on 0.5. The signal span then begins at -1 so that signals at time
        // 0 are called again.
        time_ = std::fmod(to, end);
        FireSignals(-1, time_, false);
        ApplyTracks(time_, true);
        return;
    }
    // With Hold the state stays Playing, and later updates cross the empty span from end to end:
    // the pose is refreshed but no signal repeats.
    time_ = end;
    ApplyTracks(time_, true);
    if (wrapMode != "Hold") Finish();
}

void PlayableDirector::Finish() {
    // JumpToEnd comes here in any wrap mode, so Hold has to be tested here as well as in Advance.
    if (wrapMode == "Hold") return;
    Stop();
}

void PlayableDirector::OnDisable() {
    // A cutscene whose object goes away ends: its objects are not left mid-scene.
    if (state_ != PlayState::Stopped) Stop();
}

void PlayableDirector::FireSignals(double from, double to, bool jump) {
    // Calls may stop the director or destroy objects; work on indices and check as we go.
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (!IsKind(tracks[i], "Signal")) continue;
        for (std::size_t k = 0; k < tracks[i].signals.size(); ++k) {
            if (!IsAlive()) return;
            const TimelineSignal& s = tracks[i].signals[k];
            if (!(s.time > from && s.time <= to)) continue;
            if (jump && !s.retroactive) continue;
            // Invoked from a copy, since the call may change the list that holds s.
            Event call = s.call;
            call.Invoke();
        }
    }
}

void PlayableDirector::SaveStates() {
    for (TimelineTrack& t : tracks) {
        if (GameObject* go = t.target.Get()) t.savedActive = go->ActiveSelf();
        t.savedCameras.clear();
        // One entry per clip, false where there is no camera, keeps savedCameras in step with
        // clips for RestoreStates.
        for (const TimelineClip& c : t.clips) t.savedCameras.push_back(c.camera && c.camera->ActiveSelf());
    }
}

// Only active states are put back; animated objects keep their last pose. A postPlaybackState with
// no branch of its own acts like Inactive.
void PlayableDirector::RestoreStates() {
    for (TimelineTrack& t : tracks) {
        if (t.postPlaybackState == "LeaveAsIs") continue;
        if (IsKind(t, "Activation")) {
            GameObject* go = t.target.Get();
            if (!go) continue;
            if (t.postPlaybackState == "Active") go->SetActive(true);
            else if (t.postPlaybackState == "Revert") go->SetActive(t.savedActive);
            else go->SetActive(false);
        } else if (IsKind(t, "Camera")) {
            for (std::size_t i = 0; i < t.clips.size(); ++i) {
                GameObject* cam = t.clips[i].camera.Get();
                if (!cam) continue;
                // The size test covers clips added after the states were saved; their cameras are
                // switched off.
                if (t.postPlaybackState == "Active") cam->SetActive(true);
                else if (t.postPlaybackState == "Revert") cam->SetActive(i < t.savedCameras.size() && t.savedCameras[i]);
                else cam->SetActive(false);
            }
        }
    }
}

void PlayableDirector::ApplyTracks(double t, bool playing) {
    if (!playing) return;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        TimelineTrack& track = tracks[i];
        if (IsKind(track, "Activation")) {
            GameObject* go = track.target.Get();
            if (!go) continue;
            bool on = false;
            for (const TimelineClip& c : track.clips) on = on || Inside(c, t);
            // The end of the last clip at the timeline's end still counts as inside it.
            for (const TimelineClip& c : track.clips) on = on || (c.end >= duration() && t >= c.start && t >= c.end);
            if (go->ActiveSelf() != on) go->SetActive(on);
        } else if (IsKind(track, "Camera")) {
            // The last matching clip in list order wins an overlap. With no match shown stays -1
            // and the track's cameras are all switched off, as in a gap between clips.
            int shown = -1;
            for (std::size_t c = 0; c < track.clips.size(); ++c)
                if (Inside(track.clips[c], t) || (track.clips[c].end >= duration() && t >= track.clips[c].end)) shown = static_cast<int>(c);
            for (std::size_t c = 0; c < track.clips.size(); ++c) {
                GameObject* cam = track.clips[c].camera.Get();
                if (!cam) continue;
                // Clips naming the same camera: the shown one wins.
                bool on = static_cast<int>(c) == shown || (shown >= 0 && track.clips[static_cast<std::size_t>(shown)].camera.Get() == cam);
                if (cam->ActiveSelf() != on) cam->SetActive(on);
            }
        } else if (IsKind(track, "Animation")) {
            GameObject* go = track.target.Get();
            if (!go || track.keys.empty()) continue;
            // Keys must be in ascending time. Before the first key its pose holds, because no pair
            // below matches; from the last key on, the last pose holds.
            const auto& keys = track.keys;
            Vector3 p = keys.front().position, r = keys.front().rotation;
            if (t >= keys.back().time) {
                p = keys.back().position;
                r = keys.back().rotation;
            } else {
                for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
                    if (t >= keys[k].time && t < keys[k + 1].time) {
                        const double span = keys[k + 1].time - keys[k].time;
                        // Keys at 1 and 3 with t at 1.5 give 0.25.
                        const float f = span > 0 ? static_cast<float>((t - keys[k].time) / span) : 1.0f;
                        p = Lerp3(keys[k].position, keys[k + 1].position, f);
                        // Angles are blended per component, not along the shortest arc: 0 to 360
                        // makes a full turn, and 350 to 10 passes through 180 half way.
                        r = Lerp3(keys[k].rotation, keys[k + 1].rotation, f);
                        break;
                    }
                }
            }
            go->GetTransform().SetLocalPosition(p);
            go->GetTransform().SetLocalRotation(math::Euler(r));
        }
        // Switching objects can reach code that destroys this director; its tracks are not read
        // any further then.
        if (!IsAlive()) return;
    }
}

void RegisterTimelineTypes() {
    auto& reg = ComponentRegistry::Global();
    reg.RegisterRecord<TimelineClip>("TimelineClip")
        .Field("start", &TimelineClip::start)
        .Field("end", &TimelineClip::end)
        .Field("camera", &TimelineClip::camera);
    reg.RegisterRecord<TimelinePoseKey>("TimelinePoseKey")
        .Field("time", &TimelinePoseKey::time)
        .Field("position", &TimelinePoseKey::position)
        .Field("rotation", &TimelinePoseKey::rotation);
    reg.RegisterRecord<TimelineSignal>("TimelineSignal")
        .Field("time", &TimelineSignal::time)
        .Field("retroactive", &TimelineSignal::retroactive)
        .Field("call", &TimelineSignal::call);
    reg.RegisterRecord<TimelineTrack>("TimelineTrack")
        .Field("kind", &TimelineTrack::kind)
        .Field("name", &TimelineTrack::name)
        .Field("target", &TimelineTrack::target)
        .Field("clips", &TimelineTrack::clips)
        .Field("keys", &TimelineTrack::keys)
        .Field("signals", &TimelineTrack::signals)
        .Field("postPlaybackState", &TimelineTrack::postPlaybackState);
    // The registered name duration fills authoredDuration, which the duration() method uses only
    // when it is above 0.
    reg.Register<PlayableDirector>("PlayableDirector")
        .Field("tracks", &PlayableDirector::tracks)
        .Field("duration", &PlayableDirector::authoredDuration)
        .Field("playOnAwake", &PlayableDirector::playOnAwake)
        .Field("wrapMode", &PlayableDirector::wrapMode)
        .Field("updateMode", &PlayableDirector::updateMode)
        .Operation("Play", &PlayableDirector::Play)
        .Operation("Pause", &PlayableDirector::Pause)
        .Operation("Resume", &PlayableDirector::Resume)
        .Operation("Stop", &PlayableDirector::Stop)
        .Operation("JumpToEnd", &PlayableDirector::JumpToEnd);
}

}  // namespace engine
