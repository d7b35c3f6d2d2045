# k2_layer(NAME DIR [DEPS ...]): one static library per layer, made of every .cpp
# below DIR. New files are picked up without editing any list (CONFIGURE_DEPENDS).
# A layer without sources yet is an INTERFACE library so that the ones above it
# can already name it.
function(k2_layer name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    k2_strict(${name})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  if(ARGN)
    target_link_libraries(${name} ${scope} ${ARGN})
  endif()
  set(K2_LAYER_SCOPE ${scope} PARENT_SCOPE)
endfunction()
