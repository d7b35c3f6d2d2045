# Brings the play directory PLAY in step with the built demo FROM without ever
# losing what a player wrote there, and records what it shipped in MANIFEST.
# Run as: cmake -DFROM=... -DPLAY=... -DMANIFEST=... -P sync_play.cmake
#
# FROM is the demo as built (rewritten from scratch by build_data.cmake); PLAY is
# where `make run` and build/korvane2 play, and the game writes its own files
# there: Options.ini, SAVE/ and screenshots/ (the player's files). MANIFEST lists
# every file the last sync put into PLAY with the MD5 it had then ("MD5 path"
# lines, paths relative to PLAY).
#
#   - A data file of the demo (anything else) is made equal to the built one.
#   - A player's file is written only where the player has not touched it: when
#     PLAY has none, or it still holds what the last sync shipped. A changed
#     Options.ini or a save stays as the player left it.
#   - A file the build shipped before and ships no longer is removed, unless it
#     is a player's file that the player changed.
#   - Nothing that the manifest does not list is ever removed or overwritten
#     (files of the player's own, temporary files of an interrupted write).
cmake_minimum_required(VERSION 3.25)
foreach(var FROM PLAY MANIFEST)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "sync_play.cmake needs -D${var}=...")
  endif()
endforeach()

# True when a path relative to the data directory is one the game writes itself.
function(is_player_file relative out)
  if(relative STREQUAL "Options.ini" OR relative MATCHES "^(SAVE|screenshots)/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# What the last sync shipped: shipped_<MD5 of the path> = the file's MD5 (the
# path's digest keeps any file name a valid variable name).
set(previous "")
if(EXISTS ${MANIFEST})
  file(STRINGS ${MANIFEST} lines)
  foreach(line ${lines})
    if(line MATCHES "^([0-9a-f]+) (.+)$")
      set(md5 ${CMAKE_MATCH_1})
      set(relative ${CMAKE_MATCH_2})
      string(MD5 key "${relative}")
      set(shipped_${key} ${md5})
      list(APPEND previous "${relative}")
    endif()
  endforeach()
endif()

# The player's copy of a file may be replaced when it is missing or still holds
# what was shipped.
function(untouched relative out)
  set(${out} FALSE PARENT_SCOPE)
  string(MD5 key "${relative}")
  if(NOT EXISTS ${PLAY}/${relative})
    set(${out} TRUE PARENT_SCOPE)
  elseif(DEFINED shipped_${key})
    file(MD5 ${PLAY}/${relative} now)
    if(now STREQUAL shipped_${key})
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endif()
endfunction()

# The sync may replace or remove PLAY's copy of a file it shipped: a data file
# always, a player's file only while the player has not touched it.
function(may_change relative out)
  is_player_file(${relative} player)
  set(${out} TRUE PARENT_SCOPE)
  if(player)
    untouched(${relative} kept)
    set(${out} ${kept} PARENT_SCOPE)
  endif()
endfunction()

# Replaces PLAY's copy of a file by the built one (whose MD5 is md5) unless it
# already holds the same bytes. The new file is renamed over the old, so a game
# running in PLAY keeps reading the file it opened.
function(ship relative md5)
  set(target ${PLAY}/${relative})
  if(EXISTS ${target})
    file(MD5 ${target} now)
    if(now STREQUAL md5)
      return()
    endif()
  endif()
  file(COPY_FILE ${FROM}/${relative} ${target}.k2sync)
  file(RENAME ${target}.k2sync ${target})
endfunction()

file(MAKE_DIRECTORY ${PLAY})
file(GLOB_RECURSE built RELATIVE ${FROM} LIST_DIRECTORIES true ${FROM}/*)
set(manifest_text "")
set(current "")
foreach(relative ${built})
  if(IS_DIRECTORY ${FROM}/${relative})
    file(MAKE_DIRECTORY ${PLAY}/${relative})
    continue()
  endif()
  list(APPEND current ${relative})
  file(MD5 ${FROM}/${relative} md5)
  string(APPEND manifest_text "${md5} ${relative}\n")
  may_change(${relative} replace)
  if(replace)
    ship(${relative} ${md5})
  endif()
endforeach()

foreach(relative ${previous})
  if(relative IN_LIST current OR NOT EXISTS ${PLAY}/${relative})
    continue()
  endif()
  may_change(${relative} remove)
  if(remove)
    file(REMOVE ${PLAY}/${relative})
  endif()
endforeach()

file(WRITE ${MANIFEST}.new "${manifest_text}")
file(RENAME ${MANIFEST}.new ${MANIFEST})
