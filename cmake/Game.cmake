# The game's subsystems call each other in both directions (the level start places the player's
# body; the player's second body follows the level's current player), so their folders build one
# library. Persistence stays apart: it depends on no other game folder.
set(game_folders gameplay player frontend ads ads/networks promo)
set(game_sources "")
foreach(folder ${game_folders})
  file(GLOB folder_sources CONFIGURE_DEPENDS ${TALLOWBY_SOURCE_ROOT}/${folder}/*.cpp)
  list(APPEND game_sources ${folder_sources})
endforeach()
tallowby_library(tallowby_game SOURCES ${game_sources}
  DEPS engine_core engine_services engine_input engine_anim engine_audio engine_physics engine_render engine_fx
       engine_nav engine_sdk engine_popup engine_ui engine_tween engine_timeline engine_video tallowby_persistence)
