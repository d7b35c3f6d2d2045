# Writes the demo's data directory OUT from the sources in SRC with the package
# tool TOOL, checks it with TOOL lint, and touches STAMP when all went well.
# Run as: cmake -DTOOL=... -DSRC=... -DOUT=... -DSTAMP=... -P build_data.cmake
# OUT is removed first: it is the demo as built, which nobody plays in (the play
# directory is brought in step with it by sync_play.cmake).
foreach(var TOOL SRC OUT STAMP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "build_data.cmake needs -D${var}=...")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}")
  endif()
endfunction()

file(REMOVE ${STAMP})
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/SCENE ${OUT}/DATA ${OUT}/SAVE)

# Only the game's data goes into the packages, not the notes beside it.
set(stage ${OUT}.stage)
file(REMOVE_RECURSE ${stage})
file(GLOB pictures ${SRC}/assets/graphics/*.png ${SRC}/assets/graphics/*.bmp)
file(COPY ${pictures} DESTINATION ${stage}/graphics)
file(GLOB scene_files ${SRC}/src/scenes/*.ini ${SRC}/src/scenes/*.krv)
file(COPY ${scene_files} DESTINATION ${stage}/scenes)
file(COPY ${SRC}/src/lang/Lang.txt DESTINATION ${stage}/lang)

run(${TOOL} pack ${stage}/scenes ${OUT}/SCENE/Demo_Scenes.epk --method lzw)
run(${TOOL} pack ${stage}/lang ${OUT}/DATA/Demo_Lang.epk --method lzw)
run(${TOOL} pack ${stage}/graphics ${OUT}/DATA/Graphics.epk --method lzw)
file(REMOVE_RECURSE ${stage})

# Loose files: music, voices, videos, animations, meshes and textures, options.
file(GLOB root_items ${SRC}/assets/root/*)
foreach(item ${root_items})
  get_filename_component(name ${item} NAME)
  if(NOT name STREQUAL "SAVE")
    file(COPY ${item} DESTINATION ${OUT})
  endif()
endforeach()

run(${TOOL} lint ${OUT})
file(TOUCH ${STAMP})
