/*
 * Fills the global component registry, through which authored content reaches C++ members by name.
 * Field entries name the data that content can set, and Operation entries the methods that an
 * event can call; records describe plain values rather than components. Each entry pairs a string
 * with a member pointer, and nothing here reads or calls the member itself. The names have to be
 * registered before content that uses them is loaded.
 */
#include "frontend/ProgressTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "frontend/ChangeMaps.h"
#include "frontend/Current_Item.h"
#include "frontend/CustomizationManager.h"
#include "frontend/Main_Item.h"
#include "frontend/MaterialImage.h"
#include "frontend/MusicManager.h"
#include "frontend/Performance_Setting.h"
#include "frontend/UIAudioPlayer.h"
#include "frontend/UIClick.h"
#include "frontend/VideoTutorials_.h"
#include "player/Hands_.h"
#include "player/SwitchHand.h"

// A string and its member are tied together only by the entry that pairs them. Renaming a member
// breaks the build here, but changing a string still compiles and leaves content that uses the old
// name without a match. Spelling therefore counts in every string, and a new button method needs
// its own Operation entry before content can call it.
void RegisterProgressTypes() {
    auto& reg = engine::ComponentRegistry::Global();
    using Asset = engine::QualitySettings::RenderPipelineAsset;
    // These are the elements of Performance_Setting::asset, one per graphics level. They are a
    // record because they are plain values, not components attached to an object.
    reg.RegisterRecord<Asset>("RenderPipelineAsset").Field("renderScale", &Asset::renderScale).Field("msaaSamples", &Asset::msaaSamples);
    // Apply_Graphics_Settings checks its own argument, so a content call with level 7 falls back
    // to 0 with a warning. LevelForMemory isn't registered; it is reached through
    // Apply_Auto_Settings.
    reg.Register<Performance_Setting>("Performance_Setting")
        .Field("highlighters", &Performance_Setting::highlighters)
        .Field("soundHighlighter", &Performance_Setting::soundHighlighter)
        .Field("asset", &Performance_Setting::asset)
        .Field("soundSlider", &Performance_Setting::soundSlider)
        .Operation("Apply_Auto_Settings", &Performance_Setting::Apply_Auto_Settings)
        .Operation("Apply_Graphics_Settings", &Performance_Setting::Apply_Graphics_Settings)
        .Operation("SoundOnOff", &Performance_Setting::SoundOnOff)
        .Operation("SoundSlider", &Performance_Setting::SoundSlider);
    // An audioSource set in content lasts only until Start, which overwrites it with the source on
    // the manager's own object.
    reg.Register<MusicManager>("MusicManager")
        .Field("audioSource", &MusicManager::audioSource)
        .Field("btnClick_SFX", &MusicManager::btnClick_SFX)
        .Operation("BtnClickSound", &MusicManager::BtnClickSound)
        .Operation("MusicVolume", &MusicManager::MusicVolume);
    // The component offers just its two clips. Its Play method is private, and events reach the
    // sounds through the static operations below.
    reg.Register<UIAudioPlayer>("UIAudioPlayer")
        .Field("PositiveSound", &UIAudioPlayer::PositiveSound)
        .Field("NegativeSound", &UIAudioPlayer::NegativeSound);
    reg.Register<UIClick>("UIClick").Operation("Play", &UIClick::Play);
    // The material is the whole configuration; the texture last shown is private state that
    // LateUpdate fills by itself.
    reg.Register<MaterialImage>("MaterialImage").Field("material", &MaterialImage::material);
    // Static operations belong to no component instance, so the class name is part of the string.
    // They find the live player when called and do nothing if there is none.
    reg.StaticOperation("UIAudioPlayer.PlayPositive", &UIAudioPlayer::PlayPositive);
    reg.StaticOperation("UIAudioPlayer.PlayNegative", &UIAudioPlayer::PlayNegative);
    // ShowTutorials and TutorialEnd are overloaded, so each cast picks the version meant. The two
    // that take an object need names of their own: "ShowTutorial" differs from "ShowTutorials" by
    // one letter, and "TutorialEndOf" is the counterpart of "TutorialEnd".
    reg.Register<VideoTutorials_>("VideoTutorials_")
        .Field("videoTutorials", &VideoTutorials_::videoTutorials)
        .Field("currentTutorial", &VideoTutorials_::currentTutorial)
        .Field("tutorialCounter", &VideoTutorials_::tutorialCounter)
        .Operation("ShowTutorials", static_cast<void (VideoTutorials_::*)()>(&VideoTutorials_::ShowTutorials))
        .Operation("ShowTutorial", static_cast<void (VideoTutorials_::*)(engine::GameObject*)>(&VideoTutorials_::ShowTutorials))
        .Operation("TutorialEnd", static_cast<void (VideoTutorials_::*)()>(&VideoTutorials_::TutorialEnd))
        .Operation("TutorialEndOf", static_cast<void (VideoTutorials_::*)(engine::GameObject*)>(&VideoTutorials_::TutorialEnd));

    reg.RegisterRecord<TextureVarients>("TextureVarients").Field("textures", &TextureVarients::textures);
    reg.RegisterRecord<ToolSkins>("ToolSkins")
        .Field("toolName", &ToolSkins::toolName)
        .Field("tool_Main_Material", &ToolSkins::tool_Main_Material)
        .Field("texturePropertyNames", &ToolSkins::texturePropertyNames)
        .Field("textureVarients", &ToolSkins::textureVarients);
    // ChangeSkin has callers in C++ as well: Main_Item runs it when a skin is picked and after
    // building the tiles. A change to it affects those paths as well as content events.
    reg.Register<ChangeMaps>("ChangeMaps")
        .Field("toolSkins", &ChangeMaps::toolSkins)
        .Operation("T", &ChangeMaps::T)
        .Operation("ChangeSkin", &ChangeMaps::ChangeSkin)
        .Operation("LastSavedData", &ChangeMaps::LastSavedData);
    // Main_Item::BuildTiles tests each of these four references before use, so a tile that lacks
    // one still works without that part.
    reg.Register<Current_Item>("Current_Item")
        .Field("price_Text", &Current_Item::price_Text)
        .Field("outline", &Current_Item::outline)
        .Field("skinBtn", &Current_Item::skinBtn)
        .Field("skin_Img", &Current_Item::skin_Img);
    // BuildTiles clears and refills current_Items, so a list set in content holds only until the
    // tiles are first built. BuildTiles itself isn't an operation, since it needs the tool's
    // catalogue index from its caller.
    reg.Register<Main_Item>("Main_Item")
        .Field("nameText", &Main_Item::nameText)
        .Field("toolMesh", &Main_Item::toolMesh)
        .Field("outline", &Main_Item::outline)
        .Field("sprites", &Main_Item::sprites)
        .Field("current_Items", &Main_Item::current_Items)
        .Operation("Current_Skin", &Main_Item::Current_Skin);
    // Both index fields are running state as well as content: Main_Item::Current_Skin reads
    // current_Main_Item_Index to find the tool and overwrites current_Skin_Index with each valid
    // pick.
    reg.Register<CustomizationManager>("CustomizationManager")
        .Field("mainObj", &CustomizationManager::mainObj)
        .Field("main_Items", &CustomizationManager::main_Items)
        .Field("item_Prefab", &CustomizationManager::item_Prefab)
        .Field("content", &CustomizationManager::content)
        .Field("main_Item_Name_Text", &CustomizationManager::main_Item_Name_Text)
        .Field("warningPanel", &CustomizationManager::warningPanel)
        .Field("warningCashText", &CustomizationManager::warningCashText)
        .Field("buyBtn", &CustomizationManager::buyBtn)
        .Field("selectBtn", &CustomizationManager::selectBtn)
        .Field("selectText", &CustomizationManager::selectText)
        .Field("cashText", &CustomizationManager::cashText)
        .Field("currentItemCashText", &CustomizationManager::currentItemCashText)
        .Field("lockImg", &CustomizationManager::lockImg)
        .Field("current_Main_Item_Index", &CustomizationManager::current_Main_Item_Index)
        .Field("current_Skin_Index", &CustomizationManager::current_Skin_Index)
        .Field("changeMaps", &CustomizationManager::changeMaps)
        .Operation("Init_Task", &CustomizationManager::Init_Task)
        .Operation("Current_Main_Item", &CustomizationManager::Current_Main_Item)
        .Operation("BuyItem", &CustomizationManager::BuyItem)
        .Operation("SelectItem", &CustomizationManager::SelectItem)
        .Operation("UnlockToWatchVideo", &CustomizationManager::UnlockToWatchVideo)
        .Operation("Back", &CustomizationManager::Back)
        .Operation("Remove_All_Delegates", &CustomizationManager::Remove_All_Delegates)
        .Operation("RateUs", &CustomizationManager::RateUs)
        .Operation("ShowAds", &CustomizationManager::ShowAds)
        .Operation("RewardedAds", &CustomizationManager::RewardedAds)
        .Operation("Anayltics", &CustomizationManager::Anayltics);

    // Fields only: content can fill in a Hands_, but no event can call one through this
    // registration.
    reg.Register<Hands_>("Hands_")
        .Field("handMainTexture", &Hands_::handMainTexture)
        .Field("handParent", &Hands_::handParent)
        .Field("handFillers", &Hands_::handFillers)
        .Field("lockImg", &Hands_::lockImg)
        .Field("outline", &Hands_::outline)
        .Field("handBtn", &Hands_::handBtn);
    reg.Register<SwitchHand>("SwitchHand")
        .Field("hand_Material", &SwitchHand::hand_Material)
        .Field("progressTextFade", &SwitchHand::progressTextFade)
        .Field("progressTextHighlighted", &SwitchHand::progressTextHighlighted)
        .Field("selectText", &SwitchHand::selectText)
        .Field("propmtText", &SwitchHand::propmtText)
        .Field("videoBtn", &SwitchHand::videoBtn)
        .Field("closeBtn", &SwitchHand::closeBtn)
        .Field("crossBtn", &SwitchHand::crossBtn)
        .Field("selectBtn", &SwitchHand::selectBtn)
        .Field("handSelectionPanel", &SwitchHand::handSelectionPanel)
        .Field("handData", &SwitchHand::handData)
        .Field("fillValue", &SwitchHand::fillValue)
        .Operation("HandSelection", &SwitchHand::HandSelection)
        .Operation("Show_Hand_Progress", &SwitchHand::Show_Hand_Progress)
        .Operation("WatchVideoToUnlockHand", &SwitchHand::WatchVideoToUnlockHand)
        .Operation("SelectHand", &SwitchHand::SelectHand)
        .Operation("Select", &SwitchHand::Select)
        .Operation("Close", &SwitchHand::Close)
        .Operation("LevelCompletedClose", &SwitchHand::LevelCompletedClose);
}
