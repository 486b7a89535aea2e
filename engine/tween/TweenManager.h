// The per-run store of tweens: one pooled array of records (slots reused, handles checked by
// generation), one list of running tweens per clock updated in one pass per frame (game time,
// then real time), and an index from target object to its tweens, so killing by target is no
// scan. After warm-up creating and finishing tweens allocates nothing (callbacks that capture
// more than std::function holds inline excepted).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/tween/Tween.h"

namespace engine {

class Runtime;

namespace detail {

enum class TweenProperty : std::uint8_t {
    Position,          // Transform world position (mask picks axes)
    LocalPosition,
    LocalRotation,     // shortest path between local rotations
    Rotation,          // shortest path between world rotations
    LocalScale,
    AnchoredPosition,  // RectTransform
    GroupAlpha,        // CanvasGroup
    GraphicColor,      // Graphic colour (mask picks channels: alpha only for fades)
    ImageFill,         // Image fill amount
    Float,             // a value handed to a callback
    ShakeRotation,     // local rotation shaken about its start
};

struct TweenRecord {
    std::uint32_t generation = 1;
    bool inUse = false;
    bool alive = false;    // running or waiting; false once finished or killed
    bool started = false;  // delay over, start values taken
    bool paused = false;
    bool realTime = false;
    bool relative = false;
    bool hasFrom = false;
    bool queued = false;   // in a clock list (released to the pool only once out of it)
    TweenProperty property = TweenProperty::Float;
    std::uint8_t mask = 0xF;  // components of the value that are written
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loopsDone = 0;
    float duration = 0;
    float delay = 0;
    float delayLeft = 0;
    float elapsed = 0;
    // Start, end and the value asked for (end before a relative offset was added).
    Vector4 from{0, 0, 0, 0}, to{0, 0, 0, 0}, asked{0, 0, 0, 0};
    Quaternion fromQ{1, 0, 0, 0}, toQ{1, 0, 0, 0};
    // Shake: strength per axis (degrees), vibrato, randomness (degrees), fade out, seed.
    Vector3 shakeStrength{0, 0, 0};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::uint32_t seed = 0;
    Object* target = nullptr;
    std::shared_ptr<ObjectControl> targetControl;  // reads dead once the target is destroyed
    std::function<void(float)> setter;
    std::function<void()> onComplete, onUpdate, onKill;
    std::string id;
    // Index links among the tweens of one target.
    std::int32_t prevOfTarget = -1, nextOfTarget = -1;
};

}  // namespace detail

class TweenManager : public Service {
public:
    explicit TweenManager(Runtime& runtime);
    ~TweenManager() override;

    // The current runtime's manager, made on first use.
    static TweenManager& Current();

    // A new record for `property` on `target` (null for none), running on game time.
    Tween Create(detail::TweenProperty property, Object* target, float duration);
    detail::TweenRecord* Get(const Tween& t);
    const detail::TweenRecord* Get(const Tween& t) const;
    void SetTarget(detail::TweenRecord& r, std::uint32_t slot, Object* target);

    // Moves the tween to the real-time clock (true) or the game clock.
    void SetRealTime(const Tween& t, bool realTime);
    void Kill(const Tween& t, bool complete);
    void Complete(const Tween& t);
    void Restart(const Tween& t);
    // Every tween of `target`; returns how many were killed.
    int KillTarget(const Object& target, bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int KillAll();
    int CountOfTarget(const Object& target) const;
    bool IsTweening(const Object& target) const { return CountOfTarget(target) > 0; }
    // Restarts every tween with this id; returns how many.
    int RestartById(const std::string& id);
    int ActiveCount() const;
    // Slots in the pool (grows only when more tweens run at once than ever before).
    std::size_t Capacity() const { return records_.size(); }

    // Advances one clock by `delta` seconds (the frame loop calls it with both deltas).
    void Update(bool realTime, float delta);
    void OnTweens() override;

private:
    void Apply(detail::TweenRecord& r, float eased, bool forward);
    void TakeStartValues(detail::TweenRecord& r);
    void Finish(std::uint32_t slot, bool runComplete);
    void Release(std::uint32_t slot);
    void Unlink(std::uint32_t slot);
    void Compact(std::vector<std::uint32_t>& list, bool realTime);
    // Open-addressing table from target to the first of its tweens.
    std::int32_t* HeadOf(const Object* target, bool create);
    void EraseHead(const Object* target);

    Runtime& runtime_;
    // A deque: records keep their address while callbacks start new tweens.
    std::deque<detail::TweenRecord> records_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> gameList_, realList_;
    struct Bucket {
        const Object* key = nullptr;
        std::int32_t head = -1;
        bool tomb = false;
    };
    std::vector<Bucket> index_;
    std::size_t indexUsed_ = 0;
    std::uint32_t nextSeed_ = 0x9E3779B9u;
    bool updating_ = false;
};

}  // namespace engine
