# The data folders of the games the build makes (the demo, the sample) from their sources.

# One rpgkit run making DATA/OUTPUT from the listed sources, in the calling folder; the outputs
# join the caller's list named OUTPUTS.
function(game_data_file data outputs output)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "ARGS;SOURCES;EXTRA_OUTPUTS")
  get_filename_component(output_folder ${data}/${output} DIRECTORY)
  add_custom_command(
    OUTPUT ${data}/${output} ${arg_EXTRA_OUTPUTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_folder}
    COMMAND $<TARGET_FILE:rpgkit> ${arg_ARGS}
    DEPENDS rpgkit ${arg_SOURCES}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "rpgkit: ${output}"
    VERBATIM)
  set(${outputs} ${${outputs}} ${data}/${output} ${arg_EXTRA_OUTPUTS} PARENT_SCOPE)
endfunction()

# A scene's three files from its Tiled map and its script: maps/SCENE.tmx, scripts/SCENE.txt.
function(game_data_scene data outputs scene)
  set(src ${CMAKE_CURRENT_SOURCE_DIR})
  set(made ${${outputs}})
  game_data_file(${data} made ${scene}.MAP ARGS map build ${src}/maps/${scene}.tmx -o ${data}/${scene}.MAP
                 --dat ${data}/${scene}.DAT
                 SOURCES ${src}/maps/${scene}.tmx ${src}/maps/tiles.tsx ${src}/maps/attr.tsx ${src}/maps/sprites.tsx
                 EXTRA_OUTPUTS ${data}/${scene}.DAT)
  game_data_file(${data} made ${scene}.TLK ARGS tlk build ${src}/scripts/${scene}.txt -o ${data}/${scene}.TLK
                 SOURCES ${src}/scripts/${scene}.txt)
  set(${outputs} ${made} PARENT_SCOPE)
endfunction()

# The target that fails the build on any rpgkit check warning of the game in DATA (made from
# the list named OUTPUTS), read from the scenes given after it.
function(game_data_check target data outputs)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:rpgkit> check --data ${data} ${ARGN}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS rpgkit ${${outputs}} COMMENT "rpgkit check: ${data}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
