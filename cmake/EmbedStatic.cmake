# Compiles the static/ tree into the program: a generated source holds each
# file as a byte array, so nothing is read from disk at run time.
function(talverine_embed_static source_dir output)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${source_dir} ${source_dir}/*)
  list(SORT files)
  set(inputs)
  foreach(f IN LISTS files)
    list(APPEND inputs ${source_dir}/${f})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${source_dir} -DOUTPUT=${output}
            -P ${CMAKE_SOURCE_DIR}/cmake/GenerateStatic.cmake
    DEPENDS ${inputs} ${CMAKE_SOURCE_DIR}/cmake/GenerateStatic.cmake
    COMMENT "Embedding static/"
    VERBATIM)
endfunction()
