# The data folders of the games the build makes (the demo, the sample) from their sources, by
# `rpgkit build`: the recipe is rpgkit's alone (`rpgkit build --help`).

set(RPG_UNIFONT_HEX /usr/share/unifont/unifont.hex CACHE FILEPATH "GNU Unifont hex file for the fonts")

# TARGET makes DATA from the sources folder SOURCES. The build knows every file under SOURCES
# (a file added or removed configures again) and runs rpgkit build when one of them, rpgkit or
# Unifont is newer than the target's stamp; rpgkit then makes again only the files whose sources
# changed. What reads the data depends on the target and on its stamp, the target's property
# GAME_DATA_STAMP (both, or a parallel build may run rpgkit build twice at once).
function(game_data target sources data)
  file(GLOB_RECURSE source_files CONFIGURE_DEPENDS ${sources}/*)
  set(made ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  add_custom_command(OUTPUT ${made}
    COMMAND $<TARGET_FILE:rpgkit> build ${sources} --unifont ${RPG_UNIFONT_HEX} -o ${data}
    COMMAND ${CMAKE_COMMAND} -E touch ${made}
    DEPENDS rpgkit ${source_files} ${RPG_UNIFONT_HEX}
    COMMENT "rpgkit build: ${data}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${made})
  set_property(TARGET ${target} PROPERTY GAME_DATA_STAMP ${made})
endfunction()

# The target that fails the build on any rpgkit check warning of the game in DATA, made by
# DATA_TARGET, read from SCENES in the game's own lines and in each language of LANGUAGES.
function(game_data_check target data data_target)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "SCENES;LANGUAGES")
  set(checked ${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp)
  set(checks COMMAND $<TARGET_FILE:rpgkit> check --data ${data} ${arg_SCENES})
  foreach(language ${arg_LANGUAGES})
    list(APPEND checks
         COMMAND $<TARGET_FILE:rpgkit> check --data ${data} --language ${language} ${arg_SCENES})
  endforeach()
  get_property(stamp TARGET ${data_target} PROPERTY GAME_DATA_STAMP)
  add_custom_command(OUTPUT ${checked}
    ${checks}
    COMMAND ${CMAKE_COMMAND} -E touch ${checked}
    DEPENDS rpgkit ${stamp} COMMENT "rpgkit check: ${data}" VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${checked})
  add_dependencies(${target} ${data_target})
endfunction()
