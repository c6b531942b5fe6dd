# Includes point one way. A target of src/ may include the plug-in's headers from its own folders and
# from those of the targets that it uses, and from no other; the build checks each target's files
# (cmake/check_layers.cmake) before it compiles them.

# stashbay_layer(<target> <folder>...): the target's own folders under src/.
function(stashbay_layer name)
  set(allowed ${ARGN})
  get_target_property(uses ${name} INTERFACE_LINK_LIBRARIES)
  foreach(used IN LISTS uses)
    if(TARGET ${used})
      get_target_property(folders ${used} STASHBAY_INCLUDABLE)
      if(folders)
        list(APPEND allowed ${folders})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES allowed)
  set_target_properties(${name} PROPERTIES STASHBAY_INCLUDABLE "${allowed}")

  get_target_property(files ${name} SOURCES)
  set(folders)
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    list(APPEND files ${headers})
  endforeach()

  set(settings ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.cmake)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/layers/${name}.checked)
  file(CONFIGURE OUTPUT ${settings} CONTENT
       "set(TARGET ${name})\nset(FILES \"${files}\")\nset(ALLOWED \"${allowed}\")\n")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSETTINGS=${settings} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${files} ${settings} ${PROJECT_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking what ${name} includes" VERBATIM)
  add_custom_target(${name}_layer DEPENDS ${stamp})
  add_dependencies(${name} ${name}_layer)
endfunction()
