/*
 * Runs value animations from a pool of reusable records. Create takes a slot, which then sits in
 * the game-time or real-time list; OnTweens updates both lists, where a tween waits out its delay,
 * reads its start values, advances, writes the eased value to its target and ends in Finish.
 * Compact then drops ended slots and returns them to the pool. A hash index from target address to
 * a linked list of records serves the per-object operations. Ending a tween raises its slot's
 * generation, so handles to it stop resolving in Get.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using detail::TweenProperty;
using detail::TweenRecord;

namespace {

// Mixes high address bits downwards: HeadOf keeps only the low bits of the hash, and those are
// zero in aligned addresses.
std::size_t HashPtr(const Object* p) {
    auto v = reinterpret_cast<std::uintptr_t>(p);
    v ^= v >> 17;
    v *= 0xed5ad4bbu;
    v ^= v >> 11;
    return static_cast<std::size_t>(v);
}

// A repeatable number in [-1, 1] for shake step `k` of a tween.
float Noise(std::uint32_t seed, int k, int axis) {
    // Depends on nothing but seed, step and axis, so all frames within one leg of a shake aim at
    // the same swing.
    std::uint32_t x = seed ^ (static_cast<std::uint32_t>(k) * 0x9E3779B1u) ^ (static_cast<std::uint32_t>(axis) * 0x85EBCA77u);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    // The low 24 bits map 0 to -1, 0x7FFFFF to 0 and 0xFFFFFF to about 1.
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

// t is not limited to 0..1, so curves that leave that range overshoot the end values.
Vector4 Lerp4(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }

// Bit i of the mask picks component i from value: mask 0x2 replaces y and keeps x, z and w.
Vector4 Masked(const Vector4& current, const Vector4& value, std::uint8_t mask) {
    Vector4 out = current;
    for (int i = 0; i < 4; ++i)
        if (mask & (1u << i)) out[i] = value[i];
    return out;
}

}  // namespace

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
    gameList_.reserve(64);
    realList_.reserve(16);
    // The size must be a power of two and not zero, because HeadOf and EraseHead use size - 1 as a
    // bit mask to turn a hash into a position.
    index_.resize(64);
}

TweenManager::~TweenManager() = default;

TweenManager& TweenManager::Current() { return Runtime::Current().Get<TweenManager>(); }

Tween TweenManager::Create(TweenProperty property, Object* target, float duration) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records_.size());
        records_.emplace_back();
    }
    TweenRecord& r = records_[slot];
    // Only read here: Finish raised it when the slot's previous tween ended.
    const std::uint32_t generation = r.generation;
    // Back to the defaults, keeping the storage of the strings and callbacks.
    r.inUse = true;
    r.alive = true;
    r.started = r.paused = r.realTime = r.relative = r.hasFrom = false;
    // Says that a clock list holds the slot, which keeps Finish from returning it to the pool
    // while that entry exists.
    r.queued = true;
    r.property = property;
    r.mask = 0xF;
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.loopsDone = 0;
    // A negative or non-finite duration becomes 0, which reaches the end value in the first update
    // after the delay.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    r.delay = r.delayLeft = r.elapsed = 0;
    r.from = r.to = r.asked = {0, 0, 0, 0};
    r.fromQ = r.toQ = Quaternion{1, 0, 0, 0};
    r.shakeStrength = {0, 0, 0};
    r.vibrato = 10;
    r.randomness = 90;
    r.fadeOut = true;
    // A linear congruential step gives consecutive tweens different shake seeds.
    nextSeed_ = nextSeed_ * 1664525u + 1013904223u;
    r.seed = nextSeed_;
    r.target = nullptr;
    r.targetControl.reset();
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.onKill = nullptr;
    r.id.clear();
    r.prevOfTarget = r.nextOfTarget = -1;
    if (target) SetTarget(r, slot, target);
    gameList_.push_back(slot);
    return Tween(slot, generation);
}

// Null for a default handle, a slot out of range or a tween that has ended, also when its slot now
// holds another one.
TweenRecord* TweenManager::Get(const Tween& t) {
    if (t.generation() == 0 || t.slot() >= records_.size()) return nullptr;
    TweenRecord& r = records_[t.slot()];
    return r.inUse && r.alive && r.generation == t.generation() ? &r : nullptr;
}

const TweenRecord* TweenManager::Get(const Tween& t) const { return const_cast<TweenManager*>(this)->Get(t); }

// --- Target index. ---

std::int32_t* TweenManager::HeadOf(const Object* target, bool create) {
    // indexUsed_ counts tombstones too, so probes soon meet an empty bucket. With 64 buckets and
    // 32 used, 33 * 2 exceeds 64 and the table is rebuilt: 32 live targets need 33 * 4 = 132 and
    // get 256 buckets, while 10 live ones get 64 without tombstones. A rebuild moves the heads, so
    // a pointer returned earlier must not be used after a create call.
    if (create && (indexUsed_ + 1) * 2 > index_.size()) {
        // Grows (or sheds tombstones) by rehashing into a table twice the live entries' need.
        std::vector<Bucket> old;
        old.swap(index_);
        std::size_t live = 0;
        for (auto& b : old)
            if (b.key && !b.tomb) ++live;
        std::size_t size = 64;
        while (size < (live + 1) * 4) size *= 2;
        index_.assign(size, Bucket{});
        indexUsed_ = 0;
        for (auto& b : old)
            if (b.key && !b.tomb) *HeadOf(b.key, true) = b.head;
    }
    const std::size_t mask = index_.size() - 1;
    std::size_t i = HashPtr(target) & mask;
    Bucket* firstTomb = nullptr;
    for (std::size_t n = 0; n < index_.size(); ++n, i = (i + 1) & mask) {
        Bucket& b = index_[i];
        if (!b.key) {
            if (!create) return nullptr;
            Bucket* use = firstTomb ? firstTomb : &b;
            // A reused tombstone is already part of indexUsed_.
            if (!firstTomb) ++indexUsed_;
            use->key = target;
            use->tomb = false;
            use->head = -1;
            return &use->head;
        }
        if (b.tomb) {
            // The search goes on past a tombstone because the target may sit further along; the
            // tombstone is reused only once the target is known to be absent.
            if (!firstTomb) firstTomb = &b;
            continue;
        }
        if (b.key == target) return &b.head;
    }
    if (create && firstTomb) {
        firstTomb->key = target;
        firstTomb->tomb = false;
        firstTomb->head = -1;
        return &firstTomb->head;
    }
    return nullptr;
}

void TweenManager::EraseHead(const Object* target) {
    const std::size_t mask = index_.size() - 1;
    std::size_t i = HashPtr(target) & mask;
    for (std::size_t n = 0; n < index_.size(); ++n, i = (i + 1) & mask) {
        Bucket& b = index_[i];
        if (!b.key) return;
        if (!b.tomb && b.key == target) {
            // The key stays set, since an empty bucket here would end the search for targets
            // stored beyond it.
            b.tomb = true;
            b.head = -1;
            return;
        }
    }
}

void TweenManager::SetTarget(TweenRecord& r, std::uint32_t slot, Object* target) {
    // A record is in at most one target list, so it leaves the old one before it goes to the front
    // of the new one.
    Unlink(slot);
    r.target = target;
    // Kept beside the raw pointer because its alive flag is what Update and Kill test before
    // touching the target.
    r.targetControl = target ? target->Control() : nullptr;
    if (!target) return;
    std::int32_t* head = HeadOf(target, true);
    TweenRecord& rec = records_[slot];
    rec.prevOfTarget = -1;
    rec.nextOfTarget = *head;
    if (*head >= 0) records_[static_cast<std::size_t>(*head)].prevOfTarget = static_cast<std::int32_t>(slot);
    *head = static_cast<std::int32_t>(slot);
}

// Uses the target's address only as a key and does not read the object, so it also works once the
// object is gone. Clearing r.target makes a second call do nothing.
void TweenManager::Unlink(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    if (!r.target) return;
    if (r.prevOfTarget >= 0) {
        records_[static_cast<std::size_t>(r.prevOfTarget)].nextOfTarget = r.nextOfTarget;
    } else if (std::int32_t* head = HeadOf(r.target, false)) {
        *head = r.nextOfTarget;
        // An emptied list gives up its bucket, after which HeadOf finds nothing for this target.
        if (*head < 0) EraseHead(r.target);
    }
    if (r.nextOfTarget >= 0) records_[static_cast<std::size_t>(r.nextOfTarget)].prevOfTarget = r.prevOfTarget;
    r.prevOfTarget = r.nextOfTarget = -1;
    r.target = nullptr;
}

// --- Values. ---

void TweenManager::TakeStartValues(TweenRecord& r) {
    Object* target = r.target;
    auto start = [&](Vector4 current) {
        // A start value given beforehand (hasFrom) is kept, otherwise the current one is taken.
        // For an x-only move (mask 0x1) asked to go to 10 from (2, 5, 0), to becomes (10, 5, 0),
        // or (12, 5, 0) when relative.
        if (!r.hasFrom) r.from = current;
        // Components left out of the mask stay as they are.
        r.from = Masked(current, r.from, r.mask);
        r.to = Masked(r.from, r.relative ? r.from + r.asked : r.asked, r.mask);
    };
    switch (r.property) {
        case TweenProperty::Position: start(Vector4(static_cast<Transform*>(target)->Position(), 0)); break;
        case TweenProperty::LocalPosition: start(Vector4(static_cast<Transform*>(target)->LocalPosition(), 0)); break;
        case TweenProperty::LocalScale: start(Vector4(static_cast<Transform*>(target)->LocalScale(), 0)); break;
        case TweenProperty::AnchoredPosition: start(Vector4(static_cast<RectTransform*>(target)->anchoredPosition, 0, 0)); break;
        case TweenProperty::GroupAlpha: start(Vector4(static_cast<CanvasGroup*>(target)->alpha, 0, 0, 0)); break;
        case TweenProperty::GraphicColor: {
            const Color c = static_cast<Graphic*>(target)->color;
            start({c.r, c.g, c.b, c.a});
            break;
        }
        case TweenProperty::ImageFill: start(Vector4(static_cast<Image*>(target)->fillAmount, 0, 0, 0)); break;
        // There is no object to read from: from and to are used as stored unless the end is
        // relative.
        case TweenProperty::Float:
            if (r.relative) r.to = r.from + r.asked;
            break;
        case TweenProperty::LocalRotation:
        case TweenProperty::Rotation: {
            auto* t = static_cast<Transform*>(target);
            const Quaternion now = r.property == TweenProperty::LocalRotation ? t->LocalRotation() : t->Rotation();
            r.fromQ = r.hasFrom ? math::Euler(Vector3(r.from)) : now;
            const Quaternion asked = math::Euler(Vector3(r.asked));
            // Multiplying on the right makes a relative turn about the start rotation's own axes.
            r.toQ = r.relative ? r.fromQ * asked : asked;
            break;
        }
        case TweenProperty::ShakeRotation: r.fromQ = static_cast<Transform*>(target)->LocalRotation(); break;
    }
}

// Needs a live target and the values filled in by TakeStartValues. With forward false the position
// is mirrored for a Yoyo's way back: eased 0.25 writes the point at 0.75. Masked reads the current
// value, so components outside the mask stay free for other code or another tween.
void TweenManager::Apply(TweenRecord& r, float eased, bool forward) {
    const float k = forward ? eased : 1.0f - eased;
    Object* target = r.target;
    switch (r.property) {
        case TweenProperty::Position: {
            auto* t = static_cast<Transform*>(target);
            t->SetPosition(Vector3(Masked(Vector4(t->Position(), 0), Lerp4(r.from, r.to, k), r.mask)));
            break;
        }
        case TweenProperty::LocalPosition: {
            auto* t = static_cast<Transform*>(target);
            t->SetLocalPosition(Vector3(Masked(Vector4(t->LocalPosition(), 0), Lerp4(r.from, r.to, k), r.mask)));
            break;
        }
        case TweenProperty::LocalScale: {
            auto* t = static_cast<Transform*>(target);
            t->SetLocalScale(Vector3(Masked(Vector4(t->LocalScale(), 0), Lerp4(r.from, r.to, k), r.mask)));
            break;
        }
        case TweenProperty::AnchoredPosition: {
            auto* rt = static_cast<RectTransform*>(target);
            const Vector4 v = Masked(Vector4(rt->anchoredPosition, 0, 0), Lerp4(r.from, r.to, k), r.mask);
            rt->anchoredPosition = {v.x, v.y};
            break;
        }
        case TweenProperty::GroupAlpha: static_cast<CanvasGroup*>(target)->alpha = r.from.x + (r.to.x - r.from.x) * k; break;
        case TweenProperty::GraphicColor: {
            auto* g = static_cast<Graphic*>(target);
            const Vector4 v = Masked({g->color.r, g->color.g, g->color.b, g->color.a}, Lerp4(r.from, r.to, k), r.mask);
            g->color = {v.x, v.y, v.z, v.w};
            break;
        }
        case TweenProperty::ImageFill: {
            const float v = r.from.x + (r.to.x - r.from.x) * k;
            // Overshooting curves go past the end values, so the fill is held to 0..1.
            static_cast<Image*>(target)->fillAmount = std::clamp(v, 0.0f, 1.0f);
            break;
        }
        case TweenProperty::Float:
            if (r.setter) {
                const float v = r.from.x + (r.to.x - r.from.x) * k;
                // Held aside while it runs: it may kill its own tween, which clears the slot.
                std::function<void(float)> fn;
                fn.swap(r.setter);
                const std::uint32_t generation = r.generation;
                Guarded("tween value callback", [&] { fn(v); });
                // Put back only while the slot still holds the same live tween.
                if (r.alive && r.generation == generation) r.setter.swap(fn);
            }
            break;
        case TweenProperty::LocalRotation:
        case TweenProperty::Rotation: {
            auto* t = static_cast<Transform*>(target);
            // slerp takes the shorter way round (it flips the sign of a quaternion more than 90
            // degrees away); back and overshooting curves extrapolate along the same arc.
            Quaternion q = glm::slerp(r.fromQ, r.toQ, k);
            if (r.property == TweenProperty::LocalRotation)
                t->SetLocalRotation(glm::normalize(q));
            else
                t->SetRotation(glm::normalize(q));
            break;
        }
        case TweenProperty::ShakeRotation: {
            auto* t = static_cast<Transform*>(target);
            // The shake follows elapsed time and ignores eased and forward, so r.elapsed must be
            // current when Apply is called.
            const float progress = r.duration > 0 ? std::clamp(r.elapsed / r.duration, 0.0f, 1.0f) : 1.0f;
            if (progress >= 1.0f) {
                t->SetLocalRotation(r.fromQ);
                break;
            }
            // At least two legs (out to a full-strength swing and back), so that a short shake
            // with a low vibrato still moves: vibrato × duration alone can round to one leg that
            // starts and ends at rest.
            const int steps = std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
            // A vibrato of 10 over 0.5 s gives 5 legs. At half time at is 2.5, which is half way
            // from swing 2 to swing 3. With fadeOut, swings 1 to 4 have the strengths 1, 0.75, 0.5
            // and 0.25.
            const float at = progress * static_cast<float>(steps);
            const int k0 = static_cast<int>(at);
            const float f = at - static_cast<float>(k0);
            auto offset = [&](int step) -> Vector3 {
                if (step <= 0 || step >= steps) return {0, 0, 0};  // starts and ends at rest
                // The first swing has the full strength; later ones fade towards the end.
                const float fade = r.fadeOut ? 1.0f - static_cast<float>(step - 1) / static_cast<float>(steps - 1) : 1.0f;
                // Alternating sides, spread by the randomness (as a share of a half turn).
                const float side = (step % 2 == 0) ? 1.0f : -1.0f;
                // 0 alternates strictly between the two sides and 180 is noise alone; the default
                // of 90 mixes them half and half.
                const float spread = std::clamp(r.randomness, 0.0f, 180.0f) / 180.0f;
                Vector3 o;
                for (int a = 0; a < 3; ++a) o[a] = r.shakeStrength[a] * fade * (side * (1 - spread) + Noise(r.seed, step, a) * spread);
                return o;
            };
            const Vector3 o = offset(k0) + (offset(k0 + 1) - offset(k0)) * f;
            // Built on the rotation taken at the start, not the current one, so swings do not add
            // up from frame to frame.
            t->SetLocalRotation(r.fromQ * math::Euler(o));
            break;
        }
    }
}

// --- Life. ---

void TweenManager::Finish(std::uint32_t slot, bool runComplete) {
    TweenRecord* r = &records_[slot];
    // A second call for the same tween ends here, as when a value callback kills the tween while
    // Kill is completing it.
    if (!r->inUse || !r->alive) return;
    // The callbacks are moved out first because they run last, when the record is already cleared;
    // they may create or kill tweens, and the tween's own handle is inactive by then. The kill
    // callback also runs after a normal finish, following the completion callback.
    std::function<void()> complete = runComplete ? std::move(r->onComplete) : nullptr;
    std::function<void()> kill = std::move(r->onKill);
    r->alive = false;
    // 0 is skipped on wrap-around because it marks a handle that names no tween.
    if (++r->generation == 0) r->generation = 1;
    Unlink(slot);
    r->targetControl.reset();
    r->setter = nullptr;
    r->onUpdate = nullptr;
    r->onComplete = nullptr;
    // The slot goes back to the pool once no clock list holds it.
    if (!r->queued) Release(slot);
    if (complete) Guarded("tween completion", complete);
    if (kill) Guarded("tween kill callback", kill);
}

void TweenManager::Release(std::uint32_t slot) {
    TweenRecord& r = records_[slot];
    // Keeps a slot from entering the free list twice.
    if (!r.inUse) return;
    r.inUse = false;
    free_.push_back(slot);
}

void TweenManager::Kill(const Tween& t, bool complete) {
    TweenRecord* r = Get(t);
    if (!r) return;
    if (complete) {
        // With the target gone there is nothing to write to, so the tween ends without its
        // completion callback, as it does in Update.
        if (r->targetControl && !r->targetControl->alive) {
            Finish(t.slot(), false);
            return;
        }
        // Still waiting for its delay: a relative or masked end value is not known until the start
        // values are read.
        if (!r->started) {
            TakeStartValues(*r);
            r->started = true;
        }
        // A shake reads elapsed, so this is what brings it back to rest.
        r->elapsed = r->duration;
        // A Yoyo with an even number of plays ends where it began: with 2 loops the value written
        // is from, the same one Update would finish on.
        const bool forward = !(r->loopType == LoopType::Yoyo && r->loops > 0 && r->loops % 2 == 0);
        Apply(*r, 1.0f, forward);
    }
    Finish(t.slot(), complete);
}

void TweenManager::Complete(const Tween& t) { Kill(t, true); }

void TweenManager::Restart(const Tween& t) {
    TweenRecord* r = Get(t);
    if (!r) return;
    // Clearing started makes TakeStartValues read the target again, so the start value is written
    // first; otherwise a move interrupted half way would begin from there.
    if (r->started && (!r->targetControl || r->targetControl->alive)) Apply(*r, 0.0f, true);
    r->started = false;
    r->paused = false;
    r->delayLeft = r->delay;
    r->elapsed = 0;
    r->loopsDone = 0;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    int n = 0;
    // One at a time from the head: a completion callback may start or kill tweens of the target.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        // Looked up afresh each round, since Kill changes the list and may drop its bucket. The
        // cap of 1048576 rounds ends the loop even if callbacks keep adding tweens to the target.
        std::int32_t* head = HeadOf(&target, false);
        if (!head || *head < 0) break;
        const auto slot = static_cast<std::uint32_t>(*head);
        TweenRecord& r = records_[slot];
        if (!r.alive) {
            Unlink(slot);
            continue;
        }
        Kill(Tween(slot, r.generation), complete);
        ++n;
    }
    return n;
}

int TweenManager::CountOfTarget(const Object& target) const {
    auto* self = const_cast<TweenManager*>(this);
    // With create false HeadOf only searches, so the const_cast leads to no change of the table.
    std::int32_t* head = self->HeadOf(&target, false);
    int n = 0;
    for (std::int32_t s = head ? *head : -1; s >= 0; s = records_[static_cast<std::size_t>(s)].nextOfTarget)
        if (records_[static_cast<std::size_t>(s)].alive) ++n;
    return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int n = 0;
    // Ids are not indexed, so this goes over all slots. The size is read each time round, so a
    // tween with the same id that a completion callback puts in a later slot is killed too.
    for (std::uint32_t s = 0; s < records_.size(); ++s) {
        TweenRecord& r = records_[s];
        if (r.inUse && r.alive && r.id == id) {
            Kill(Tween(s, r.generation), complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillAll() {
    int n = 0;
    for (std::uint32_t s = 0; s < records_.size(); ++s)
        if (records_[s].inUse && records_[s].alive) {
            // End values are not applied and completion callbacks do not run, but kill callbacks
            // do.
            Finish(s, false);
            ++n;
        }
    return n;
}

int TweenManager::RestartById(const std::string& id) {
    int n = 0;
    for (std::uint32_t s = 0; s < records_.size(); ++s) {
        TweenRecord& r = records_[s];
        if (r.inUse && r.alive && r.id == id) {
            Restart(Tween(s, r.generation));
            ++n;
        }
    }
    return n;
}

// Tweens that are paused or still in their delay count as well.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto& r : records_)
        if (r.inUse && r.alive) ++n;
    return n;
}

// Closes gaps in place, with w as the write position, and keeps the order. It runs after the pass
// because Update walks the list by position.
void TweenManager::Compact(std::vector<std::uint32_t>& list, bool realTime) {
    std::size_t w = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::uint32_t s = list[i];
        TweenRecord& r = records_[s];
        if (r.alive) {
            // Moved to the other clock: it is in that list now.
            if (r.realTime == realTime) list[w++] = s;
            continue;
        }
        // From here on Create can hand the slot out again.
        r.queued = false;
        Release(s);
    }
    list.resize(w);
}

void TweenManager::SetRealTime(const Tween& t, bool realTime) {
    TweenRecord* r = Get(t);
    if (!r || r->realTime == realTime) return;
    // The old list still holds the slot until its next Compact; Update passes over entries whose
    // clock does not match.
    r->realTime = realTime;
    (realTime ? realList_ : gameList_).push_back(t.slot());
}

void TweenManager::Update(bool realTime, float delta) {
    std::vector<std::uint32_t>& list = realTime ? realList_ : gameList_;
    // A negative, NaN or infinite delta counts as 0; a single NaN added to elapsed would stay
    // there.
    if (!(delta >= 0) || !std::isfinite(delta)) delta = 0;
    updating_ = true;
    // Tweens made by callbacks during the pass join the list and start next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = list[i];
        TweenRecord* r = &records_[slot];
        // Tweens ended earlier in this pass or moved to the other clock are still listed until
        // Compact.
        if (!r->alive || r->realTime != realTime) continue;
        if (r->targetControl && !r->targetControl->alive) {
            // The target is gone: the tween ends quietly.
            Finish(slot, false);
            continue;
        }
        if (r->paused) continue;
        float step = delta;
        if (!r->started) {
            r->delayLeft -= step;
            if (r->delayLeft > 0) continue;
            // The part of the frame beyond the delay already counts: with 0.1 s of delay left, a
            // frame of 0.25 s starts the tween at 0.15 s.
            step = -r->delayLeft;
            r->delayLeft = 0;
            TakeStartValues(*r);
            r->started = true;
        }
        r->elapsed += step;
        bool done = false;
        bool forward = true;
        float progress = 1.0f;
        // Whole loops that fit into this step are played through.
        while (true) {
            // The second, fourth and later even plays of a Yoyo run backwards.
            forward = !(r->loopType == LoopType::Yoyo && r->loopsDone % 2 == 1);
            if (r->duration > 0 && r->elapsed < r->duration) {
                progress = r->elapsed / r->duration;
                break;
            }
            ++r->loopsDone;
            if (r->loops >= 0 && r->loopsDone >= r->loops) {
                progress = 1.0f;
                done = true;
                break;
            }
            // With a duration of 0.5, 4 loops and 1.2 s elapsed, two plays are passed and the
            // third stands at 0.2, a progress of 0.4.
            r->elapsed = r->duration > 0 ? r->elapsed - r->duration : 0.0f;
            if (r->loopType == LoopType::Incremental) {
                // The next play covers the same distance from where this one ended: 0 to 10 is
                // followed by 10 to 20.
                const Vector4 d = r->to - r->from;
                r->from = r->to;
                r->to += d;
            }
            // Without a length elapsed cannot place the tween inside a play, so each update counts
            // one loop; with endless loops this while would otherwise not end.
            if (r->duration <= 0) {
                progress = 1.0f;
                break;
            }
        }
        Apply(*r, Evaluate(r->ease, progress), forward);
        if (r->onUpdate) {
            std::function<void()> fn;
            // Held aside like the setter in Apply, because Finish clears the field when the
            // callback kills its own tween.
            fn.swap(r->onUpdate);
            const std::uint32_t generation = r->generation;
            Guarded("tween update callback", fn);
            if (r->alive && r->generation == generation) r->onUpdate.swap(fn);
        }
        // A callback may already have ended the tween. Its slot has not been reused, since it
        // stays queued until Compact.
        if (done && r->alive) Finish(slot, true);
    }
    updating_ = false;
    Compact(list, realTime);
}

void TweenManager::OnTweens() {
    const Clock& c = runtime_.GetClock();
    // At time scale 0 this delta is 0, so game-time tweens stand still while the real-time list
    // goes on.
    Update(false, c.deltaTime);
    Update(true, c.unscaledDeltaTime);
}

}  // namespace engine
