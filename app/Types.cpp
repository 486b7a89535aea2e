/*
 * Gathers the separate registration functions of the engine and the game into one call, so a
 * caller needs a single include and a single line to set the types up. Nothing is kept here: each
 * function called does its own registering, and the engine's groups run before the game's. A
 * module that gains a register function joins by adding its header above and its call to the list.
 */
#include "app/Types.h"

#include "ads/AdsTypes.h"
#include "ads/networks/AdNetworkTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputTypes.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderTypes.h"
#include "engine/timeline/PlayableDirector.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/UiTypes.h"
#include "frontend/FrontendTypes.h"
#include "frontend/ProgressTypes.h"
#include "gameplay/CharacterTypes.h"
#include "gameplay/CutsceneTypes.h"
#include "gameplay/GameplayTypes.h"
#include "persistence/PersistenceTypes.h"
#include "player/PlayerTypes.h"
#include "promo/PromoTypes.h"
#include "engine/video/VideoTypes.h"
#include "engine/scene/ComponentRegistry.h"

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    engine::RegisterInputTypes();
    engine::RegisterAnimTypes();
    engine::RegisterAudioTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterRenderTypes();
    engine::RegisterOutlineTypes();
    engine::RegisterUiTypes();
    engine::RegisterTweenTypes();
    engine::RegisterFxTypes();
    engine::RegisterNavigationTypes();
    engine::RegisterTimelineTypes();
    engine::RegisterVideoTypes();
    // The game's own groups start here, after the last of the engine's.
    RegisterPersistenceTypes();
    RegisterGameplayTypes();
    RegisterCutsceneTypes();
    RegisterCharacterTypes();
    RegisterFrontendTypes();
    RegisterProgressTypes();
    RegisterPlayerTypes();
    RegisterAdsTypes();
    RegisterAdNetworkTypes();
    RegisterPromoTypes();
}
