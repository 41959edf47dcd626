# The game's own code, one library laid out by subsystem.
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/core/*.cpp
  ${CMAKE_SOURCE_DIR}/battle/*.cpp
  ${CMAKE_SOURCE_DIR}/lobby/*.cpp)
if(NOT GAME_SOURCES)
  set(GAME_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(game_lib STATIC ${GAME_SOURCES})
target_include_directories(game_lib PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(game_lib PUBLIC engine platform)
target_compile_definitions(game_lib PUBLIC GAME_DATA_DIR="${GAME_DATA_DIR}")
# The stage end's single-precision rewards must round the same everywhere: no fused multiply-add.
file(GLOB STAGE_END_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/battle/results/stageend/*.cpp)
set_source_files_properties(${STAGE_END_SOURCES} PROPERTIES COMPILE_OPTIONS "-ffp-contract=off")
