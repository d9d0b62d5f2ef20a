# The executable's icon resource: one .ico holding the product's icon drawn
# from its vector source at 16, 24, 32, 48, 64, 128 and 256 pixels, 32-bit
# colour, and the resource script that names it.
function(talverine_windows_icon svg out_dir)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(IMAGEMAGICK_CONVERT convert REQUIRED)
  set(sizes 16 24 32 48 64 128 256)
  set(pngs)
  foreach(size IN LISTS sizes)
    set(png ${out_dir}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg} VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  add_custom_command(OUTPUT ${out_dir}/talverine.ico
    COMMAND ${IMAGEMAGICK_CONVERT} ${pngs} ${out_dir}/talverine.ico
    DEPENDS ${pngs} VERBATIM)
  file(WRITE ${out_dir}/talverine.rc.in "1 ICON \"talverine.ico\"\n")
  configure_file(${out_dir}/talverine.rc.in ${out_dir}/talverine.rc COPYONLY)
  set_source_files_properties(${out_dir}/talverine.rc PROPERTIES OBJECT_DEPENDS ${out_dir}/talverine.ico)
endfunction()
