# Each layer's headers are reachable only by the layer itself and by what
# links it, so an include that points up a layer does not compile. There is
# no include path to src/ as a whole: every layer library gets a folder of its
# own in the build tree holding links to its headers under their usual names
# ("db/Query.h", "db/sqlite/engine/StandIn.h", ...), and publishes only that folder.

# norva_layer_headers(TARGET FOLDER [RECURSE]): the headers of src/FOLDER
# (and of its subfolders with RECURSE) become TARGET's public headers.
function(norva_layer_headers target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "RECURSE" "" "")
  set(source ${CMAKE_SOURCE_DIR}/src/${folder})
  set(root ${CMAKE_BINARY_DIR}/layer-headers/${target})
  if(arg_RECURSE)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  else()
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${source} ${source}/*.h)
  endif()
  # A header removed from the sources must not stay reachable.
  file(REMOVE_RECURSE ${root})
  foreach(header ${headers})
    get_filename_component(dir ${root}/${folder}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${source}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
